#pragma once
// Every sound of the game by name: effects (with takes named Footstep1, Footstep2...), engine loops, beds and
// the radio stations' music. A clip is made on first use, from its baked file in the cache folder when the
// file matches the sound's current description, otherwise by generating it and baking it for next time.
// Clips last for the run; the music's samples are read from the baked file while a track plays. Clip() is for the main
// thread; Generate() and Bake() for any.

#include "art/sounds/Wave.h"
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Art::SoundLibrary {

std::vector<std::string> Names();
bool Has(std::string_view name);
/// Changes exactly when the sound would come out different.
uint64_t Fingerprint(std::string_view name);
/// Makes the sound now, without any cache; nothing for an unknown name.
std::optional<Wave> Generate(std::string_view name);

/// The clip for a name; null, with an error, for an unknown name.
Engine::AudioClip* Clip(std::string_view name);

/// Where baked sounds live; the baked content's own sounds folder unless set.
void SetCacheFolder(std::filesystem::path folder);

struct BakeReport {
    int Made = 0;
    /// Sounds that came out faulty: at or above full scale, or off centre. They are not baked.
    std::vector<std::string> Faults;
};
/// Makes every sound whose baked file is missing or stale, on `threads` threads.
BakeReport Bake(const std::filesystem::path& folder, int threads = 3);

/// The wave baked for a name when its file exists and matches the fingerprint.
std::optional<Wave> LoadBaked(const std::filesystem::path& folder, std::string_view name);
bool SaveBaked(const std::filesystem::path& folder, std::string_view name, const Wave& wave);

} // namespace Art::SoundLibrary
