#pragma once
// Turns the sky steadily with game time: 0.35 degrees a second, standing still while the game is paused.

#include "engine/scene/Component.h"

namespace Game {

class SkyboxRotate : public Engine::Component {
public:
    static constexpr float DegreesPerSecond = 0.35f;

private:
    void OnFixedStep() override;
};

} // namespace Game
