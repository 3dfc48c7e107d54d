#pragma once
// The base of every camera mode. A mode places the camera in its own way (behind the player, behind a
// vehicle, around a dead body) and reads its tuning from the parameter-set component on its own object. The
// camera manager activates one mode at a time and drives it: GameUpdate each frame, FixedStepUpdate each
// fixed step, PostUpdate after animation, where the camera is placed.

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "game/camera/collision/CameraCollision.h"
#include "game/camera/config/Config.h"
#include "game/camera/modes/ModeType.h"
#include "game/controls/InputManager.h"

#include <string>
#include <string_view>

namespace Game::Character::Modes {

class CameraMode : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::Transform> Target;        ///< what the mode follows; the manager's target on activation
    bool ShowTargetDummy = false;                 ///< developer marker at the look point
    bool EnableLiveGUI = false;                   ///< copied into the parameter set's live-window switch each frame
    std::string DefaultConfiguration = "Default"; ///< the set that modes choose on activation

    Engine::Ref<CollisionSystem::CameraCollision> collision;
    Engine::Ref<Character::InputManager> InputManager;
    Engine::Ref<Engine::Camera> ViewCamera;
    Engine::Ref<Config::Config> config;
    Engine::Vec3 cameraTarget{0}; ///< the look point computed last
    float targetDistance = 0;     ///< camera to look point, metres
    bool disableInput = false;
    Engine::Ref<Engine::SceneObject> targetDummy;

    virtual Modes::Type Type() const = 0;
    virtual void Init();
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}
    virtual void SetCameraTarget(Engine::Transform* target) { Target = target; }
    virtual void SetCameraConfigMode(std::string_view modeName);
    virtual void Reset() {}
    virtual void GameUpdate();
    virtual void FixedStepUpdate() {}
    virtual void PostUpdate() {}

    Config::Config* Configuration() const { return config.Get(); }
    void EnableCollision(bool status);
    void EnableOrthoCamera(bool status);
    bool IsOrthoCamera() const;
    void CreateTargetDummy();
    void UpdateTargetDummy();
    /// The point that must stay visible: the target raised by the head height (1.2 while crouching).
    Engine::Vec3 GetTargetHeadPos() const;
    float GetZoomFactor() const;

protected:
    Engine::Transform& CameraTransform() const;
    /// Look-point offset: x to the camera's right, y up, z along its flat forward; zero without the key.
    Engine::Vec3 GetOffsetPos() const;
    /// The frame's duration; 0 while paused.
    static float FrameTime();
};

} // namespace Game::Character::Modes
