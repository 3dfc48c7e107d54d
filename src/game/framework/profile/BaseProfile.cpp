/*
 * Reads and writes profile values in the Prefs store under a common prefix and decides when the
 * store is saved. Write changes the entry and then calls SaveNow, which merely notes the request
 * while a SaveTogether is open. A new game deletes the registered keys, runs the registered resets
 * and saves. The accessors for volumes, flags and levels build on ResolveValue and StoreValue, so
 * reading a missing value also writes its default.
 */
#include "game/framework/profile/BaseProfile.h"

#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Prefs.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace Game {

namespace {

std::string Prefixed(std::string_view key) { return std::string(BaseProfile::SerializationPrefix) + std::string(key); }

struct NewGame {
    std::vector<std::string> Keys{"SkipTraining", "QwestStatus", "QwestArrow"};
    // Sorted by the enum's values; resets of equal order run in the order they were registered.
    std::multimap<BaseProfile::NewGameReset, std::function<void()>> Resets;
};
NewGame& Forgotten() {
    // Built on first use, so that owners can register from static initializers in whatever order
    // those run.
    static NewGame newGame;
    return newGame;
}

int together = 0;         ///< SaveTogether scopes open
bool savePending = false; ///< a save was asked for inside one

// A save that does not reach the device is said once per kind of failure; the game goes on with the values
// in memory, and what was saved before stays.
void SaveNow() {
    if (together > 0) {
        savePending = true;
        return;
    }
    savePending = false;
    static std::string lastFailure;
    Engine::SaveResult result = Engine::Prefs::Store().Save();
    if (!result && result.Error != lastFailure) Engine::Log::Warning("{}", result.Error);
    // A success clears the text, so the same failure is reported again if it comes back later.
    lastFailure = result ? std::string() : result.Error;
}

} // namespace

BaseProfile::SaveTogether::SaveTogether() { ++together; }

BaseProfile::SaveTogether::~SaveTogether() {
    // Inner scopes only lower the count. A scope that ends when there is no store skips the save.
    if (--together == 0 && savePending && Engine::Prefs::HasStore()) SaveNow();
}

std::string BaseProfile::Read(std::string_view key) {
    return Engine::Prefs::Store().GetText(Prefixed(key)).value_or(std::string());
}

void BaseProfile::Write(std::string_view key, const std::string& text) {
    WriteUnsaved(key, text);
    SaveNow();
}

void BaseProfile::WriteUnsaved(std::string_view key, const std::string& text) {
    Engine::Prefs::Store().SetText(Prefixed(key), text);
}

void BaseProfile::Save() { SaveNow(); }

void BaseProfile::ClearArray(std::string_view key) {
    int count = ResolveValue(std::string(key) + ArrayLengthInteline, 0);
    if (count <= 0) return;
    for (int i = 0; i < count; ++i) Engine::Prefs::Store().Delete(Prefixed(std::string(key) + std::to_string(i)));
    // The elements go first, while the count is known: 3 deletes key0, key1 and key2. Storing the
    // 0 then also saves those deletions.
    StoreValue(0, std::string(key) + ArrayLengthInteline);
}

// Does not save by itself; the deletion reaches the device with the next save.
void BaseProfile::ClearValue(std::string_view key) { Engine::Prefs::Store().Delete(Prefixed(key)); }
bool BaseProfile::HasKey(std::string_view key) { return Engine::Prefs::Store().Has(Prefixed(key)); }

void BaseProfile::ClearProfile() {
    Engine::Prefs::Store().DeleteAll();
    SaveNow();
}

void BaseProfile::AddNewGameKeys(std::vector<std::string> keys) {
    for (auto& key : keys) Forgotten().Keys.push_back(std::move(key));
}

void BaseProfile::AddNewGameReset(NewGameReset order, std::function<void()> reset) {
    Forgotten().Resets.emplace(order, std::move(reset));
}

void BaseProfile::ClearBaseProfileWithoutSystemSettings() {
    for (const std::string& key : Forgotten().Keys) ClearValue(key);
    for (auto& [order, reset] : Forgotten().Resets) reset();
    SaveNow();
}

namespace {
/// A stored volume as the mixer can take it: between silence and full, full when it is not a number.
float Audible(double volume) { return std::isfinite(volume) ? float(std::clamp(volume, 0.0, 1.0)) : 1.0f; }
} // namespace

// The setters store a volume as given, so the limits apply on reading: a stored 1.7 comes back as
// 1.
float BaseProfile::SoundVolume() { return Audible(ResolveValue("SoundVolume", 1.0)); }
void BaseProfile::SetSoundVolume(float volume) { StoreValue(double(volume), "SoundVolume"); }
float BaseProfile::MusicVolume() { return Audible(ResolveValue("MusicVolume", 1.0f)); }
void BaseProfile::SetMusicVolume(float volume) { StoreValue(volume, "MusicVolume"); }
bool BaseProfile::SkipTraining() { return ResolveValue("SkipTraining", false); }
bool BaseProfile::PerformanceDetected() { return ResolveValue("PerformanceDetected", false); }
void BaseProfile::SetPerformanceDetected(bool detected) { StoreValue(detected, "PerformanceDetected"); }

std::string LevelsProfile::GetLevelId(int level, std::string_view param) {
    // Level 4 with "LevelInfo.StarsCount" gives "LevelInfo_4_LevelInfo.StarsCount". Changing this
    // format would cut players off from their stored progress.
    return "LevelInfo_" + std::to_string(level) + "_" + std::string(param);
}

LevelInfo LevelsProfile::GetLevelInfo(int level) {
    LevelInfo info;
    info.IsAvailable = BaseProfile::ResolveValue(GetLevelId(level, LevelInfo_isAvaiable), false);
    info.StarsCount = BaseProfile::ResolveValue(GetLevelId(level, LevelInfo_StarsCount), 0);
    return info;
}

void LevelsProfile::SetLevelInfo(int level, const LevelInfo& info) {
    // Each StoreValue saves on its own, so the two fields share one save only if the caller holds
    // a SaveTogether.
    BaseProfile::StoreValue(info.IsAvailable, GetLevelId(level, LevelInfo_isAvaiable));
    BaseProfile::StoreValue(info.StarsCount, GetLevelId(level, LevelInfo_StarsCount));
}

} // namespace Game
