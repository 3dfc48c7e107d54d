#include "game/camera/modes/FollowingCameraMode.h"

#include "game/camera/utils/CameraMath.h"
#include "game/camera/utils/DebugDraw.h"
#include "game/camera/utils/Interpolation.h"
#include "game/camera/utils/RingPrimitive.h"

#include <algorithm>
#include <cmath>

namespace Game::Character::Modes {

namespace EM = Engine::Math;
using Utils::Interpolation;

namespace {
using Game::Character::Utils::Tiny;
constexpr int FilterSamples = 10;
constexpr int RingSegments = 50;
constexpr float RingThickness = 0.1f;
constexpr float ShoulderOffset = 0.3f;  ///< metres to the side beyond which the look point is over a shoulder
constexpr float ShoulderBlocked = 0.9f; ///< below this room at the right shoulder the camera crosses over
// How long the right must stay blocked before the camera crosses, and open before it goes back, is counted in
// metres walked, so that a lamp post or a tree passed is not worth a crossing, nor a low car or a gap between
// two parked vans a crossing back, at a walk or a run alike. Slower than a walk, time counts at the given pace.
constexpr float ShoulderCrossAfter = 1.2f; ///< metres along something at his right before the camera crosses
constexpr float ShoulderCrossPace = 1.5f;  ///< metres a second at the least: standing, he crosses in 0.8 s
constexpr float ShoulderReturnAfter = 8;   ///< metres with the right open before the camera goes back
constexpr float ShoulderReturnPace = 1.5f; ///< metres a second at the least: standing, back after 5.3 s
constexpr float ShoulderSwapTime = 0.25f;  ///< smoothing time of the crossing
} // namespace

void FollowingCameraMode::Describe(Engine::Fields& fields) {
    CameraMode::Describe(fields);
    fields.Add("LerpFromLastPos", &FollowingCameraMode::LerpFromLastPos).Add("dbgRing", &FollowingCameraMode::dbgRing);
}

void FollowingCameraMode::InitFollow(Config::Config* modeConfig) {
    CameraMode::Init();
    if (Target && LerpFromLastPos) targetPos = Target->Position();
    if (ViewCamera) CameraTransform().LookAt(cameraTarget);
    config = modeConfig;
    lastTargetPos = Target ? Target->Position() : targetPos;
    targetFilter.emplace(FilterSamples, 1.0f);
    targetFilter->Reset(lastTargetPos);
    if (dbgRing) {
        if (debugRing)
            Utils::RingPrimitive::Generate(*debugRing, 3, 3, RingThickness, RingSegments);
        else
            debugRing = &Utils::RingPrimitive::Create(3, 3, RingThickness, RingSegments, Engine::Color(1, 0, 0));
    }
    if (debugRing) debugRing->SetActive(dbgRing);
    Utils::DebugDraw::Enabled = true;
    resetTimeout = 0;
    shoulder = wantedShoulder = 1;
    shoulderVelocity = rightOpenFor = rightBlockedFor = 0;
    shoulderCheckedAt = targetPos;
    freeReach = EM::Infinity;
}

void FollowingCameraMode::PutOnTarget() {
    if (!Target) return;
    targetPos = lastTargetPos = Target->Position();
    springVelocity = Engine::Vec3(0);
    if (targetFilter) targetFilter->Reset(targetPos);
}

void FollowingCameraMode::ShowDeadZone(Engine::Vec2 zone) {
    if (!dbgRing || !debugRing) return;
    Utils::RingPrimitive::Generate(*debugRing, zone.x, zone.y, RingThickness, RingSegments);
    Engine::Vec3 flat = Utils::Math::VectorXZ(CameraTransform().Forward());
    if (EM::LengthSquared(flat) <= Tiny) flat = EM::Forward;
    Engine::Transform& ring = debugRing->GetTransform();
    ring.SetPosition(targetPos + EM::Up * 2.0f);
    // Turned over as made, so that the band faces up.
    ring.SetRotation(EM::LookRotation(flat) * EM::AngleAxis(180, EM::Right));
}

bool FollowingCameraMode::HasDeadZone() const {
    Engine::Vec2 zone = config->GetVector2("DeadZone");
    return zone.x * zone.x + zone.y * zone.y > Tiny;
}

bool FollowingCameraMode::PullInsideDeadZone(Engine::Vec3 goal, float dt) {
    if (!HasDeadZone()) return false;
    Engine::Vec2 zone = config->GetVector2("DeadZone");
    ShowDeadZone(zone);
    Engine::Vec3 d = goal - targetPos;
    float m = EM::Length(d);
    if (m <= zone.x && m <= zone.y) return true;
    Engine::Vec3 n = d / m;
    Engine::Vec3 local = EM::Inverse(CameraTransform().Rotation()) * n;
    float a = std::atan2(local.x, local.z);
    float r = EM::Length(Engine::Vec3{std::sin(a) * zone.x, 0, std::cos(a) * zone.y});
    if (m > r)
        targetPos = EM::SmoothDamp(targetPos, targetPos + n * (m - r), springVelocity, config->GetFloat("Spring"), dt);
    return true;
}

Engine::Vec3 FollowingCameraMode::LookOffset() const {
    Engine::Vec3 offset = GetOffsetPos();
    if (shoulder == 1 || !config || !ViewCamera || !config->IsVector3("TargetOffset")) return offset;
    Engine::Vec3 right = Utils::Math::VectorXZ(CameraTransform().Right());
    return offset + right * (config->GetVector3("TargetOffset").x * (shoulder - 1));
}

void FollowingCameraMode::ChooseShoulder(Engine::Vec3 offset, float dt) {
    if (std::abs(offset.x) <= ShoulderOffset) {
        wantedShoulder = 1;
    } else {
        // The room at either shoulder, measured from the head.
        Engine::Vec3 h = GetTargetHeadPos();
        Engine::Vec3 side = Utils::Math::VectorXZ(CameraTransform().Right()) * offset.x;
        Engine::Vec3 rest = GetOffsetPos() - side;
        float right = collision->ShoulderRoom(h, targetPos + rest + side);
        const Engine::Vec3 step = targetPos - shoulderCheckedAt;
        const float walked = std::sqrt(step.x * step.x + step.z * step.z);
        if (wantedShoulder > 0) {
            bool blocked = right < ShoulderBlocked && collision->ShoulderRoom(h, targetPos + rest - side) >= 1;
            rightBlockedFor = blocked ? rightBlockedFor + std::max(walked, dt * ShoulderCrossPace) : 0;
            if (rightBlockedFor >= ShoulderCrossAfter) wantedShoulder = -1;
        } else {
            rightOpenFor = right >= 1 ? rightOpenFor + std::max(walked, dt * ShoulderReturnPace) : 0;
            if (rightOpenFor >= ShoulderReturnAfter) wantedShoulder = 1;
        }
    }
    shoulderCheckedAt = targetPos;
    if (wantedShoulder > 0) rightOpenFor = 0;
    if (wantedShoulder < 0) rightBlockedFor = 0;
    shoulder = EM::SmoothDamp(shoulder, wantedShoulder, shoulderVelocity, ShoulderSwapTime, dt);
    if (std::abs(shoulder - wantedShoulder) < 0.001f) {
        shoulder = wantedShoulder;
        shoulderVelocity = 0;
    }
}

void FollowingCameraMode::UpdateCollision(float distance) {
    Engine::Vec3 h = GetTargetHeadPos();
    if (!collision || !ViewCamera) {
        collisionTargetDist = 1;
        collisionDistance = distance;
        targetDistance = distance;
        currCollisionTargetDist = 1;
        return;
    }
    const Engine::Vec3 offset =
        config->IsVector3("TargetOffset") ? config->GetVector3("TargetOffset") : Engine::Vec3(0);
    collision->SuitLookPoint(std::abs(offset.x) > ShoulderOffset, config->GetString("CollisionSet").value_or(""));
    ChooseShoulder(offset, FrameTime());
    Engine::Vec3 c = targetPos + LookOffset();
    collision->ProcessCollision(c, h, CameraTransform().Forward(), distance, collisionTargetDist, collisionDistance);
    if (distance > 0 && collisionTargetDist > collisionDistance / distance)
        collisionTargetDist = collisionDistance / distance;
    const float reach = std::min(collisionDistance, freeReach);
    float s = targetDistance > reach ? collision->GetClipSpeed() : collision->GetReturnSpeed();
    targetDistance = Interpolation::Lerp(targetDistance, reach, s);
    float smooth = currCollisionTargetDist > collisionTargetDist ? collision->GetTargetClipSpeed()
                                                                 : collision->GetReturnTargetSpeed();
    currCollisionTargetDist =
        EM::SmoothDamp(currCollisionTargetDist, collisionTargetDist, collisionTargetVelocity, smooth, FrameTime());
}

void FollowingCameraMode::UpdateDistance() {
    Engine::Vec3 c = targetPos + LookOffset();
    Engine::Vec3 h = GetTargetHeadPos();
    cameraTarget = c + (h - c) * EM::Clamp01(1 - currCollisionTargetDist);
}

void FollowingCameraMode::RotateOrbit(Engine::Vec2 input) {
    Utils::Math::ToSpherical(CameraTransform().Forward(), rotX, rotY);
    rotY += config->GetFloat("RotationSpeedY") * input.y;
    rotX += config->GetFloat("RotationSpeedX") * input.x;
    float p = -rotY * Degrees;
    float low = config->GetFloat("RotationYMin"), high = config->GetFloat("RotationYMax");
    // The lower limit is tested first, so crossed limits settle on it.
    if (p < low)
        rotY = -low * Radians;
    else if (p > high)
        rotY = -high * Radians;
}

float FollowingCameraMode::TargetYaw() const {
    Engine::Vec3 forward = Target ? Target->Forward() : EM::Forward;
    return std::atan2(forward.x, forward.z);
}

void FollowingCameraMode::PlaceCamera(Engine::Vec3 dir) {
    Engine::Transform& camera = CameraTransform();
    camera.SetForward(dir);
    // Pulled in at once where the smoothed boom would reach into a wall. The free reach is also sought out to the
    // length the collision allows, so that the boom eases out again only as far as it is free. The camera's own
    // place is tested as well: a look point inside a bank sees no ground on the line, and the far end may be free
    // where the camera is not.
    if (collision) {
        const Engine::Vec3 forward = camera.Forward();
        freeReach = collision->ClearDistance(cameraTarget, forward, std::max(collisionDistance, targetDistance));
        targetDistance = collision->ClearDistance(cameraTarget, forward, std::min(targetDistance, freeReach));
    }
    Engine::Vec3 at = cameraTarget - camera.Forward() * targetDistance;
    camera.SetPosition(collision ? collision->KeepAboveWater(at, cameraTarget) : at);
}

} // namespace Game::Character::Modes
