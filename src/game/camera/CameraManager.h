#pragma once
// Owns the game's camera and moves it through exactly one active camera mode at a time. The modes sit on the
// sibling objects of the manager's object; the manager registers them by kind when it wakes, switches
// between them on request of the player, vehicle, cutscene and death code, and hides each switch behind a
// short eased blend from the old pose to the new mode's pose. Each frame it drives the input table and the
// active mode; after animation the mode places the camera, then the blend and the camera effects run.

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/camera/modes/CameraMode.h"

#include <map>
#include <string_view>

namespace Engine {
class Camera;
}

namespace Game::Character {

class CameraManager : public Engine::Component {
public:
    /// A camera pose being blended toward the live pose of the new mode.
    struct CameraTransform {
        Engine::Vec3 pos{0};
        Engine::Quat rot{1, 0, 0, 0};
        float fov = 60;
        Engine::Vec3 posVel{0};
        Engine::Vec3 rotVel{0}; ///< Euler degrees per second
        float fovVel = 0;
        float timeout = 0; ///< seconds since the blend began
        float speedRatio = 1;

        CameraTransform() = default;
        explicit CameraTransform(const Engine::Camera& cam);
        /// One step toward the camera's pose; shows the blended pose on the camera. False once it has arrived.
        bool Interpolate(Engine::Camera& cam, float speed, float timeMax);
    };

    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::Camera> ViewCamera;
    float NormalTransitionSpeed = 0.5f;   ///< smooth time of a normal switch, seconds
    float NormalTransitionTimeMax = 1.0f; ///< by then a normal switch has ended, seconds
    float FastTransitionSpeed = 0.2f;
    float FastTransitionTimeMax = 0.5f;
    bool FastTranslation = false; ///< the fast flag of the last effective switch
    Engine::Ref<Modes::CameraMode> ActivateModeOnStart;
    Engine::Ref<Engine::Transform> CameraTarget;
    static constexpr Engine::Vec3 PointBounds{0.1f, 0.1f, 0.1f};
    Engine::Event<> finishedCallbak; ///< a switch blend has ended

    /// The registered manager, else the first active one found (then registered); null when there is none.
    static CameraManager* Instance();

    Modes::CameraMode* SetMode(Modes::CameraMode* cameraMode, bool fastTranslation);
    Modes::CameraMode* SetMode(Modes::Type modeType, bool fastTranslation);
    /// Throws when no mode of that kind is registered.
    Modes::CameraMode& GetCameraModeByType(Modes::Type modeType) const;
    void ResetCameraMode();
    /// The orbiting view turned behind its target, to look the way the target faces; its pitch is kept.
    void ViewAlongTarget();
    void SetCameraTarget(Engine::Transform* target);
    Modes::CameraMode* GetCurrentCameraMode() const { return currMode_.Get(); }
    /// Throws when no mode of that kind is registered.
    void SetDefaultConfiguration(Modes::Type cameraMode, std::string_view configuration);
    void SetCameraStatus(bool status);
    void RegisterTransitionCallback(const Engine::Object& owner, std::function<void()> callback);
    void UnregisterTransitionCallback(const Engine::Object& owner);
    float TransitionSpeed() const { return FastTranslation ? FastTransitionSpeed : NormalTransitionSpeed; }
    float TransitionTimeMax() const { return FastTranslation ? FastTransitionTimeMax : NormalTransitionTimeMax; }
    /// A 0.1 box around the point touches the view.
    bool IsInCameraFrustrum(Engine::Vec3 point) const;
    /// Throws when a mode of the same kind is registered already.
    void RegisterMode(Modes::CameraMode& cameraMode);
    void Initialize() {}
    bool InTransition() const { return transition_; }

private:
    void OnWake() override;
    void OnFrame() override;
    void OnFixedStep() override;
    void OnLateUpdate() override;
    void OnDestroy() override;
    /// How far the view is drawn from where the mode put it: back along its followed point's last step by the
    /// share of the next one still to come, as the bodies it follows are drawn between steps.
    Engine::Vec3 DrawnMove(Modes::CameraMode& mode) const;
    /// Whether the mode's target was put somewhere since the last late update (a teleport, a respawn in
    /// place) rather than moved there by the simulation. Remembers where it stands now.
    bool TargetWasPutElsewhere(const Modes::CameraMode& mode);

    std::map<Modes::Type, Engine::Ref<Modes::CameraMode>> cameraModes_;
    bool transition_ = false;
    Engine::Ref<Modes::CameraMode> currMode_;
    CameraTransform oldModeTransform_;
    // The followed point of the mode before and after the last fixed step.
    Engine::Ref<Modes::CameraMode> steppedMode_;
    Engine::Vec3 followedBefore_{0}, followedAfter_{0};
    // Where the target stood at the last late update, and the fixed steps run since.
    const Engine::Transform* watchedTarget_ = nullptr; // compared, never followed
    Engine::Vec3 watchedAt_{0};
    int stepsSinceLate_ = 0;
};

} // namespace Game::Character
