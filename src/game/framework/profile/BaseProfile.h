#pragma once
// Every value that outlives a run (settings, progress, purchases, standings) goes through here into the
// device's key-value store: under "v1_3_" + the owner's key, as typed compact JSON, saved at once. A read of
// a missing or unreadable value answers with the caller's default and stores it. Main thread only.

#include "engine/core/Log.h"
#include "game/framework/profile/ProfileJson.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Game {

/// The keys of the system settings, which survive a new game.
enum class SystemSettingsList {
    QualityLevel = 0,
    FarClipPlane = 1,
    SoundVolume = 2,
    MusicVolume = 3,
    PerformanceDetected = 4
};

class BaseProfile {
public:
    static constexpr const char* SerializationPrefix = "v1_3_";
    static constexpr const char* ArrayLengthInteline = "Length";

    /// A value read without a default is stored as null.
    class NullValueStoredExeption : public std::runtime_error {
    public:
        NullValueStoredExeption() : std::runtime_error("a null value is stored") {}
    };

    template <class T>
    static void StoreValue(const T& value, std::string_view key) {
        Write(key, KorlaSerializier::JSONSerialize(value));
    }

    template <class T>
    static T ResolveValue(std::string_view key, const T& defaultValue) {
        std::string text = Read(key);
        if (!KorlaSerializier::HoldsNull(text)) {
            try {
                return KorlaSerializier::JSONDeserialize<T>(text);
            } catch (const ProfileReadError&) {
            }
        }
        StoreValue(defaultValue, key);
        return defaultValue;
    }

    /// Throws ProfileReadError when the entry is missing or unreadable; nothing for a stored null.
    template <class T>
    static std::optional<T> ResolveValueWitoutDefault(std::string_view key) {
        std::string text = Read(key);
        if (KorlaSerializier::HoldsNull(text)) {
            if constexpr (ProfileRecord<T>)
                return std::nullopt;
            else
                throw ProfileReadError("a null is stored for " + std::string(key));
        }
        try {
            return KorlaSerializier::JSONDeserialize<T>(text);
        } catch (const std::exception&) {
            Engine::Log::Warning("BaseProfile: Error loading value with key = {}", key);
            throw;
        }
    }

    /// Like ResolveValueWitoutDefault, but a stored null throws NullValueStoredExeption.
    template <class T>
    static T GetValue(std::string_view key) {
        if (KorlaSerializier::HoldsNull(Read(key))) throw NullValueStoredExeption();
        return KorlaSerializier::JSONDeserialize<T>(Read(key));
    }

    /// Each element under key + its index, then the count under key + "Length", in one atomic save, so that a
    /// stop in between never leaves a count without its elements.
    template <class T>
    static void StoreArray(const std::vector<T>& values, std::string_view key) {
        for (size_t i = 0; i < values.size(); ++i)
            WriteUnsaved(std::string(key) + std::to_string(i), KorlaSerializier::JSONSerialize(values[i]));
        WriteUnsaved(std::string(key) + ArrayLengthInteline, KorlaSerializier::JSONSerialize(int(values.size())));
        Save();
    }

    /// Nothing for a count of 0 (a missing count is stored as 0); throws when an element cannot be read.
    template <class T>
    static std::optional<std::vector<T>> ResolveArray(std::string_view key) {
        int count = ResolveValue(std::string(key) + ArrayLengthInteline, 0);
        if (count <= 0) return std::nullopt;
        std::vector<T> values;
        // A damaged count can be far beyond what was ever stored: the first missing element ends the read.
        values.reserve(size_t(std::min(count, 1024)));
        for (int i = 0; i < count; ++i) {
            std::optional<T> element = ResolveValueWitoutDefault<T>(std::string(key) + std::to_string(i));
            if (!element)
                throw ProfileReadError("element " + std::to_string(i) + " of " + std::string(key) + " is null");
            values.push_back(std::move(*element));
        }
        return values;
    }

    /// While one is alive, saves wait; when the outermost ends, everything changed meanwhile reaches the device
    /// in one save, so that values that belong together (a price paid and the item it bought) are kept
    /// together or not at all.
    class SaveTogether {
    public:
        SaveTogether();
        ~SaveTogether();
        SaveTogether(const SaveTogether&) = delete;
        SaveTogether& operator=(const SaveTogether&) = delete;
    };

    static void ClearArray(std::string_view key);
    static void ClearValue(std::string_view key);
    static bool HasKey(std::string_view key);
    /// Deletes every entry of the store, also those without the prefix.
    static void ClearProfile();
    /// The new-game reset: progress goes, the system settings and what other owners keep stay.
    static void ClearBaseProfileWithoutSystemSettings();

    /// The owners whose records a new game clears, in the order it asks them.
    enum class NewGameReset { Shop, Loadout, Standings, PlayerValues, Garage };

    /// What a new game forgets, registered by the owners of the records: keys deleted outright, and resets
    /// that owners run in the order above.
    static void AddNewGameKeys(std::vector<std::string> keys);
    static void AddNewGameReset(NewGameReset order, std::function<void()> reset);

    static float SoundVolume();
    static void SetSoundVolume(float volume);
    static float MusicVolume();
    static void SetMusicVolume(float volume);
    static bool SkipTraining();
    /// The device was measured once (or the player chose to play on a slow one).
    static bool PerformanceDetected();
    static void SetPerformanceDetected(bool detected);

private:
    static std::string Read(std::string_view key);
    static void Write(std::string_view key, const std::string& text);
    static void WriteUnsaved(std::string_view key, const std::string& text);
    static void Save();
};

/// The stars and availability of one level.
struct LevelInfo {
    int StarsCount = 0;
    bool IsAvailable = false;
};

class LevelsProfile {
public:
    static constexpr const char* LevelInfo_isAvaiable = "LevelInfo.isAvaiable";
    static constexpr const char* LevelInfo_StarsCount = "LevelInfo.StarsCount";

    static std::string GetLevelId(int level, std::string_view param);
    static LevelInfo GetLevelInfo(int level);
    static void SetLevelInfo(int level, const LevelInfo& info);
};

} // namespace Game
