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
constexpr float ShoulderOffset = 0.3f;       ///< metres to the side beyond which the look point is over a shoulder
constexpr float ShoulderBlocked = 0.9f;      ///< below this room at the right shoulder the camera crosses over
constexpr float ShoulderPressed = 0.3f;      ///< below this room at the left shoulder the camera is pressed to his head
constexpr float ShoulderStandingPace = 0.5f; ///< metres a second below which he is taken to stand
// How long the right must stay blocked before the camera crosses, and open before it goes back, is counted in
// metres walked, so that a lamp post or a tree passed is not worth a crossing, nor a low car or a gap between
// two parked vans a crossing back, at a walk or a run alike. Slower than a walk, time counts at the given pace.
constexpr float ShoulderCrossAfter = 1.2f;  ///< metres along something at his right before the camera crosses
constexpr float ShoulderCrossPace = 1.5f;   ///< metres a second at the least: standing, he crosses in 0.8 s
constexpr float ShoulderReturnAfter = 8;    ///< metres with the right open before the camera goes back
constexpr float ShoulderReturnPace = 1.5f;  ///< metres a second at the least: standing, back after 5.3 s
constexpr float ShoulderSwapTime = 0.25f;   ///< smoothing time of the crossing
constexpr float HeadBelowHeadPoint = 0.25f; ///< the middle of his head under the head point, which is over his hair
constexpr float HeadRoomAtLeast = 0.35f;    ///< metres from his head nearer than which he may leave the picture
constexpr float LiftTime = 0.15f;           ///< smoothing time of the rise up a wall and back down
constexpr float ShownFrom = 0.1f;           ///< metres before the camera at the least for a part of him to count
constexpr float InPicture = 1.05f;          ///< share of the picture's half width and height that counts as in it
constexpr float WellInPicture = 0.6f;       ///< and short of which, pressed to a wall, a risen camera may show him
constexpr float StaysRisenWithin = 1.3f;    ///< share a camera risen up a wall may have him out to before it comes down
constexpr float ShouldersBelowHead = 0.2f;  ///< metres from the middle of his head down to his shoulders
constexpr float ShoulderHalfWidth = 0.2f;   ///< metres from his middle out to either shoulder
constexpr float PartRadius = 0.12f;         ///< metres round each of those points that is him
constexpr float ShinsUp = 0.2f; ///< share of the way from his feet up to the middle of his head that his shins are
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
    lift = liftVelocity = 0;
}

void FollowingCameraMode::PutOnTarget() {
    if (!Target) return;
    targetPos = lastTargetPos = Target->Position();
    springVelocity = Engine::Vec3(0);
    if (targetFilter) targetFilter->Reset(targetPos);
}

void FollowingCameraMode::TurnBehindTarget() {
    if (!Target || !ViewCamera) return;
    // The camera's own direction too: the look input turns the orbit from where the camera points.
    float yaw = 0, pitch = 0;
    Utils::Math::ToSpherical(CameraTransform().Forward(), yaw, pitch);
    rotX = TargetYaw();
    CameraTransform().SetForward(Utils::Math::ToCartesian(rotX, pitch));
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
            // Standing over the left shoulder with a wall now right at the left one (the view turned round beside
            // it) and the right open, the camera goes back at once: else it stays pressed to his head. On the move,
            // the walked metres above decide, so that a car's corner passed at his left is no reason to cross.
            bool pressed = walked < dt * ShoulderStandingPace && right >= 1 &&
                           collision->ShoulderRoom(h, targetPos + rest - side) < ShoulderPressed;
            if (rightOpenFor >= ShoulderReturnAfter || pressed) wantedShoulder = 1;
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
    wantedDistance = distance;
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
    rotY = Utils::Math::ClampPitch(rotY, config->GetFloat("RotationYMin"), config->GetFloat("RotationYMax"));
}

float FollowingCameraMode::TargetYaw() const {
    Engine::Vec3 forward = Target ? Target->Forward() : EM::Forward;
    return std::atan2(forward.x, forward.z);
}

Engine::Vec3 FollowingCameraMode::KeepOffHead(Engine::Vec3 camera, Engine::Vec3 forward, float room) const {
    const Engine::Vec3 head = GetTargetHeadPos() - EM::Up * HeadBelowHeadPoint;
    const Engine::Vec3 fromHead = camera - head;
    if (EM::LengthSquared(fromHead) >= room * room || !ViewCamera) return camera;
    // Out sideways, away from his head, or over the shoulder the look point is on when right behind it.
    const Engine::Vec3 right = Utils::Math::VectorXZ(CameraTransform().Right());
    const float aside = EM::Dot(fromHead, right);
    const float sideOfHead = std::abs(aside) > 0.01f ? aside : shoulder;
    const Engine::Vec3 way = sideOfHead >= 0 ? right : -right;
    const float ahead = -EM::Dot(fromHead, forward);
    const Engine::Vec3 rest = fromHead - right * aside;
    float wanted = std::sqrt(std::max(room * room - EM::LengthSquared(rest), 0.0f));
    // No further than keeps the middle of his head in the picture, at its side; unless that leaves the camera
    // pressed to his head (right beside it, the boom all but gone), when he had better leave the picture.
    const float edge = std::tan(ViewCamera->FieldOfView * 0.5f * EM::Deg2Rad) * ViewCamera->Aspect();
    const float inPicture = std::max(ahead, 0.0f) * edge;
    if (EM::LengthSquared(rest) + inPicture * inPicture >= HeadRoomAtLeast * HeadRoomAtLeast)
        wanted = std::min(wanted, inPicture);
    const float shift = wanted - std::abs(aside);
    if (shift <= 0 || !collision) return camera;
    const float free = collision->ClearDistance(camera, -way, shift);
    if (free >= shift - 0.01f || EM::LengthSquared(fromHead) >= HeadRoomAtLeast * HeadRoomAtLeast)
        return camera + way * free;
    // Pressed between his head and a wall at the side (the view just turned in a corner): past his head to
    // the open side, where the crossing to that shoulder is taking the look point anyway.
    const float across = wanted + std::abs(aside);
    if (collision->ClearDistance(camera, way, across) >= across - 0.01f) return camera - way * across;
    return camera + way * free;
}

void FollowingCameraMode::PlaceCamera(Engine::Vec3 dir, float headRoom, bool keepInSight) {
    Engine::Transform& camera = CameraTransform();
    camera.SetForward(dir);
    // Pulled in at once where the smoothed boom would reach into a wall. The free reach is also sought out to the
    // length the collision allows, so that the boom eases out again only as far as it is free. The camera's own
    // place is tested as well: a look point inside a bank sees no ground on the line, and the far end may be free
    // where the camera is not.
    if (collision) {
        const Engine::Vec3 forward = camera.Forward();
        freeReach = collision->ClearDistance(cameraTarget, forward, std::max(collisionDistance, targetDistance));
        // Nor may the boom reach out to where the ground he stands on hides him, over a roof's ridge; sought out in
        // the same way, it eases back out only as far as he is in sight.
        if (keepInSight && Target) {
            const Engine::Vec3 feet = Target->Position();
            const Engine::Vec3 shins = EM::Lerp(feet, GetTargetHeadPos() - EM::Up * HeadBelowHeadPoint, ShinsUp);
            freeReach = collision->SightDistance(cameraTarget, forward, freeReach, shins, feet);
        }
        targetDistance = collision->ClearDistance(cameraTarget, forward, std::min(targetDistance, freeReach));
    }
    Engine::Vec3 at = cameraTarget - camera.Forward() * targetDistance;
    if (headRoom > 0) {
        const Engine::Vec3 forward = camera.Forward();
        at = KeepOffHead(at, forward, headRoom);
        // Pressed against a wall with the view turned toward the open side, the camera can be no further back
        // than the wall and he is beside it, out of the picture. The view still points where the player turned
        // it, as it would anywhere else: with his head a hand from the wall no place at the usual pitch shows
        // him, and a view turned down by itself to find him would leave the player looking at the ground at
        // his feet instead of the street ahead. Once the player looks down past him, the camera rises up the
        // wall, as high as the boom would rise, and shows him from above rather than a shoulder filling the edge
        // of the picture from beside his head; it eases there and back. It stays risen a little past where it
        // first showed him, so that a hand that wavers at that pitch does not move it up and down. Only the
        // camera's place depends on the pitch, never the pitch on the place.
        float wanted = 0;
        const Engine::Vec3 head = GetTargetHeadPos() - EM::Up * HeadBelowHeadPoint;
        const bool pressed = keepInSight && !KeepAim && collision &&
                             (EM::LengthSquared(at - head) < headRoom * headRoom || !Shows(at, forward, WellInPicture));
        if (pressed || lift > 0) risen = PlaceSteeper(forward, headRoom);
        if (pressed && Shows(risen, forward, lift > 0.5f ? StaysRisenWithin : InPicture)) wanted = 1;
        lift = EM::SmoothDamp(lift, wanted, liftVelocity, LiftTime, FrameTime());
        if (wanted == 0 && lift < 0.001f) lift = liftVelocity = 0;
        if (lift > 0) at = EM::Lerp(at, risen, EM::Clamp01(lift));
    }
    camera.SetPosition(collision ? collision->KeepAboveWater(at, cameraTarget) : at);
}

Engine::Vec3 FollowingCameraMode::PlaceSteeper(Engine::Vec3 forward, float headRoom) const {
    // Up over the look point as far as the boom would rise and it is free, then back toward the wall as far as
    // that is free: with the wall right behind, the camera stands over him.
    const Engine::Vec3 level = Utils::Math::VectorXZ(forward);
    const float rise = wantedDistance * std::max(-forward.y, 0.0f), reach = wantedDistance * EM::Length(level);
    const float up = collision ? collision->ClearDistance(cameraTarget, -EM::Up, rise) : rise;
    const Engine::Vec3 over = cameraTarget + EM::Up * up;
    const Engine::Vec3 ahead = EM::LengthSquared(level) > Tiny ? EM::Normalize(level) : EM::Forward;
    const float back = collision ? collision->ClearDistance(over, ahead, reach) : reach;
    return KeepOffHead(over - ahead * back, forward, headRoom);
}

bool FollowingCameraMode::Shows(Engine::Vec3 camera, Engine::Vec3 forward, float within) const {
    if (!Target || !ViewCamera) return true;
    const Engine::Vec3 right = EM::Normalize(EM::Cross(EM::Up, forward));
    const Engine::Vec3 up = EM::Cross(forward, right);
    const float high = std::tan(ViewCamera->FieldOfView * 0.5f * EM::Deg2Rad) * within;
    const float wide = high * ViewCamera->Aspect();
    const Engine::Vec3 head = GetTargetHeadPos() - EM::Up * HeadBelowHeadPoint;
    const Engine::Vec3 shoulders = head - EM::Up * ShouldersBelowHead;
    const Engine::Vec3 across = Utils::Math::VectorXZ(right) * ShoulderHalfWidth;
    // His head, either shoulder, or his middle halfway down to his feet.
    for (Engine::Vec3 part : {head, shoulders + across, shoulders - across, (head + Target->Position()) * 0.5f}) {
        const Engine::Vec3 to = part - camera;
        const float ahead = EM::Dot(to, forward);
        if (ahead > ShownFrom && std::abs(EM::Dot(to, right)) - PartRadius < ahead * wide &&
            std::abs(EM::Dot(to, up)) - PartRadius < ahead * high)
            return true;
    }
    return false;
}

} // namespace Game::Character::Modes
