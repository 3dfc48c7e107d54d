/*
 * Answers whether advertising is on, from a cached profile value, and whether a device model is on
 * the ignore list.
 */
#include "game/ads/AdsProfiler.h"

#include "engine/core/RunState.h"
#include "game/framework/profile/BaseProfile.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace Game {

static const bool adsProfilerRegistered = Engine::RegisterAsset<DevicesToIgnoreConfig>();

namespace {
constexpr const char* AdsEnabledKey = "AdsEnabled";

std::optional<bool>& Cached() {
    static Engine::RunStatic<std::optional<bool>> cached;
    return *cached;
}

// Lengths must match too: "ABC-1" equals "abc-1" but not "abc". The casts matter because
// std::tolower is undefined for negative char values.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}
} // namespace

bool AdsProfiler::AdsEnabled() {
    // An empty optional means not read yet, so a stored false is cached as well.
    if (!Cached()) Cached() = BaseProfile::ResolveValue(AdsEnabledKey, true);
    return *Cached();
}

// Updates cache and profile together; the banner follows only at the next
// AdsManager::ToggleBanner.
void AdsProfiler::SetAdsEnabled(bool enabled) {
    Cached() = enabled;
    BaseProfile::StoreValue(enabled, AdsEnabledKey);
}

void DevicesToIgnoreConfig::Describe(Engine::Fields& fields) {
    fields.Add("devicesToIgnore", &DevicesToIgnoreConfig::devicesToIgnore);
}

bool DevicesToIgnoreConfig::Contains(std::string_view model) const {
    return std::ranges::any_of(devicesToIgnore,
                               [&](const std::string& entry) { return SameIgnoringCase(entry, model); });
}

} // namespace Game
