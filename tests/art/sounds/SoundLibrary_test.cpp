/*
 * Tests the sound library's cache of baked clips and the sheet that pictures a sound. The library
 * tests share one scratch folder, emptied before and after each test, so a file found there was
 * written by the test itself. They ask for a clip by name, then look at what landed on disk
 * through LoadBaked, including after a damaged header and after several threads have written at
 * once. The last test needs no library: it analyses a synthetic tone and checks the sizes of the
 * files written from it.
 */
#include "support/TestSupport.h"

#include "art/sounds/SoundLibrary.h"
#include "art/sounds/SoundSheet.h"
#include "engine/assets/Assets.h"

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

using namespace Art;

namespace {

class SoundLibraryTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The process id keeps test processes running side by side out of each other's folder.
        folder = std::filesystem::path(testing::TempDir()) / ("sounds-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        SoundLibrary::SetCacheFolder(folder);
    }
    void TearDown() override {
        WorldTest::TearDown();
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
};

TEST_F(SoundLibraryTest, AClipIsMadeOnceBakedAndReadBackWhileItsDescriptionHolds) {
    Engine::AudioClip* click = SoundLibrary::Clip("Click");
    ASSERT_NE(click, nullptr);
    // The same pointer, not just an equal clip: the second request must not make a new one.
    EXPECT_EQ(SoundLibrary::Clip("Click"), click);
    EXPECT_NEAR(click->Length(), 0.06f, 0.001f);
    ASSERT_TRUE(std::filesystem::exists(folder / "Click.snd"));

    std::optional<Wave> baked = SoundLibrary::LoadBaked(folder, "Click");
    ASSERT_TRUE(baked);
    EXPECT_EQ(baked->Frames(), click->Frames());
    EXPECT_FALSE(SoundLibrary::LoadBaked(folder, "Confirm")) << "nothing baked under that name yet";

    // A file from an older description of the sound is stale.
    std::fstream file(folder / "Click.snd", std::ios::in | std::ios::out | std::ios::binary);
    // Opening for both reading and writing keeps the file's contents, so only this one byte
    // changes and the length stays the same.
    file.seekp(8);
    file.put('\x5A');
    // Closing flushes the changed byte to disk before LoadBaked reads the file.
    file.close();
    EXPECT_FALSE(SoundLibrary::LoadBaked(folder, "Click"));
}

using InstalledSounds = Testing::WorldTest;

TEST_F(InstalledSounds, SoundsAreBakedWhereTheBakedContentLivesWhenTheGameStarts) {
    // An installed game points its baked content at its installation after the first run's table of clips
    // is made; its sounds must follow, not stay in the build folder.
    const std::filesystem::path built = Engine::Assets::BakeRoot();
    const std::filesystem::path installed =
        std::filesystem::path(testing::TempDir()) / ("installed-" + std::to_string(::getpid()));
    std::filesystem::remove_all(installed);
    Engine::Assets::SetBakeRoot(installed);
    EXPECT_NE(SoundLibrary::Clip("Click"), nullptr);
    // The root is shared by the whole process, so it is put back before the file check; the
    // expectation above does not stop the test, so this line runs even if that fails.
    Engine::Assets::SetBakeRoot(built);
    EXPECT_TRUE(std::filesystem::exists(installed / "sounds" / "Click.snd"));
    std::filesystem::remove_all(installed);
}

TEST_F(SoundLibraryTest, WritersBakingOneSoundAtOnceEachSucceedAndLeaveItWhole) {
    // As two bakes of the same sounds into one folder would: every writer's file is whole when it lands.
    std::optional<Wave> wave = SoundLibrary::Generate("Confirm");
    ASSERT_TRUE(wave);
    std::atomic<int> failed = 0;
    {
        // The jthreads join when this block ends, so all 100 saves are done before the count and
        // the folder are read.
        std::vector<std::jthread> writers;
        for (int w = 0; w < 4; ++w)
            writers.emplace_back([&] {
                for (int k = 0; k < 25; ++k)
                    if (!SoundLibrary::SaveBaked(folder, "Confirm", *wave)) ++failed;
            });
    }
    EXPECT_EQ(failed, 0);
    std::optional<Wave> baked = SoundLibrary::LoadBaked(folder, "Confirm");
    ASSERT_TRUE(baked);
    EXPECT_EQ(baked->Samples.size(), wave->Samples.size());
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++files;
    EXPECT_EQ(files, 1u) << "no partial file is left behind";
}

TEST_F(SoundLibraryTest, EveryNameIsKnownAndAnUnknownOneIsAnError) {
    for (const std::string& name : SoundLibrary::Names()) EXPECT_TRUE(SoundLibrary::Has(name)) << name;
    EXPECT_TRUE(SoundLibrary::Has("Footstep3"));
    EXPECT_FALSE(SoundLibrary::Has("Footstep"));
    EXPECT_EQ(Testing::ErrorsLoggedBy([] { EXPECT_EQ(SoundLibrary::Clip("Kazoo"), nullptr); }), 1u);
}

TEST(SoundSheet, TheSpectrumOfAToneSitsAtItsFrequencyAndTheFilesAreWritten) {
    Wave tone(44100, 1, 0.5f);
    for (size_t i = 0; i < tone.Samples.size(); ++i)
        tone.Samples[i] = 0.5f * std::sin(2 * 3.14159265f * 1000 * float(i) / 44100);
    std::vector<float> spectrum = Spectrum(tone, 0, 4096);
    size_t loudest = size_t(std::max_element(spectrum.begin(), spectrum.end()) - spectrum.begin());
    // Each bin is 44100 / 4096, about 10.8 Hz, wide: 1000 Hz falls at bin 92.9, and bin 93 reads
    // as 1001.3 Hz, within the one bin allowed.
    EXPECT_NEAR(float(loudest) * 44100 / 4096, 1000, 44100.0f / 4096);
    EXPECT_NEAR(spectrum[loudest], 0.5f, 0.15f);

    std::filesystem::path dir = testing::TempDir();
    ASSERT_TRUE(WriteWav(tone, dir / "tone.wav"));
    // A 44-byte WAV header, then two bytes for each sample.
    EXPECT_EQ(std::filesystem::file_size(dir / "tone.wav"), 44 + tone.Samples.size() * 2);
    ASSERT_TRUE(WriteSoundSheet(tone, dir / "tone.png"));
    EXPECT_GT(std::filesystem::file_size(dir / "tone.png"), 1000u);
}

} // namespace
