#pragma once
// Tells the camera mode, once a frame, how far the camera boom may reach behind the look point without
// passing through solid geometry, and how far the look point itself must be pulled toward the target's head
// when something solid lies between them. Lowers the near clip plane while the camera is close. Tuned by
// the CollisionConfig on the same object.

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "game/camera/collision/ViewCollision.h"
#include "game/camera/config/Config.h"

#include <memory>
#include <string_view>

namespace Engine {
class Collider;
}

namespace Game::Character::CollisionSystem {

class CameraCollision : public Engine::Component {
public:
    static constexpr float DistanceToSwitchNearClipPlanes = 2.0f; ///< metres
    static constexpr float LowDistanceNearClipPlanes = 0.07f;     ///< metres
    static constexpr float Clearance = 0.15f;                     ///< metres kept between the camera and anything solid
    static constexpr int ClearSteps = 8;           ///< places tried along the boom, from its end in, for a free camera
    static constexpr int SightSteps = 7;           ///< halvings of the boom that find where he comes into sight
    static constexpr float GroundBelowFeet = 0.5f; ///< metres below his feet searched for the ground he stands on
    static constexpr float WaterClearance = 0.3f;  ///< metres kept above a water surface: its waves and the near plane
    static constexpr std::string_view CentredSet = "Centred";

    /// The registered collision, or null.
    static CameraCollision* Instance();

    Engine::Ref<Engine::Camera> viewCamera;
    Engine::Ref<Config::Config> config;
    bool Enabled = true;

    /// From the look point back along −dir: collisionTarget is the look-point factor (1 free, toward 0
    /// pulled to the head), collisionDistance the boom length allowed.
    void ProcessCollision(Engine::Vec3 cameraTarget, Engine::Vec3 targetHead, Engine::Vec3 dir, float distance,
                          float& collisionTarget, float& collisionDistance);
    /// The boom length from the look point back along −dir, at most `distance`, with nothing solid on the line
    /// to the camera and a ball round it (wider than the near plane) free of everything solid now. The smoothed
    /// boom lags a fast turn or a wall that comes close at once; this is what keeps it from reaching into the
    /// wall meanwhile.
    float ClearDistance(Engine::Vec3 cameraTarget, Engine::Vec3 dir, float distance) const;
    /// The boom length from the look point back along −dir, at most `distance`, from which the ground under `feet`
    /// does not come between the camera and `body`. Over the ridge of a pitched roof, or the crest of a slope he walks
    /// down, the camera may be free and see the look point over his head while the ridge hides all of him below it.
    float SightDistance(Engine::Vec3 cameraTarget, Engine::Vec3 dir, float distance, Engine::Vec3 body,
                        Engine::Vec3 feet) const;
    /// How far the look point may stand out from the head toward `lookPoint`, as the look point's own check
    /// measures it (1 free, toward 0 at the head), with see-through bodies counted too: a lorry's box lets
    /// the camera through, but a camera beside it still sees nothing else.
    float ShoulderRoom(Engine::Vec3 targetHead, Engine::Vec3 lookPoint) const;
    /// The camera's place lifted clear of the waves where it would sink under or skim a water surface that the look
    /// point is above (a swimmer looking up): the water is a floor to the camera.
    Engine::Vec3 KeepAboveWater(Engine::Vec3 camera, Engine::Vec3 lookPoint) const;
    void SetCollisionConfig(std::string_view modeName);
    /// Takes the set that suits where the mode's look point sits. Over the hero's shoulder, "Default": with a wall
    /// close behind him the camera comes in beside his ear (in flight too, whose look point is over his shoulder).
    /// Over his middle (climbing, the rope, vehicles), "Centred": the camera rises over him, since halfway it would
    /// stop at the back of his neck. Another body's own set (the robot's) is left as its set-up chose it.
    /// A mode's set may name a set of its own instead ("Flight": hemmed in at a wall, the camera rises over his
    /// spread wings); `named` is that name, empty when the mode's set names none.
    void SuitLookPoint(bool overShoulder, std::string_view named = {});
    void Enable(bool status) { Enabled = status; }
    /// "Simple", "Spherical" or "Volumetric"; null for any other name.
    ViewCollision* GetCollisionAlgorithm(std::string_view algorithm);
    CollisionClass GetCollisionClass(const Engine::Collider& coll) const;

    float GetClipSpeed() const;
    float GetReturnSpeed() const;
    float GetTargetClipSpeed() const;
    float GetReturnTargetSpeed() const;
    float GetRaycastTolerance() const;
    float GetHeadOffset() const;
    void ControllCameraNearClipPlanes(float collisionDistance);

private:
    std::string namedSet_; ///< the set a mode's set named last, which SuitLookPoint may leave again
    void OnWake() override;
    void OnStart() override;
    void OnDestroy() override;
    float Read(std::string_view key, float fallback) const;

    std::unique_ptr<TargetCollision> targetCollision_;
    std::unique_ptr<SimpleCollision> simpleCollision_;
    std::unique_ptr<SphericalCollision> sphericalCollision_;
    std::unique_ptr<VolumetricCollision> volumetricCollision_;
    float standartNeapClipPlane_ = 0.01f;
    float cameraNearClipPlanes_ = 0.01f;
    bool nearPlaneKnown_ = false;
};

} // namespace Game::Character::CollisionSystem
