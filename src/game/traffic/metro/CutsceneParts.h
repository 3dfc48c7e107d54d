#pragma once
// The parts a cutscene is made of: a fade of the cutscene panel's picture, a walk of the player's body to a
// point (the navigation agent plans, the body walks by its animation), and a camera that watches the player
// from a set point.

#include "engine/core/Math.h"
#include "engine/scene/Routine.h"
#include "game/controls/InputFilter.h"
#include "game/damage/AttackState.h"
#include "game/traffic/metro/Cutscene.h"

#include <optional>

namespace Engine {
class NavAgent;
class Transform;
} // namespace Engine

namespace Engine::Ui {
class Image;
}

namespace Game::Character::Modes {
class CameraMode;
}

namespace Game::Metro {

class AnimatePanel : public Cutscene {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Color StartColor{0, 0, 0, 0};
    Engine::Color EndColor{0, 0, 0, 1};
    Engine::Color CurrentColor{0, 0, 0, 0};
    float TimeOut = 1; ///< seconds before the fade ends by itself
    float Speed = 1;   ///< of the blend, which quickens as the fade goes on

    void StartScene() override;
    void EndScene(bool isCheck) override;

private:
    void OnFrame() override;

    float timer = 0;
    Engine::Ref<Engine::Ui::Image> img;
};

class CutscenePlayerMoveToPoint : public Cutscene {
public:
    static constexpr float CheckPeriod = 0.25f; ///< seconds between looks at the walk's progress
    static constexpr int FilterSamples = 10;

    static void Describe(Engine::Fields& fields);

    float MoveSpeed = 1; ///< of the body's walk, as a stick's push
    Engine::Ref<Engine::Transform> EndPosition;
    float DistanceToPoint = 0.5f; ///< metres from the end that count as there

    void StartScene() override;
    /// Gives the player back his control first, and only then reports the end, so that a walk starting in
    /// the next frame finds the body free.
    void EndScene(bool isCheck) override;

private:
    void OnFixedStep() override;
    static Engine::Routine Walk(Engine::Ref<CutscenePlayerMoveToPoint> part);

    Engine::Ref<Engine::Transform> playerTransform;
    Engine::Ref<Character::Player> player;
    Engine::Ref<Engine::NavAgent> agent;
    std::optional<Character::InputFilter> velocityFilter;
    AttackState attack_;
    bool walking_ = false; ///< the body is under the walk's control
    Engine::RoutineHandle walk_;
};

class CustscenCameraControl : public Cutscene {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::SceneObject> CameraMode; ///< template of the camera mode, copied from its pool
    Engine::Ref<Engine::Transform> Target;
    Engine::Ref<Engine::Transform> CameraPosition;

    void StartScene() override;
    void EndScene(bool isCheck) override;

private:
    void OnLateUpdate() override;
    bool NextFrameHasCamera() const;

    Engine::Ref<Engine::Transform> cameraTransform;
    Engine::Ref<Character::Modes::CameraMode> cameraMode;
    bool isChangeMode = true;
};

} // namespace Game::Metro
