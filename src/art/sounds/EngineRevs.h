#pragma once
// Turns an engine's revs and throttle into the pitch and volume of its looping clip. The pitch eases toward
// its target, so a gear change or a stab of throttle glides instead of jumping; the loop itself was made at
// a known rpm, so pitch 1 means those revs. Main thread (it writes to a source).

#include "engine/audio/AudioSource.h"

#include <string_view>

namespace Art {

struct EngineProfile {
    std::string_view Clip; ///< the loop's sound name
    float ClipRpm;         ///< revs at which the loop was made
    float IdleRpm, MaxRpm;
};

class EngineRevs {
public:
    /// The profile of an engine loop, or null for a name that is not one.
    static const EngineProfile* Profile(std::string_view clip);

    explicit EngineRevs(const EngineProfile& profile) : profile_(profile), rpm_(profile.IdleRpm) {}

    /// Eases toward `rpm` (clamped to idle..max) over `seconds` of frame time; throttle 0..1 sets the load.
    void Update(float rpm, float throttle, float seconds);
    float Rpm() const { return rpm_; }
    float Pitch() const { return rpm_ / profile_.ClipRpm; }
    /// Louder under load and at high revs.
    float Volume() const;
    void ApplyTo(Engine::AudioSource& source) const;

    static constexpr float ResponseSeconds = 0.15f; ///< time to close about two thirds of a change of revs

private:
    EngineProfile profile_;
    float rpm_;
    float load_ = 0;
};

} // namespace Art
