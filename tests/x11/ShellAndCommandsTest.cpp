// The shell's open and the standard commands of the X11 backend.
#include "app/platform/linux/LinuxCommands.h"
#include "app/platform/linux/PlatformText.h"
#include "app/platform/x11/X11Services.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>
#include <vector>

#include "XClient.h"

namespace plivona {
namespace {

using test::ProcessUntil;
using test::XClient;

// Takes the URLs that the desktop's opener would have been given.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    std::vector<QUrl> urls;
public slots:
    // Found by its name "open" through the meta-object, which is why the class needs Q_OBJECT and
    // the moc include at the end.
    void open(const QUrl& url) { urls.push_back(url); }
};

class ShellOpenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The working directory belongs to the whole process. The tests move into the temporary
        // directory so that relative names resolve there, and TearDown moves back before the
        // directory is removed.
        oldCwd = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(dir.path()));
        for (const char* scheme : {"file", "http", "https", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &recorder, "open");
    }
    void TearDown() override
    {
        // The handlers are process-wide and point at this fixture's recorder, so they must be gone
        // before it is destroyed.
        for (const char* scheme : {"file", "http", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        QDir::setCurrent(oldCwd);
    }

    void writeFile(const QString& name, const QByteArray& content, bool executable)
    {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        // Linux refuses to execute a file that is still open for writing, so it is closed before
        // any test starts it.
        f.close();
        QFile::Permissions p = QFile::ReadOwner | QFile::WriteOwner;
        if (executable)
            p |= QFile::ExeOwner;
        f.setPermissions(p);
    }

    QTemporaryDir dir;
    QString oldCwd;
    UrlRecorder recorder;
    X11Services services;
};

TEST_F(ShellOpenTest, ExecutableIsStartedDirectlyWithoutArgumentsInItsOwnProcessGroup)
{
    // The script writes to a .tmp file and renames it, so once `out` exists its content is
    // complete. For the group, sed cuts /proc/PID/stat up to the last ") ": "42 (sh) S 1 42 ..."
    // becomes "S 1 42 ...", whose third field, 42, is the process group.
    const QString out = dir.filePath(QStringLiteral("started.txt"));
    // Writes its directory, its argument count, its pid and its process group.
    const QByteArray script = "#!/bin/sh\n"
                              "{ pwd; echo \"$#\"; echo \"$$ $(sed 's/.*) //' /proc/$$/stat | cut -d' ' -f3)\"; } > '"
                              + out.toUtf8() + ".tmp' && mv '" + out.toUtf8() + ".tmp' '"
                              + out.toUtf8() + "'\n";
    // A bare name, a relative path, an absolute path, and a name with a space and a semicolon that
    // a shell would split into two commands.
    const QString names[] = {QStringLiteral("prog"), QStringLiteral("./prog"),
                             dir.filePath(QStringLiteral("prog")),
                             QStringLiteral("my prog; touch injected")};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString file = name.startsWith(u'/') ? name : dir.filePath(name);
        writeFile(QFileInfo(file).fileName(), script, true);
        // Without this the result of the previous round would satisfy the wait below.
        QFile::remove(out);

        services.shellOpen(name.toStdString(), "open", kShowNormal);
        ASSERT_TRUE(ProcessUntil([&] { return QFile::exists(out); })) << "the program did not start";
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
        ASSERT_GE(lines.size(), 3);
        // Compared in canonical form, since the temporary directory may be reached through a
        // symbolic link.
        EXPECT_EQ(QDir(lines[0]).canonicalPath(), QDir(dir.path()).canonicalPath());
        EXPECT_EQ(lines[1], QStringLiteral("0"));
        const QStringList ids = lines[2].split(u' ');
        ASSERT_EQ(ids.size(), 2);
        // The signals of our terminal go to our group, not to the program's.
        EXPECT_EQ(ids[0], ids[1]) << "not the leader of a process group of its own";
        EXPECT_NE(ids[1].toLongLong(), static_cast<long long>(::getpgrp()));
    }
    // A shell would have run "touch injected" in the working directory, which is the temporary
    // one.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("injected"))))
        << "the name went through a shell";
    EXPECT_TRUE(recorder.urls.empty());
}

TEST_F(ShellOpenTest, EverythingElseGoesToTheDesktopsOpener)
{
    // The scripts among these files would create "ran" in the working directory if they were
    // executed; the last check of the test looks for it.
    writeFile(QStringLiteral("notes.txt"), "text", false);
    writeFile(QStringLiteral("not-executable.sh"), "#!/bin/sh\ntouch ran\n", false);
    // Documents with the execute bit, as FAT and NTFS mounts show them.
    writeFile(QStringLiteral("letter.txt"), "touch ran\n", true);
    writeFile(QStringLiteral("empty.doc"), "", true);
    writeFile(QStringLiteral("www.local.html"), "<p>", false);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    const QString folderPath = dir.filePath(QStringLiteral("folder"));

    struct Case {
        std::string target;
        QString expected; // the URL as the opener receives it
    };
    // The expected URL holds the full path although most targets are relative, so the name must be
    // resolved against the working directory.
    auto local = [&](const QString& name) {
        return QUrl::fromLocalFile(dir.filePath(name)).toString(QUrl::FullyEncoded);
    };
    // The three spaces are a file name and not an empty target, so they are expected as a file
    // URL. The mailto cases check that spaces and UTF-8 bytes are percent-encoded and that an
    // upper-case scheme comes out in lower case.
    const Case cases[] = {
        {"notes.txt", local(QStringLiteral("notes.txt"))},
        {"not-executable.sh", local(QStringLiteral("not-executable.sh"))},
        {"folder", local(QStringLiteral("folder"))},
        {folderPath.toStdString(), local(QStringLiteral("folder"))},
        {"letter.txt", local(QStringLiteral("letter.txt"))},
        {"empty.doc", local(QStringLiteral("empty.doc"))},
        {"missing.exe", local(QStringLiteral("missing.exe"))},
        // A web address without a scheme, unless a file of that name is here.
        {"www.example.com", QStringLiteral("http://www.example.com")},
        {"www.example.com/a b?q=1", QStringLiteral("http://www.example.com/a%20b?q=1")},
        {"www.local.html", local(QStringLiteral("www.local.html"))},
        {"   ", local(QStringLiteral("   "))},
        {"http://example.org/a?b=1", QStringLiteral("http://example.org/a?b=1")},
        {"https://example.org/", QStringLiteral("https://example.org/")},
        {"mailto:plivona@example.org?subject=\xD0\x9E\xD1\x82\xD0\xB7\xD1\x8B\xD0\xB2 Plivona",
         QStringLiteral("mailto:plivona@example.org?subject=%D0%9E%D1%82%D0%B7%D1%8B%D0%B2%20Plivona")},
        {"MAILTO:a@b.c?subject=x y", QStringLiteral("mailto:a@b.c?subject=x%20y")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        recorder.urls.clear();
        services.shellOpen(c.target, "open", kShowNormal);
        // Checked without running the event loop: the URL must have been handed over, exactly
        // once, by the time shellOpen returns.
        ASSERT_EQ(recorder.urls.size(), 1u);
        EXPECT_TRUE(recorder.urls[0].isValid());
        EXPECT_EQ(recorder.urls[0].toString(QUrl::FullyEncoded), c.expected);
    }
    recorder.urls.clear();
    // An empty target opens nothing at all, unlike the blank one above.
    services.shellOpen("", "open", kShowNormal);
    EXPECT_TRUE(recorder.urls.empty());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("ran"))));
}

TEST_F(ShellOpenTest, TargetFactsComeFromTheFileItself)
{
    writeFile(QStringLiteral("script"), "#!/bin/sh\n", true);
    writeFile(QStringLiteral("plain-script"), "#!/bin/sh\n", false);
    writeFile(QStringLiteral("letter.txt"), "Dear ...", true);
    writeFile(QStringLiteral("empty"), "", true);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    // A pipe with the execute bit: looking inside it would block.
    ASSERT_EQ(::mkfifo(dir.filePath(QStringLiteral("pipe")).toUtf8().constData(), 0700), 0);

    struct Case {
        std::string path;
        TargetFacts want;
    };
    // "script" and "plain-script" have the same content but differ in the execute bit, and the
    // last two facts differ with it: a "#!" line alone is not enough. "letter.txt" is the reverse,
    // executable but without the content of a program. Missing and empty paths expect the default
    // facts.
    const Case cases[] = {
        {"/proc/self/exe", {true, true, true, true}}, // an ELF program
        {"script", {true, true, true, true}},
        {dir.filePath(QStringLiteral("script")).toStdString(), {true, true, true, true}},
        {"plain-script", {true, true, false, false}},
        {"letter.txt", {true, true, true, false}},
        {"empty", {true, true, true, false}},
        {"folder", {true, false, false, false}},
        {"pipe", {true, false, false, false}},
        {"missing", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const TargetFacts got = InspectTarget(c.path);
        // Compared one by one so that a failure names the fact that is wrong.
        EXPECT_EQ(got.exists, c.want.exists);
        EXPECT_EQ(got.regularFile, c.want.regularFile);
        EXPECT_EQ(got.executable, c.want.executable);
        EXPECT_EQ(got.programImage, c.want.programImage);
    }
}

// --- standard commands --------------------------------------------------------

long RootCardinal(const XClient& x, const char* name)
{
    // Creates the atom if it is not known yet; the property is then simply absent and the result
    // is -1, which differs from both 0 and 1.
    const Atom atom = XInternAtom(x.display, name, False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long value = -1;
    // Asks for one 32-bit item. Xlib returns format 32 data as an array of long, also where long
    // has 64 bits, hence the cast below.
    if (XGetWindowProperty(x.display, x.root, atom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data)
            == Success
        && data && count == 1 && format == 32)
        value = *reinterpret_cast<long*>(data);
    if (data)
        XFree(data);
    return value;
}

void SendShowingDesktop(const XClient& x, long on)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = x.root;
    event.xclient.message_type = XInternAtom(x.display, "_NET_SHOWING_DESKTOP", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = on;
    // Sent to the root window with the substructure masks, this reaches the window manager, which
    // is the one to change the property; writing the property ourselves would switch nothing.
    XSendEvent(x.display, x.root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(x.display, False);
}

TEST(CommandsTest, ShowDesktopSwitchesTheWindowManagerToShowingTheDesktop)
{
    XClient x;
    ASSERT_NE(x.display, nullptr);
    X11Services services;
    // Starts from 0 so that the 1 awaited later can only come from the command. Without a window
    // manager that keeps the property, the wait fails here and not at the command.
    SendShowingDesktop(x, 0);
    ASSERT_TRUE(ProcessUntil([&] { return RootCardinal(x, "_NET_SHOWING_DESKTOP") == 0; }))
        << "the window manager does not keep _NET_SHOWING_DESKTOP";
    services.showDesktop("sliv.scf");
    EXPECT_TRUE(ProcessUntil([&] { return RootCardinal(x, "_NET_SHOWING_DESKTOP") == 1; }));
    // Leaves the desktop as the following tests expect it, with windows shown.
    SendShowingDesktop(x, 0);
}

TEST(CommandsTest, KeyboardLayoutCommandLocksThePreviousGroupWrappingRound)
{
    XClient x;
    ASSERT_NE(x.display, nullptr);
    X11Services services;
    auto setLayout = [](const char* layout) {
        return QProcess::execute(QStringLiteral("setxkbmap"), {QStringLiteral("-layout"),
                                                              QString::fromLatin1(layout)});
    };
    // Three groups are needed to tell "previous" from "next": with two, both steps lead to the
    // same group.
    if (setLayout("us,de,fr") != 0)
        GTEST_SKIP() << "setxkbmap cannot load three layouts";
    auto group = [&] {
        XkbStateRec state{};
        XkbGetState(x.display, XkbUseCoreKbd, &state);
        return static_cast<int>(state.group);
    };
    // Gives the sequence below a known start, whatever group was locked before.
    XkbLockGroup(x.display, XkbUseCoreKbd, 0);
    XSync(x.display, False);
    ASSERT_EQ(group(), 0);
    // From group 0 the previous one wraps to 2, then follow 1 and 0, and then 2 again. Each step
    // is awaited before the next command, as that one counts from the group then in force.
    for (int expected : {2, 1, 0, 2}) {
        services.activateKeyboardLayout(kHklPrev, 0);
        EXPECT_TRUE(ProcessUntil([&] { return group() == expected; })) << "expected " << expected;
    }
    // Back to a single layout, since the keyboard map is shared by all clients of the server.
    setLayout("us");
}

TEST(CommandsTest, SystemVersionCarriesTheRunningKernelsMajorAndMinor)
{
    struct utsname name {};
    ASSERT_EQ(::uname(&name), 0);
    const std::string release = name.release;
    // stoi stops at the first character that is not a digit: "6.8.0-generic" gives major 6, and
    // the rest after the first dot, "8.0-generic", gives minor 8. The version then has 6 in its
    // lowest byte and 8 in the next, so its low 16 bits are 0x0806.
    const int major = std::stoi(release);
    const int minor = std::stoi(release.substr(release.find('.') + 1));
    X11Services services;
    const std::uint32_t version = services.systemVersion();
    EXPECT_EQ(version & 0xFF, static_cast<std::uint32_t>(major));
    EXPECT_EQ((version >> 8) & 0xFF, static_cast<std::uint32_t>(minor));
    // Covers the upper 16 bits too, which the two checks above leave out.
    EXPECT_EQ(version, EncodeKernelVersion(release));
}

} // namespace
} // namespace plivona

#include "ShellAndCommandsTest.moc"
