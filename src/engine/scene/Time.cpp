/*
 * Answers time queries from the clock state of the current World and stores nothing itself, so the
 * answers change with that world. LevelTime is built on Now and therefore also switches to fixed
 * time inside a fixed step.
 */
#include "engine/scene/Time.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/scene/World.h"

namespace Engine::Time {

namespace {
const ClockState& Clock() { return World::Current().Clock(); }
} // namespace

float Delta() { return Clock().InFixed ? FixedStep : Clock().Delta; }
float UnscaledDelta() { return Clock().UnscaledDelta; }
float FixedDelta() { return FixedStep; }
double Now() { return Clock().InFixed ? Clock().FixedNow : Clock().Now; }
double LevelTime() { return Now() - Clock().LevelStart; }
double FixedNow() { return Clock().FixedNow; }
double Unscaled() { return Clock().Unscaled; }
double Real() {
    const ClockState& clock = Clock();
    return clock.RealSource ? clock.RealSource() : clock.Unscaled;
}
float Scale() { return Clock().Scale; }
void SetScale(float scale) {
    // A refused scale leaves the old one in force; zero is accepted.
    if (!Math::IsFinite(scale) || scale < 0) {
        Log::Error("refused the time scale {}", scale);
        return;
    }
    World::Current().Clock().Scale = scale;
}
uint64_t FrameCount() { return Clock().Frame; }
bool InFixedStep() { return Clock().InFixed; }
// The cast drops fractions: start 1000 with 2.7 seconds elapsed gives 1002.
int64_t WallClock() { return Clock().WallClockStart + int64_t(Real()); }

} // namespace Engine::Time
