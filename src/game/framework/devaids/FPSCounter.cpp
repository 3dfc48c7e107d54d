/*
 * Counts frames and, once per period of real time, turns the count into a rate: 30 frames in 0.5 s
 * give 60.
 */
#include "game/framework/devaids/FPSCounter.h"

#include "engine/scene/Time.h"

namespace Game::Tools {

static const bool fpsCounterRegistered = Engine::Register<FPSCounter>();

void FPSCounter::Describe(Engine::Fields& fields) {
    fields.Add("fpsMeasurePeriod", &FPSCounter::fpsMeasurePeriod).Add("display", &FPSCounter::display);
}

void FPSCounter::OnStart() { fpsNextPeriod = Engine::Time::Real() + fpsMeasurePeriod; }

void FPSCounter::OnFrame() {
    ++fpsAccumulator;
    if (fpsMeasurePeriod <= 0 || Engine::Time::Real() <= fpsNextPeriod) return;
    currentFps = int(float(fpsAccumulator) / fpsMeasurePeriod);
    fpsAccumulator = 0;
    // Moved on from the old deadline, not from now, so late frames do not shift the later periods.
    fpsNextPeriod += fpsMeasurePeriod;
}

} // namespace Game::Tools
