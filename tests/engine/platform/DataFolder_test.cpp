/*
 * Checks that a data folder is created, located and held by one owner at a time. Tests open real
 * folders under a temporary one; the ownership tests then compete for the same path, first within
 * one process and then from forked children. A refusal shows as an empty result with its reason in
 * Error.
 */
#include "support/TestSupport.h"

#include "ChildProcess.h"
#include "engine/platform/DataFolder.h"

#include <csignal>
#include <filesystem>

using namespace Engine;

namespace {

TEST(DataFolder, IsMadeWhenMissingAndNamesTheGamesFilesInIt) {
    Testing::TemporaryFolder temporary;
    // Two missing levels, so opening has to create the parent as well as the folder itself.
    std::filesystem::path folder = std::filesystem::path(temporary.Path()) / "deep" / "er";
    Opened<DataFolder> data = DataFolder::Open(folder);
    ASSERT_TRUE(data) << data.Error;
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(data->Profile(), folder / "profile.db");
    EXPECT_EQ(data->Log(), folder / "meridian.log");
}

TEST(DataFolder, WithoutAFolderGivenIsTheSystemsDataFolderForTheGame) {
    Testing::TemporaryFolder home;
    setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
    Opened<DataFolder> data = DataFolder::Open(std::nullopt);
    // Cleared before the first assertion, since a failed ASSERT returns at once and would leave
    // the variable set for later tests.
    unsetenv("XDG_DATA_HOME");
    ASSERT_TRUE(data) << data.Error;
    EXPECT_EQ(data->Path(), std::filesystem::path(home.Path()) / "PortMeridian");
    EXPECT_TRUE(std::filesystem::exists(data->Path() / "meridian.lock"));
}

TEST(DataFolder, ASecondCopyOnTheSameFolderIsRefusedUntilTheFirstLetsGo) {
    Testing::TemporaryFolder temporary;
    Opened<DataFolder> first = DataFolder::Open(temporary.Path());
    ASSERT_TRUE(first) << first.Error;

    Opened<DataFolder> second = DataFolder::Open(temporary.Path());
    EXPECT_FALSE(second);
    EXPECT_NE(second.Error.find("Another copy of the game"), std::string::npos) << second.Error;
    // The holder is this very process, so its own id must appear in the refusal.
    EXPECT_NE(second.Error.find(std::to_string(getpid())), std::string::npos) << second.Error;

    first.Value.reset();
    EXPECT_TRUE(DataFolder::Open(temporary.Path()));
}

TEST(DataFolder, AnotherProcessIsRefusedAndTheLockDiesWithItsHolder) {
    Testing::TemporaryFolder temporary;
    Opened<DataFolder> held = DataFolder::Open(temporary.Path());
    ASSERT_TRUE(held);
    Testing::ChildResult refused = Testing::RunInChild([&](std::string& say) {
        Opened<DataFolder> data = DataFolder::Open(temporary.Path());
        say = data.Error;
        return data ? 1 : 0;
    });
    EXPECT_EQ(refused.ExitCode, 0) << "the child got the folder";
    EXPECT_NE(refused.Said.find("Another copy"), std::string::npos) << refused.Said;
    // Released before the fork below, so that the new holder takes the lock for itself.
    held.Value.reset();

    // A holder killed outright leaves no stale lock behind.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t holder = fork();
    if (holder == 0) {
        Opened<DataFolder> data = DataFolder::Open(temporary.Path());
        char ok = data ? 'y' : 'n';
        ssize_t written = write(ready[1], &ok, 1);
        (void)written;
        pause();
        _exit(0);
    }
    char ok = 0;
    // Blocks until the child has tried to open the folder; without this the parent could get there
    // first.
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    EXPECT_EQ(ok, 'y');
    EXPECT_FALSE(DataFolder::Open(temporary.Path()));
    kill(holder, SIGKILL);
    // SIGKILL is only sent by kill(); waiting makes sure the process has ended before the folder
    // is tried again.
    waitpid(holder, nullptr, 0);
    EXPECT_TRUE(DataFolder::Open(temporary.Path()));
    close(ready[0]);
    close(ready[1]);
}

} // namespace
