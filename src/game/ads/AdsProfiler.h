#pragma once
// What every advertisement callback is told, the player's switch for advertising, and the device models
// that are never served by an advertising network.

#include "engine/assets/Assets.h"

#include <string>
#include <string_view>
#include <vector>

namespace Game {

enum class AdsResult { Failed = 0, Skipped = 1, Finished = 2 };

/// The profile value "AdsEnabled" (true when missing), read once a run and kept.
class AdsProfiler {
public:
    static bool AdsEnabled();
    static void SetAdsEnabled(bool enabled);
};

class DevicesToIgnoreConfig : public Engine::Asset {
public:
    std::vector<std::string> devicesToIgnore; ///< device model names, in any letter case

    static void Describe(Engine::Fields& fields);
    bool Contains(std::string_view model) const;
};

} // namespace Game
