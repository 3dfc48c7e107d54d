#pragma once
// The smaller camera modes: circling the player's body after death, easing toward a shop counter, a
// first-person view from the eyes, and a free developer camera.

#include "game/camera/modes/CameraMode.h"

namespace Game::Character::Modes {

/// Circles the body slowly at a fixed pitch, kept out of walls by the collision.
class DeadCameraMode : public CameraMode {
public:
    Modes::Type Type() const override { return Modes::Type::Dead; }
    void Init() override;
    void OnActivate() override;
    void PostUpdate() override;

private:
    float rotX = 0, rotY = 0;
    float angle = 0; ///< yaw step of the present frame, radians
};

/// Eases toward a point in front of the shown object, a fraction of the way each frame.
class ShopCameraMode : public CameraMode {
public:
    static void Describe(Engine::Fields& fields);
    float Indent = -2;
    float CameraSpeed = 0.01f; ///< share of the remaining way per frame

    Modes::Type Type() const override { return Modes::Type::Shop; }
    void Init() override;
    void SetCameraTarget(Engine::Transform* target) override;
    void SetCameraConfigMode(std::string_view) override {}
    void GameUpdate() override;

private:
    void PositionFinderInit();
    Engine::Ref<Engine::SceneObject> positionFinder;
};

/// The view from the target's eyes; the target's own meshes hide after the first second.
class FPSCameraMode : public CameraMode {
public:
    Modes::Type Type() const override { return Modes::Type::FPS; }
    void Init() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void SetCameraTarget(Engine::Transform* target) override;
    void Reset() override { activateTimeout = 0.1f; }
    void PostUpdate() override;
    bool TargetHidden() const { return targetHide; }

private:
    Engine::Vec3 GetEyePos() const;
    void RotateCamera(float x, float y);
    void UpdateDir();
    void UpdateTargetVisibility();
    void ShowTarget(bool show);
    void FaceTargetForward();

    float rotX = 0, rotY = 0;
    bool targetHide = false;
    float activateTimeout = 0;
};

/// A free developer camera: the mouse turns it while the pointer is captured, W A S D move it.
class DebugCameraMode : public CameraMode {
public:
    Modes::Type Type() const override { return Modes::Type::Debug; }
    void Init() override;
    void OnActivate() override;
    void PostUpdate() override;

private:
    void RotateCamera(float x, float y);
    void MoveCamera();
    float rotX = 0, rotY = 0;
};

} // namespace Game::Character::Modes
