#pragma once
// Counts frames for its detecting time: a device that keeps 58 frames a second scores 100.

#include "game/framework/benchmark/PerformanceTest.h"

namespace Game {

class FpsTest : public PerformanceTest {
public:
    float MaxFps = 58;

    static void Describe(Engine::Fields& fields);

    void Init() override;

private:
    void OnFrame() override;
    void EndTesting() override;

    float timer_ = 0, sumFps_ = 0, fpsCounter_ = 0, fps_ = 0, absFps_ = 0;
    bool isInit_ = false;
};

} // namespace Game
