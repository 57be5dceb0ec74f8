// Started programs are reaped as we go, also under a burst of presses.
#include "app/platform/linux/ProgramStarter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

#include "XClient.h"

namespace plivona {
namespace {

using test::ProcessUntil;

struct ChildCounts {
    int zombies = 0;
    int running = 0; // not yet ended
};

// Our children named `name` as /proc shows them.
ChildCounts CountChildren(const std::string& name)
{
    ChildCounts counts;
    const pid_t self = ::getpid();
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return counts;
    while (const dirent* entry = ::readdir(proc)) {
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9')
            continue;
        std::ifstream in(std::string("/proc/") + entry->d_name + "/stat");
        std::string stat;
        std::getline(in, stat);
        const auto open = stat.find('(');
        const auto close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos)
            continue;
        std::istringstream rest(stat.substr(close + 2));
        char state = 0;
        pid_t parent = 0;
        rest >> state >> parent;
        // Other tests in this process leave children of their own behind:
        // only those named `name` count.
        if (parent != self || stat.substr(open + 1, close - open - 1) != name)
            continue;
        if (state == 'Z')
            ++counts.zombies;
        else
            ++counts.running;
    }
    ::closedir(proc);
    return counts;
}

int OpenDescriptors()
{
    return static_cast<int>(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size());
}

TEST(ProgramStarterTest, BurstOfStartsLeavesNoPileOfZombiesOrOpenDescriptors)
{
    ProgramStarter starter;
    ASSERT_EQ(CountChildren("true").zombies, 0);
    const int descriptorsBefore = OpenDescriptors();
    // Queued presses are started one after the other before the event loop
    // gets round to anything else.
    constexpr int kBurst = 300;
    for (int i = 0; i < kBurst; ++i)
        ASSERT_TRUE(starter.start("/bin/true"));
    for (int i = 0; i < 400 && CountChildren("true").running > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(CountChildren("true").running, 0) << "the started programs did not end";

    // Every program but the last few has been reaped by a later start; the
    // next start takes the rest.
    ASSERT_TRUE(starter.start("/bin/true"));
    EXPECT_LE(CountChildren("true").zombies, 1);
    EXPECT_LE(OpenDescriptors(), descriptorsBefore + 2);

    // The last one is reaped once the event loop runs.
    EXPECT_TRUE(ProcessUntil([] { return CountChildren("true").zombies == 0; }));
}

TEST(ProgramStarterTest, ProgramThatEndsLaterIsReapedByTheEventLoop)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString script = dir.filePath(QStringLiteral("later.sh"));
    {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nexec sleep 0.3\n");
    }
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ProgramStarter starter;
    ASSERT_TRUE(starter.start(script.toStdString()));
    ASSERT_TRUE(ProcessUntil([] { return CountChildren("sleep").running == 1; }));
    EXPECT_TRUE(ProcessUntil([] {
        const ChildCounts c = CountChildren("sleep");
        return c.running == 0 && c.zombies == 0;
    })) << "the ended program was left a zombie";
}

TEST(ProgramStarterTest, MissingProgramIsNotStarted)
{
    ProgramStarter starter;
    EXPECT_FALSE(starter.start("/nonexistent/program"));
}

} // namespace
} // namespace plivona
