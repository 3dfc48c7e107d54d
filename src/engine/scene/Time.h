#pragma once
// The clocks of the current run. Inside a fixed step, Delta() and Now() are the fixed ones.
// Time scale 0 stops fixed steps and game-time waits; frames, the interface, sound and real-time
// waits go on.

#include <cstdint>

namespace Engine::Time {

inline constexpr float FixedStep = 1.0f / 60.0f; ///< seconds of game time per physics step

float Delta();         ///< seconds of game time this frame (or this fixed step)
float UnscaledDelta(); ///< seconds of unscaled time this frame
float FixedDelta();    ///< the fixed step
double Now();          ///< game time since the run began
double LevelTime();    ///< game time since the last scene load completed
double FixedNow();
double Unscaled(); ///< unscaled time since the run began
double Real();     ///< real time since the run began; same origin as Unscaled()
float Scale();
void SetScale(float scale);
uint64_t FrameCount();
bool InFixedStep();
/// Local wall-clock time in seconds since the epoch; supplied in driven runs.
int64_t WallClock();

} // namespace Engine::Time
