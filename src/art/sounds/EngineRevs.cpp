/*
 * Eases an engine's revs and load from frame to frame and maps them to the pitch and volume of its
 * looping clip. A caller looks up the clip's profile, builds an EngineRevs from it, calls Update
 * once a frame and then ApplyTo to write the result to the source. Update alone changes the revs
 * and the load; the other methods read them. Until the first Update the engine sounds as at idle
 * with no load.
 */
#include "art/sounds/EngineRevs.h"

#include <algorithm>
#include <cmath>

namespace Art {

namespace {
// The clips' pulse rates: EngineCar fires 60 times a second (four cylinders at 1800 rpm), EngineTruck 42
// (six at 840), EngineBike 85 (two at 5100).
constexpr EngineProfile Profiles[] = {
    {"EngineCar", 1800, 800, 6500},
    {"EngineTruck", 840, 600, 2600},
    {"EngineBike", 5100, 1400, 11000},
};
// Time constant of the load: about 63% of a change in throttle is reached after this time. It is
// longer than ResponseSeconds, so the pitch answers sooner than the part of the volume that
// follows the throttle.
constexpr float LoadResponseSeconds = 0.25f;
} // namespace

// The match is exact and case-sensitive. The pointer leads into the static table, so it stays
// valid and must not be freed; check it for null before building an EngineRevs, which takes a
// reference.
const EngineProfile* EngineRevs::Profile(std::string_view clip) {
    for (const EngineProfile& profile : Profiles)
        if (profile.Clip == clip) return &profile;
    return nullptr;
}

// Each call closes the fraction 1 - exp(-dt / response) of the remaining gap, so the glide takes
// the same time at any frame rate: two steps of 10 ms land where one of 20 ms does. For EngineCar
// at idle with a target of 6500, a step of 0.15 s closes 63% of the 5700 rpm gap and gives about
// 4400.
void EngineRevs::Update(float rpm, float throttle, float seconds) {
    // Keeping the target within the profile also bounds the pitch: EngineCar runs from 800 / 1800
    // = 0.44 to 6500 / 1800 = 3.6, and an rpm of 0 still sounds as idle.
    float target = std::clamp(rpm, profile_.IdleRpm, profile_.MaxRpm);
    // A negative time would make the exponential larger than 1 and push both values away from
    // their targets; zero leaves them as they are.
    float dt = std::max(seconds, 0.0f);
    rpm_ += (target - rpm_) * (1 - std::exp(-dt / ResponseSeconds));
    // The sign of the throttle is dropped, so -0.5 loads the engine as much as 0.5.
    load_ += (std::clamp(std::abs(throttle), 0.0f, 1.0f) - load_) * (1 - std::exp(-dt / LoadResponseSeconds));
}

// Adds up a base of 0.55, up to 0.25 for revs and up to 0.2 for load, so idle without load gives
// 0.55 and full revs under full load give 1. EngineCar at 3650 rpm and half load gives 0.55 +
// 0.125 + 0.1 = 0.775.
float EngineRevs::Volume() const {
    // Runs from 0 at idle to 1 at the maximum, because Update keeps the revs in that range. A
    // profile needs MaxRpm above IdleRpm, or this divides by zero.
    float revs = (rpm_ - profile_.IdleRpm) / (profile_.MaxRpm - profile_.IdleRpm);
    return std::clamp(0.55f + 0.25f * revs + 0.2f * load_, 0.0f, 1.0f);
}

// Replaces the source's pitch and volume instead of scaling them, so any other factor set on those
// two fields is lost at each call.
void EngineRevs::ApplyTo(Engine::AudioSource& source) const {
    source.Pitch = Pitch();
    source.Volume = Volume();
}

} // namespace Art
