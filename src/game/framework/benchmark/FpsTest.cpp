/*
 * Counts frames from Init until DetectingTime runs out, then reports the frame rate as a
 * percentage of MaxFps.
 */
#include "game/framework/benchmark/FpsTest.h"

#include "engine/scene/Time.h"

namespace Game {

static const bool fpsTestRegistered = Engine::Register<FpsTest>();

void FpsTest::Describe(Engine::Fields& fields) {
    PerformanceTest::Describe(fields);
    fields.Add("MaxFps", &FpsTest::MaxFps);
}

void FpsTest::Init() {
    isInit_ = true;
    timer_ = DetectingTime;
}

void FpsTest::OnFrame() {
    if (!isInit_) return;
    float frame = Engine::Time::Delta();
    timer_ -= frame;
    if (timer_ <= 0) {
        isInit_ = false;
        // The score uses frames over time, not the running mean below: 116 counted frames in 2 s
        // give 58. The frame that ends the period is not counted.
        absFps_ = DetectingTime > 0 ? fpsCounter_ / DetectingTime : 0;
        EndTesting();
    }
    fpsCounter_ += 1;
    if (frame > 0) sumFps_ += 1 / frame;
    fps_ = absFps_ = sumFps_ / fpsCounter_;
}

void FpsTest::EndTesting() {
    Result = absFps_ * 100 / MaxFps;
    CallEndTestingEvent(Result, *this);
}

} // namespace Game
