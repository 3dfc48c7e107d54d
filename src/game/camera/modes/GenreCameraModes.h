#pragma once
// Camera modes of other kinds of game, reached only when a scene names one as a start, vehicle or
// cutscene mode: one that stays put, one that turns to look at points, an orbit around a centre, a high
// follow view and a strategy view over the ground.

#include "game/camera/modes/CameraMode.h"

#include <optional>
#include <string>

namespace Game::Character::Modes {

/// Leaves the camera where it is.
class EmptyCameraMode : public CameraMode {
public:
    Modes::Type Type() const override { return Modes::Type::None; }
    void Init() override;
};

/// Turns the camera to look at a point, eased over a time.
class LookAtCameraMode : public CameraMode {
public:
    Engine::Event<> finishedCallback; ///< a look has arrived

    Modes::Type Type() const override { return Modes::Type::LookAt; }
    void Init() override;
    void FixedStepUpdate() override;
    void PostUpdate() override;

    /// The look point: the first hit along the camera's forward, else 100 units ahead.
    void ApplyCurrentCamera();
    void LookAt(Engine::Vec3 point, float time);
    void LookAt(Engine::Vec3 from, Engine::Vec3 point, float time);
    void LookFrom(Engine::Vec3 from, float time);
    void RegisterFinishCallback(const Engine::Object& owner, std::function<void()> callback);
    void UnregisterFinishCallback(const Engine::Object& owner) { finishedCallback.RemoveAll(owner); }

private:
    void Start(Engine::Vec3 from, Engine::Vec3 point, float time);
    Engine::Vec3 newTarget{0}, oldTarget{0};
    Engine::Quat oldRot{1, 0, 0, 0}, newRot{1, 0, 0, 0};
    float targetTimeoutMax = 1, targetTimeout = -1;
};

/// Circles a centre point: turned, zoomed and panned by the input table.
class OrbitCameraMode : public CameraMode {
public:
    Modes::Type Type() const override { return Modes::Type::Orbit; }
    void Init() override;
    void PostUpdate() override;

private:
    float rotX = 0, rotY = 0;
    float distance = 10, wantedDistance = 10;
    Engine::Vec3 centre{0};
};

/// A high follow view, turned and zoomed by the input table.
class RPGCameraMode : public CameraMode {
public:
    Modes::Type Type() const override { return Modes::Type::RPG; }
    void Init() override;
    void OnDeactivate() override;
    void FixedStepUpdate() override;
    void PostUpdate() override;

    /// A switch of the parameter set begins (indoors and out): the zoom and the turn start from where they are.
    void OnTransitStartMode(const std::string& oldMode, const std::string& newMode);
    /// A step of that switch: the zoom and the turn go the share `t` of the way to the new set's.
    void OnTransitMode(const std::string& newMode, float t);

protected:
    void Follow(Engine::Vec3 goal, float dt);
    /// Turns by the rotate slot and zooms by the zoom slot; then places the camera around `centre`.
    void OrbitAround(Engine::Vec3 centre);

    Engine::Vec3 targetPos{0}, springVelocity{0};
    float angleX = 45; ///< yaw, degrees
    float distance = 10;
    std::optional<float> zoomLast;
    // The zoom and the turn as they stood when the set began to change, and the set they go to.
    float transitFromDistance = 10, transitFromAngleX = 45;
    std::string transitMode;
};

/// A strategy view over a ground point moved by the move and pan slots, kept inside the map.
class RTSCameraMode : public RPGCameraMode {
public:
    Modes::Type Type() const override { return Modes::Type::RTS; }
    void Init() override;
    void FixedStepUpdate() override {}
    void PostUpdate() override;
};

} // namespace Game::Character::Modes
