// meridian-sounds: the developers' door to the sound generators.
//   meridian-sounds bake --out DIR            makes every sound whose baked file is missing or stale
//   meridian-sounds sheet --out DIR [NAME...] writes NAME.wav and NAME.png (waveform over spectrogram) and
//                                             prints each sound's peak, loudness, DC offset and loop seam

#include "art/sounds/Finish.h"
#include "art/sounds/SoundLibrary.h"
#include "art/sounds/SoundSheet.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <cmath>

namespace {

// An unknown name or a failed write is reported and counted, and the remaining sounds are still
// handled; the exit code is 1 if there was any.
int Sheet(const std::filesystem::path& folder, std::vector<std::string> names) {
    if (names.empty()) names = Art::SoundLibrary::Names();
    std::filesystem::create_directories(folder);
    fmt::print("{:<18} {:>7} {:>9} {:>10} {:>8} {:>6}\n", "sound", "seconds", "peak dB", "loud dB", "DC dB", "seam");
    int faults = 0;
    for (const std::string& name : names) {
        // Generated afresh, without the baked files, so the sheet shows what the generators make
        // now.
        std::optional<Art::Wave> wave = Art::SoundLibrary::Generate(name);
        if (!wave) {
            fmt::print(stderr, "no sound is called {}\n", name);
            ++faults;
            continue;
        }
        Art::WaveStats stats = Art::Measure(*wave);
        fmt::print("{:<18} {:>7.2f} {:>9.1f} {:>10.1f} {:>8.1f} {:>6.1f}\n", name, wave->Seconds(),
                   Art::ToDecibels(stats.Peak), Art::ToDecibels(Art::LoudestWindowRms(*wave)),
                   Art::ToDecibels(stats.Dc), stats.SeamJump);
        // The picture is not attempted when the WAV file fails, so a sound adds at most one fault.
        if (!Art::WriteWav(*wave, folder / (name + ".wav")) || !Art::WriteSoundSheet(*wave, folder / (name + ".png"))) {
            fmt::print(stderr, "could not write {} into {}\n", name, folder.string());
            ++faults;
        }
    }
    return faults == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Bakes the game's sounds and draws them for judging"};
    // Exactly one subcommand must be given, which lets both share the same output variable.
    app.require_subcommand(1);
    std::string out;
    int threads = 3;
    std::vector<std::string> names;
    CLI::App* bake = app.add_subcommand("bake", "make every missing or stale baked sound");
    bake->add_option("--out", out, "folder of baked sounds")->required();
    bake->add_option("--threads", threads, "generator threads");
    CLI::App* sheet = app.add_subcommand("sheet", "write WAV files and waveform-and-spectrogram pictures");
    sheet->add_option("--out", out, "folder for the files")->required();
    sheet->add_option("names", names, "sounds to draw; all when none");
    // Returns from main here on a parsing error or a request for help.
    CLI11_PARSE(app, argc, argv);
    if (*bake) {
        Art::SoundLibrary::BakeReport report = Art::SoundLibrary::Bake(out, threads);
        // Prints nothing when every baked file was already up to date.
        if (report.Made > 0) fmt::print("baked {} sounds into {}\n", report.Made, out);
        // Faulty sounds fail the command even if others were baked, so a build script can stop on
        // it.
        return report.Faults.empty() ? 0 : 1;
    }
    // Only the sheet command can reach this point.
    return Sheet(out, names);
}
