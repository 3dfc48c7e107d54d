#pragma once
// Speed lines: streaks held in front of the camera while the player moves fast. They come closer and
// flicker harder with speed, from the enabling speed up to the speed of the full effect, and hide below it.

#include "engine/scene/Component.h"

#include <vector>

namespace Engine {
class Camera;
}

class SpeedEffect : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::Camera> m_SpeedEffectCamera; ///< a camera that draws only the lines, when there is one
    Engine::Ref<Engine::SceneObject> m_RootLines;    ///< holds the lines
    std::vector<Engine::Ref<Engine::Transform>> lines;
    float minZPos = -8;                ///< the root's depth at the enabling speed
    float maxZPos = -4;                ///< and at the speed of the full effect
    float lineLocalZPos = 10;          ///< each line's depth under the root, before its flicker
    float deltaZ = 0.5f;               ///< metres a line flickers along the view
    float deltaRot = 0.5f;             ///< degrees the whole bunch flickers in roll
    float velocityForMaxEffect = 20;   ///< m/s
    float velocityForEnableEffect = 5; ///< m/s

private:
    void OnStart() override;
    void OnFrame() override;
    void Show(bool shown);

    float velForMaxEffectSqr = 0;
    float velForEnableEffectSqr = 0;
    float currentPlayerVelSqr = 0;
};
