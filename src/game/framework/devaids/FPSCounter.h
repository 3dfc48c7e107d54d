#pragma once
// A developer's frame-rate meter: counts frames over half-second stretches of real time and keeps the last
// stretch's rate. It shows nothing itself; a developer panel or a debugger reads it.

#include "engine/scene/Component.h"

#include <string>

namespace Game::Tools {

class FPSCounter : public Engine::Component {
public:
    float fpsMeasurePeriod = 0.5f; ///< seconds of real time per measurement
    std::string display = "{0} FPS";

    static void Describe(Engine::Fields& fields);

    int CurrentFps() const { return currentFps; }

private:
    void OnStart() override;
    void OnFrame() override;

    int fpsAccumulator = 0;
    double fpsNextPeriod = 0;
    int currentFps = 0;
};

} // namespace Game::Tools
