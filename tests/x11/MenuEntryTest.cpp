// The menu entry the desktop portal needs: an installed one, in the user's
// folder or in any of XDG_DATA_DIRS (a package's /usr/share/applications),
// is used as it is; only where there is none is the user's own written.
// A user entry beside a package's would hide it and start the bare program,
// outside its launcher and its folder.
#include "app/platform/linux/MenuEntry.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace plivona {
namespace {

constexpr char kAppId[] = "org.example.plivona";
constexpr char kEntry[] = "applications/org.example.plivona.desktop";
constexpr char kPackaged[] = "[Desktop Entry]\nType=Application\nName=Plivona\nExec=plivona-launch\n";

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

void Install(const QString& folder)
{
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/applications")));
    QFile file(folder + QLatin1Char('/') + QLatin1String(kEntry));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kPackaged);
}

QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(MenuEntry, AnInstalledEntryIsUsedAndNoUserEntryIsWritten)
{
    struct Case {
        const char* what;
        std::vector<int> installedIn; // indexes into the data dirs below
    };
    // The data dirs: 0 is XDG_DATA_HOME, 1 and 2 are XDG_DATA_DIRS in order.
    const Case cases[] = {
        {"a package's entry in the first of XDG_DATA_DIRS", {1}},
        {"a package's entry in the last of XDG_DATA_DIRS (/usr/share)", {2}},
        {"the user's own entry, already there", {0}},
        {"the user's and a package's", {0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        const QString dirs[] = {root.filePath(QStringLiteral("home")), root.filePath(QStringLiteral("local")),
                                root.filePath(QStringLiteral("usr"))};
        for (const QString& dir : dirs)
            ASSERT_TRUE(QDir().mkpath(dir));
        for (int i : c.installedIn)
            Install(dirs[i]);
        ScopedEnv home("XDG_DATA_HOME", dirs[0].toUtf8());
        ScopedEnv data("XDG_DATA_DIRS", (dirs[1] + QLatin1Char(':') + dirs[2]).toUtf8());

        EXPECT_TRUE(EnsureMenuEntry(kAppId, "/opt/plivona/bin/plivona"));
        const QString user = dirs[0] + QLatin1Char('/') + QLatin1String(kEntry);
        if (c.installedIn.front() == 0) {
            EXPECT_EQ(Read(user), QByteArray(kPackaged)) << "the user's entry was rewritten";
        } else {
            EXPECT_FALSE(QFileInfo::exists(user))
                << "a user entry was written beside the installed one:\n"
                << Read(user).toStdString();
        }
        for (int i : c.installedIn)
            EXPECT_EQ(Read(dirs[i] + QLatin1Char('/') + QLatin1String(kEntry)), QByteArray(kPackaged));
    }
}

TEST(MenuEntry, WithoutAnInstalledEntryTheUsersOwnStartsTheProgram)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString home = root.filePath(QStringLiteral("home"));
    ScopedEnv data("XDG_DATA_DIRS", root.filePath(QStringLiteral("empty")).toUtf8());
    ScopedEnv homeEnv("XDG_DATA_HOME", home.toUtf8());

    EXPECT_TRUE(EnsureMenuEntry(kAppId, "/opt/my programs/plivona"));
    const QByteArray text = Read(home + QLatin1Char('/') + QLatin1String(kEntry));
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\nExec=\"/opt/my programs/plivona\"\n")) << text.toStdString();
}

} // namespace
} // namespace plivona
