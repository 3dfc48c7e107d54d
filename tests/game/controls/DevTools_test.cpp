/*
 * Checks the static helpers for debugging, files and timing. The scene-object calls are given
 * null, and the file calls share one temporary folder that is filled, copied and emptied step by
 * step, so later expectations rely on what earlier lines left on disk.
 */
#include "support/TestSupport.h"

#include "game/controls/utils/Debug.h"
#include "game/controls/utils/IO.h"
#include "game/controls/utils/Profiler.h"

#include <filesystem>
#include <unistd.h>

using namespace Game::Character::Utils;

namespace {

TEST(DevTools, SceneObjectOperationsAcceptAMissingObject) {
    EXPECT_FALSE(Debug::IsActive(nullptr));
    Debug::SetActive(nullptr, true);
    Debug::SetActiveRecursively(nullptr, false);
    size_t errors = Testing::ErrorsLoggedBy([] { Debug::Assert(false, "the camera lost its target"); });
    EXPECT_EQ(errors, 1u);
    Testing::CheckLoggedErrors();
}

TEST(DevTools, FilesAndStopwatchesAnswerPlainly) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    // Deleting it first clears leftovers from an earlier process that had the same id.
    auto folder = std::filesystem::temp_directory_path() / ("meridian-io-" + std::to_string(::getpid()));
    IO::DeleteDir(folder);
    std::filesystem::create_directories(folder / "sets");
    EXPECT_EQ(IO::ReadTextFile(folder / "missing.json"), std::nullopt) << "a missing file is none, not empty";
    ASSERT_TRUE(IO::WriteTextFile(folder / "sets" / "ThirdPerson.JSON", "{}"));
    EXPECT_EQ(IO::ReadTextFile(folder / "sets" / "ThirdPerson.JSON"), "{}");
    EXPECT_EQ(IO::GetExtension(folder / "sets" / "ThirdPerson.JSON"), ".json");
    EXPECT_EQ(IO::ConvertFileSeparators("Config\\Fly\\Set"), "Config/Fly/Set");
    IO::CopyAll(folder / "sets", folder / "copy");
    EXPECT_TRUE(IO::FileExists(folder / "copy" / "ThirdPerson.JSON"));
    // CopyAll has already put this file at the target, so a copy with false as its last argument
    // is refused.
    EXPECT_FALSE(IO::CopyFile(folder / "sets" / "ThirdPerson.JSON", folder / "copy" / "ThirdPerson.JSON", false));
    EXPECT_TRUE(IO::DeleteFile(folder / "copy" / "ThirdPerson.JSON"));
    EXPECT_FALSE(IO::DeleteFile(folder / "copy" / "ThirdPerson.JSON"));
    IO::DeleteDir(folder);
    EXPECT_FALSE(std::filesystem::exists(folder));

    EXPECT_THROW(Profiler::Stop("never started"), std::out_of_range);
    Profiler::Start("blend");
    Profiler::Stop("blend");
    // The expected text has a time of zero, so nothing slow may go between Start and Stop.
    EXPECT_NE(Profiler::GetResults().find("blend 0 [ms] | "), std::string::npos);
}

} // namespace
