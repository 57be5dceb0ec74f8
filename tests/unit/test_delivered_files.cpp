// Putting back the delivered files that are missing from the program's
// folder: only the missing ones, from the program's own folder, never over
// the user's.
#include "app/DeliveredFiles.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using plivona::RestoreDeliveredFiles;
using plivona::test::TempDir;

namespace {

// A program folder with the three delivered files, each text naming itself.
void Deliver(const TempDir& program)
{
    for (const char* name : {"Config.pv", "pv11.pvh", "sliv.scf"})
        program.write(name, std::string("delivered ") + name + "\r\n");
}

} // namespace

TEST(DeliveredFiles, OnlyTheMissingOnesAreCopiedAndTheUsersStay)
{
    struct Case {
        const char* what;
        std::vector<std::string> usersFiles; // in the user's folder before
        std::vector<std::string> delivered;  // in the program's folder
        std::vector<std::string> copied;
    };
    const std::vector<std::string> all{"Config.pv", "pv11.pvh", "sliv.scf"};
    const Case cases[] = {
        {"an empty folder", {}, all, all},
        {"Config.pv deleted", {"pv11.pvh", "sliv.scf"}, all, {"Config.pv"}},
        {"the help deleted", {"Config.pv", "sliv.scf"}, all, {"pv11.pvh"}},
        {"nothing missing", all, all, {}},
        {"a delivered file not there either", {"sliv.scf"}, {"pv11.pvh"}, {"pv11.pvh"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir program, user;
        for (const auto& name : c.delivered)
            program.write(name, "delivered " + name + "\r\n");
        for (const auto& name : c.usersFiles)
            user.write(name, "the user's " + name + "\r\n");

        EXPECT_EQ(RestoreDeliveredFiles(program.path(), user.path()), c.copied);
        for (const auto& name : c.usersFiles)
            EXPECT_EQ(user.read(name), "the user's " + name + "\r\n") << name;
        for (const auto& name : c.copied) {
            EXPECT_EQ(user.read(name), "delivered " + name + "\r\n") << name;
            // The copy is the user's to change.
            const auto perms = fs::status(user.file(name)).permissions();
            EXPECT_NE(perms & fs::perms::owner_write, fs::perms::none) << name;
        }
        // Once restored, a second start copies nothing.
        EXPECT_TRUE(RestoreDeliveredFiles(program.path(), user.path()).empty());
    }
}

TEST(DeliveredFiles, TheProgramsOwnFolderIsLeftAsItIs)
{
    TempDir program;
    Deliver(program);
    fs::remove(program.file("Config.pv"));
    EXPECT_TRUE(RestoreDeliveredFiles(program.path(), program.path()).empty());
    EXPECT_TRUE(RestoreDeliveredFiles(program.path(), program.path() / "." ).empty());
    EXPECT_FALSE(fs::exists(program.file("Config.pv")));
    // A folder that is not there gets nothing either.
    EXPECT_TRUE(RestoreDeliveredFiles(program.path(), program.path() / "gone").empty());
    EXPECT_FALSE(fs::exists(program.path() / "gone"));
}

#ifndef _WIN32
TEST(DeliveredFiles, ASymbolicLinkOfTheUsersCountsAsTheFileEvenWhenItLeadsNowhere)
{
    TempDir program, user;
    Deliver(program);
    fs::create_symlink(user.path() / "elsewhere" / "Config.pv", user.path() / "Config.pv");
    EXPECT_EQ(RestoreDeliveredFiles(program.path(), user.path()),
              (std::vector<std::string>{"pv11.pvh", "sliv.scf"}));
    EXPECT_TRUE(fs::is_symlink(user.path() / "Config.pv"));
    EXPECT_FALSE(fs::exists(user.path() / "elsewhere"));
}

TEST(DeliveredFiles, AReadOnlyOriginalGivesAWritableCopy)
{
    TempDir program, user;
    Deliver(program);
    fs::permissions(program.file("Config.pv"), fs::perms(0444));
    EXPECT_EQ(RestoreDeliveredFiles(program.path(), user.path()).size(), 3u);
    EXPECT_NE(fs::status(user.file("Config.pv")).permissions() & fs::perms::owner_write, fs::perms::none);
}
#endif
