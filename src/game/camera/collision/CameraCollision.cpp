/*
 * Decides how far from its look point the camera may stand, so that solid things neither swallow
 * it nor hide the player. ProcessCollision picks the pivot, lets the configured algorithm measure
 * the boom from there and then suits the near clip plane to the result. The other distance queries
 * and the water check cast into the scene by themselves and change no state. OnWake has to come
 * first, because it provides the config and builds the algorithms from it; the near plane is left
 * alone until OnStart has read its normal value.
 */
#include "game/camera/collision/CameraCollision.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"
#include "game/camera/CameraManager.h"
#include "game/camera/collision/CollisionMarkers.h"
#include "game/camera/config/ConfigPresets.h"
#include "game/framework/Registered.h"

#include <algorithm>
#include <array>

namespace Game::Character::CollisionSystem {

namespace EM = Engine::Math;

static const bool cameraCollisionRegistered = Engine::Register<CameraCollision>({.WakeOrder = -20}) &&
                                              Engine::Register<IgnoreCollision>() &&
                                              Engine::Register<TransparentCollision>();

// Hands out the registered component without searching the scene, so callers have to expect null
// before one has woken.
CameraCollision* CameraCollision::Instance() { return Registered<CameraCollision>().Get(); }

// An empty list means the marker applies in every camera mode. With a list, it applies while the
// active mode's kind is on it, and not at all when there is no manager or no active mode.
bool IgnoreCollision::IsWorkingForCurrentCamera() const {
    if (NeededCameraMods.empty()) return true;
    CameraManager* manager = CameraManager::Instance();
    Modes::CameraMode* mode = manager ? manager->GetCurrentCameraMode() : nullptr;
    if (!mode) return false;
    for (Modes::Type type : NeededCameraMods)
        if (type == mode->Type()) return true;
    return false;
}

void CameraCollision::OnWake() {
    Registered<CameraCollision>() = this;
    Enabled = true;
    if (CameraManager* manager = CameraManager::Instance()) viewCamera = manager->ViewCamera;
    config = Owner().Get<Config::CollisionConfig>();
    // The algorithms below are built from *config, so a config has to exist before them.
    if (!config) config = &Owner().Add<Config::CollisionConfig>();
    targetCollision_ = std::make_unique<TargetCollision>(*config);
    simpleCollision_ = std::make_unique<SimpleCollision>(*config);
    sphericalCollision_ = std::make_unique<SphericalCollision>(*config);
    volumetricCollision_ = std::make_unique<VolumetricCollision>(*config);
}

void CameraCollision::OnStart() {
    // The manager may have had no camera to give during OnWake, so it is asked once more.
    if (!viewCamera)
        if (CameraManager* manager = CameraManager::Instance()) viewCamera = manager->ViewCamera;
    standartNeapClipPlane_ = config->GetFloat("NearClipPlane");
    cameraNearClipPlanes_ = standartNeapClipPlane_;
    if (viewCamera) viewCamera->NearClip = standartNeapClipPlane_;
    // From here on ControllCameraNearClipPlanes may act; earlier it would compare against a normal
    // plane not yet read from the config.
    nearPlaneKnown_ = true;
}

void CameraCollision::OnDestroy() {
    // Another instance may have registered itself since; its entry must survive this one's end.
    if (Registered<CameraCollision>().Get() == this) Registered<CameraCollision>() = nullptr;
}

// collisionTarget is a weight between head and look point: 1 puts the pivot on cameraTarget, 0 on
// targetHead, and 0.25 a quarter of the way from the head. The boom is measured from that blended
// pivot, so the weight has to be worked out before the distance. When disabled, the pivot stays on
// the look point and the boom keeps its length.
void CameraCollision::ProcessCollision(Engine::Vec3 cameraTarget, Engine::Vec3 targetHead, Engine::Vec3 dir,
                                       float distance, float& collisionTarget, float& collisionDistance) {
    if (!Enabled || !config) {
        collisionTarget = 1;
        collisionDistance = distance;
    } else {
        collisionTarget = targetCollision_->CalculateTarget(targetHead, cameraTarget);
        ViewCollision* algorithm = GetCollisionAlgorithm(config->GetSelection("CollisionAlgorithm").value_or(""));
        // An unknown algorithm measures nothing: the boom keeps its wanted length.
        collisionDistance =
            algorithm
                ? algorithm->Process(cameraTarget * collisionTarget + targetHead * (1 - collisionTarget), dir, distance)
                : distance;
    }
    ControllCameraNearClipPlanes(collisionDistance);
}

// Share of the way from head to look point that is free, from 0 to 1. A target sphere has to fit
// in front of the obstacle, so its radius comes off the hit distance: with a radius of 0.2 and a
// span of 0.6, a hit at 0.5 leaves (0.5 - 0.2) / 0.6 = 0.5. A hit closer than the radius leaves 0.
// The span check also keeps the division below valid.
float CameraCollision::ShoulderRoom(Engine::Vec3 targetHead, Engine::Vec3 lookPoint) const {
    const float span = Engine::Math::Distance(targetHead, lookPoint);
    if (!Enabled || !config || span <= 0) return 1;
    const float radius = config->GetFloat("TargetSphereRadius");
    std::array<Engine::RaycastHit, 16> hits;
    int count = Engine::Physics::RaycastAll(targetHead, (lookPoint - targetHead) / span, hits, radius + 1,
                                            CameraCastLayers(), Engine::TriggerInteraction::Ignore);
    float room = 1;
    for (int i = 0; i < count; ++i) {
        const Engine::RaycastHit& hit = hits[size_t(i)];
        CollisionClass kind = hit.Collider ? GetCollisionClass(*hit.Collider) : CollisionClass::Ignore;
        // Colliders classed IgnoreTransparent block the shoulder too, whereas ClearDistance lets
        // them pass.
        if (kind == CollisionClass::Collision || kind == CollisionClass::IgnoreTransparent)
            room = std::min(room, Engine::Math::Clamp01((hit.Distance - radius) / span));
    }
    return room;
}

// dir points from the camera toward the look point, so the camera lies at cameraTarget - dir *
// distance. The ray gives a first limit, then the ball test at the camera's place may shorten it
// further.
float CameraCollision::ClearDistance(Engine::Vec3 cameraTarget, Engine::Vec3 dir, float distance) const {
    if (!Enabled || distance <= 0 || Engine::Math::LengthSquared(dir) <= 0) return distance;
    Engine::LayerMask layers = CameraCastLayers();
    // Nothing solid on the line from the look point to the camera, nor within the ball's reach beyond it.
    std::array<Engine::RaycastHit, 32> hits;
    float clear = distance;
    // The ray runs on by Clearance because a wall just behind the camera matters as well. If
    // Clearance were 0.3, a wall at 4.1 would bring a wanted 4 down to 3.8.
    int count = Engine::Physics::RaycastAll(cameraTarget, -dir, hits, distance + Clearance, layers,
                                            Engine::TriggerInteraction::Ignore);
    for (int i = 0; i < count; ++i) {
        const Engine::RaycastHit& hit = hits[size_t(i)];
        if (hit.Collider && GetCollisionClass(*hit.Collider) == CollisionClass::Collision)
            clear = std::min(clear, hit.Distance - Clearance);
    }
    // A hit nearer than Clearance would otherwise put the camera on the far side of the look
    // point.
    clear = std::max(clear, 0.0f);
    // Only the ball where the camera ends up has to be free: a post beside the line, or a car's roof just under
    // the look point, is no reason to pull it in. Where something solid still reaches into the ball there (a
    // wall the line grazes), it comes in along the line step by step until the ball is free.
    std::array<Engine::Ref<Engine::Collider>, 8> touching;
    auto ballIsFree = [&](float along) {
        int found = Engine::Physics::OverlapSphere(cameraTarget - dir * along, Clearance, touching, layers,
                                                   Engine::TriggerInteraction::Ignore);
        for (int i = 0; i < found; ++i)
            if (touching[size_t(i)] && GetCollisionClass(*touching[size_t(i)]) == CollisionClass::Collision)
                return false;
        return true;
    };
    // Tries evenly spaced places from the far end inward, so the first free one is the longest of
    // them. With 4 steps and a clear length of 2 these are 2, 1.5, 1 and 0.5; if none is free, the
    // camera goes to the look point itself, which is not tested.
    for (int step = 0; step < ClearSteps; ++step) {
        float along = clear * float(ClearSteps - step) / float(ClearSteps);
        if (ballIsFree(along)) return along;
    }
    return 0;
}

// Shortens the boom until the ground under the feet no longer cuts the line from body to camera.
// It first finds that ground collider, then returns the wanted distance if the line is free at
// full length, and otherwise searches for the place where the line becomes blocked.
float CameraCollision::SightDistance(Engine::Vec3 cameraTarget, Engine::Vec3 dir, float distance, Engine::Vec3 body,
                                     Engine::Vec3 feet) const {
    if (!Enabled || !config || distance <= 0) return distance;
    const Engine::LayerMask layers = CameraCastLayers();
    std::array<Engine::RaycastHit, 16> hits;
    // Only what he stands on counts: a car or a hedge that hides his legs is no reason to come in, but the ridge
    // of the roof he walks down would leave nothing of him but his head.
    const Engine::Collider* ground = nullptr;
    // Starting above the feet lets the downward ray meet the surface even when the feet have sunk
    // slightly into it; the doubled length reaches equally far below them.
    const Engine::Vec3 above = feet + EM::Up * GroundBelowFeet;
    int count = Engine::Physics::RaycastAll(above, -EM::Up, hits, GroundBelowFeet * 2, layers,
                                            Engine::TriggerInteraction::Ignore);
    // The hits are not taken to be sorted, so the nearest solid one is picked by hand.
    float nearest = EM::Infinity;
    for (int i = 0; i < count; ++i) {
        const Engine::RaycastHit& hit = hits[size_t(i)];
        if (hit.Collider && hit.Distance < nearest && GetCollisionClass(*hit.Collider) == CollisionClass::Collision) {
            ground = hit.Collider.Get();
            nearest = hit.Distance;
        }
    }
    if (!ground) return distance;
    // Refills the same hits array, which is fine since ground points at the collider and not into
    // the array. A camera exactly on the body has no direction to cast along and counts as seeing
    // it.
    auto hidden = [&](float along) {
        const Engine::Vec3 to = cameraTarget - dir * along - body;
        const float far = EM::Length(to);
        if (far <= 0) return false;
        int found = Engine::Physics::RaycastAll(body, to / far, hits, far, layers, Engine::TriggerInteraction::Ignore);
        for (int i = 0; i < found; ++i)
            if (hits[size_t(i)].Collider.Get() == ground) return true;
        return false;
    };
    // The halving below relies on the far end being hidden; without this test an open view would
    // still end up slightly shortened.
    if (!hidden(distance)) return distance;
    // At the look point, over his head, the camera sees him; the ridge passes from under the line to over it once
    // on the way out.
    float seen = 0, lost = distance;
    // Each round halves the gap between a distance that sees him and one that does not. With a
    // wanted 4 and the view lost beyond 2.6, it tries 2, 3, 2.5 and 2.75. Returning seen keeps the
    // result on the visible side of the gap.
    for (int step = 0; step < SightSteps; ++step) {
        const float along = (seen + lost) * 0.5f;
        (hidden(along) ? lost : seen) = along;
    }
    return seen;
}

Engine::Vec3 CameraCollision::KeepAboveWater(Engine::Vec3 camera, Engine::Vec3 lookPoint) const {
    const int water = Engine::Layers::FromName("Water");
    // Well above a swimmer's look point the camera is above the waves too.
    if (!Enabled || water < 0 || camera.y >= lookPoint.y + WaterClearance) return camera;
    // Water volumes are triggers whose origin lies on the surface.
    std::array<Engine::Ref<Engine::Collider>, 4> volumes;
    // The ball's top touches the camera, so it finds water up to twice WaterClearance below it as
    // well as water the camera is already in.
    int count = Engine::Physics::OverlapSphere(camera - Engine::Vec3(0, WaterClearance, 0), WaterClearance, volumes,
                                               Engine::LayerMask{}.With(water), Engine::TriggerInteraction::Collide);
    for (int i = 0; i < count; ++i) {
        const Engine::Collider* volume = volumes[size_t(i)].Get();
        // The query returns solid colliders too, and the origin of one of those says nothing about
        // a water surface.
        if (!volume || !volume->IsTrigger()) continue;
        float surface = volume->GetTransform().Position().y;
        // A swimmer's look point lies on the surface; one deeper under it (a diver) takes the camera under too.
        if (lookPoint.y > surface - WaterClearance) camera.y = std::max(camera.y, surface + WaterClearance);
    }
    return camera;
}

void CameraCollision::SetCollisionConfig(std::string_view modeName) {
    if (config) config->SetCameraMode(modeName);
}

// Switches between the sets this method manages: "Default" over the shoulder, CentredSet
// otherwise, or the named one if the config has it. Any other current set was chosen elsewhere and
// is left as it is.
void CameraCollision::SuitLookPoint(bool overShoulder, std::string_view named) {
    if (!config) return;
    const std::string& current = config->GetCurrentMode();
    if (current != "Default" && current != CentredSet && current != namedSet_) return;
    std::string_view wanted = overShoulder ? std::string_view("Default") : CentredSet;
    if (!named.empty() && config->Params.Contains(named)) wanted = named;
    // Remembering the name lets the next call recognise that set as its own and move on from it;
    // otherwise the check above would hold the camera in it.
    namedSet_ = std::string(named);
    if (wanted != current) SetCollisionConfig(wanted);
}

// Null for an unknown name, which ProcessCollision takes as no obstruction. The component keeps
// ownership of what it returns.
ViewCollision* CameraCollision::GetCollisionAlgorithm(std::string_view algorithm) {
    if (algorithm == "Simple") return simpleCollision_.get();
    if (algorithm == "Spherical") return sphericalCollision_.get();
    if (algorithm == "Volumetric") return volumetricCollision_.get();
    return nullptr;
}

CollisionClass CameraCollision::GetCollisionClass(const Engine::Collider& coll) const {
    return ViewCollision::GetCollisionClass(coll, config ? config->StringOrEmpty("IgnoreCollisionTag") : "",
                                            config ? config->StringOrEmpty("TransparentCollisionTag") : "");
}

// The fallback covers a missing config, not a missing key; with a config, the answer is whatever
// GetFloat gives.
float CameraCollision::Read(std::string_view key, float fallback) const {
    return config ? config->GetFloat(key) : fallback;
}
float CameraCollision::GetClipSpeed() const { return Read("ClipSpeed", 1); }
float CameraCollision::GetReturnSpeed() const { return Read("ReturnSpeed", 1); }
float CameraCollision::GetTargetClipSpeed() const { return Read("TargetClipSpeed", 0.1f); }
float CameraCollision::GetReturnTargetSpeed() const { return Read("ReturnTargetSpeed", 0.1f); }
float CameraCollision::GetRaycastTolerance() const { return Read("RaycastTolerance", 0.5f); }
float CameraCollision::GetHeadOffset() const { return Read("HeadOffset", 1.6f); }

void CameraCollision::ControllCameraNearClipPlanes(float collisionDistance) {
    if (!nearPlaneKnown_) return;
    float wanted =
        collisionDistance < DistanceToSwitchNearClipPlanes ? LowDistanceNearClipPlanes : standartNeapClipPlane_;
    // Exact comparison works because both values are copies of the same two settings, so the
    // camera is written to just when the distance crosses the threshold.
    if (wanted == cameraNearClipPlanes_) return;
    if (viewCamera) viewCamera->NearClip = wanted;
    cameraNearClipPlanes_ = wanted;
}

} // namespace Game::Character::CollisionSystem
