/*
 * Five camera modes, each of which fetches its parameter set from the owner in Init. Apart from
 * the empty mode, they steer the view in PostUpdate and do nothing there until the set and the
 * camera exist. The look-at mode only turns the camera, while the others work out a look point, a
 * direction and a distance, then stand the camera back from the point along that direction. The
 * RPG and RTS modes differ in how they move the followed point and share OrbitAround for the
 * placing. The look point and distance are kept in cameraTarget and targetDistance, from which the
 * orbit mode starts.
 */
#include "game/camera/modes/GenreCameraModes.h"

#include "engine/physics/Physics.h"
#include "game/camera/collision/ViewCollision.h"
#include "game/camera/config/ConfigPresets.h"
#include "game/camera/utils/CameraMath.h"
#include "game/camera/utils/Interpolation.h"
#include "game/controls/GameInput.h"

#include <cmath>

namespace Game::Character::Modes {

namespace EM = Engine::Math;
using Utils::Interpolation;

// Runs during static initialisation. The && chain stops at the first registration that returns
// false, so the modes after it would not be registered.
static const bool genreCameraModesRegistered =
    Engine::Register<EmptyCameraMode>() && Engine::Register<LookAtCameraMode>() &&
    Engine::Register<OrbitCameraMode>() && Engine::Register<RPGCameraMode>() && Engine::Register<RTSCameraMode>();

namespace {
using Game::Character::Utils::Radians;
using Game::Character::Utils::Tiny;
} // namespace

void EmptyCameraMode::Init() {
    CameraMode::Init();
    config = Owner().Get<Config::EmptyConfig>();
}

void LookAtCameraMode::Init() {
    CameraMode::Init();
    if (ViewCamera) CameraTransform().LookAt(cameraTarget);
    config = Owner().Get<Config::LookAtConfig>();
    targetTimeoutMax = 1;
    // Below zero means no turn is under way: PostUpdate then sets only the field of view until
    // Start puts a time of zero or more here.
    targetTimeout = -1;
}

// Takes the camera as it stands, without moving it: the look point becomes whatever the view ray
// hits within 100 units, or the point 100 units ahead when it hits nothing.
void LookAtCameraMode::ApplyCurrentCamera() {
    if (!ViewCamera) return;
    Engine::Transform& camera = CameraTransform();
    Engine::RaycastHit hit;
    cameraTarget =
        Engine::Physics::Raycast(camera.Position(), camera.Forward(), hit, 100, CollisionSystem::CameraCastLayers())
            ? hit.Point
            : camera.Position() + camera.Forward() * 100.0f;
    targetDistance = EM::Distance(camera.Position(), cameraTarget);
}

// Records both ends of a turn for PostUpdate to carry out; `from` serves only to form the new
// direction. A negative time counts as 0, which still gets one PostUpdate step, because only
// values below zero are idle.
void LookAtCameraMode::Start(Engine::Vec3 from, Engine::Vec3 point, float time) {
    oldTarget = cameraTarget;
    oldRot = ViewCamera ? CameraTransform().Rotation() : EM::Identity;
    newTarget = point;
    newRot = EM::LookRotation(point - from);
    targetTimeoutMax = targetTimeout = std::max(time, 0.0f);
}

void LookAtCameraMode::LookAt(Engine::Vec3 point, float time) {
    Start(ViewCamera ? CameraTransform().Position() : cameraTarget, point, time);
}
void LookAtCameraMode::LookAt(Engine::Vec3 from, Engine::Vec3 point, float time) { Start(from, point, time); }
void LookAtCameraMode::LookFrom(Engine::Vec3 from, float time) { Start(from, cameraTarget, time); }

void LookAtCameraMode::RegisterFinishCallback(const Engine::Object& owner, std::function<void()> callback) {
    finishedCallback.Add(owner, std::move(callback));
}

// With a target, each fixed step starts a fresh 0.1 s turn toward a point one unit above it, so a
// look asked for by other callers is replaced at the next step.
void LookAtCameraMode::FixedStepUpdate() {
    if (Target) LookAt(Target->Position() + EM::Up, 0.1f);
}

void LookAtCameraMode::PostUpdate() {
    if (!config || !ViewCamera) return;
    ViewCamera->FieldOfView = config->GetFloat("FOV");
    if (targetTimeout < 0) return;
    float dt = FrameTime();
    targetTimeout -= dt;
    // The share of the turn that has passed: 0.5 s into a 2 s turn, 1.5 s remain and t is 0.25. A
    // turn of no length takes 1 outright, which avoids dividing by zero.
    float t = targetTimeoutMax > Tiny ? 1 - targetTimeout / targetTimeoutMax : 1.0f;
    Engine::Transform& camera = CameraTransform();
    if (config->GetBool("InterpolateTarget")) {
        // Closes a share of the remaining gap, 4% in a 0.02 s frame, and ignores t. The clamp
        // keeps a frame longer than half a second from overshooting.
        cameraTarget = EM::Lerp(cameraTarget, newTarget, EM::Clamp01(2 * dt));
        camera.LookAt(cameraTarget);
    } else {
        camera.SetRotation(
            EM::Slerp(camera.Rotation(), EM::Slerp(oldRot, newRot, Interpolation::LerpS(0.0f, 1.0f, t)), dt));
    }
    // Reached once per turn, since the next frame leaves at the check above. Being last, it lets a
    // callback start another turn without this frame overwriting it.
    if (targetTimeout < 0) finishedCallback();
}

void OrbitCameraMode::Init() {
    CameraMode::Init();
    config = Owner().Get<Config::OrbitConfig>();
    centre = cameraTarget;
    // Starts from the distance already in use, but at least 1, and from the camera's present
    // direction, so that taking over does not swing the view.
    distance = wantedDistance = std::max(targetDistance, 1.0f);
    if (ViewCamera) Utils::Math::ToSpherical(CameraTransform().Forward(), rotX, rotY);
}

void OrbitCameraMode::PostUpdate() {
    if (!config || !ViewCamera || !InputManager) return;
    ViewCamera->FieldOfView = config->GetFloat("FOV");
    Engine::Transform& camera = CameraTransform();
    if (!config->GetBool("DisablePan")) {
        Engine::Vec2 pan = InputManager->GetInput<Engine::Vec2>(InputType::Pan, Engine::Vec2(0)) +
                           InputManager->GetInput<Engine::Vec2>(InputType::Move, Engine::Vec2(0));
        centre += (camera.Right() * pan.x + Utils::Math::VectorXZ(camera.Forward()) * pan.y) *
                  config->GetFloat("PanSpeed") * FrameTime() * 10.0f;
        if (config->GetBool("DragLimits")) {
            Engine::Vec2 x = config->GetVector2("DragLimitX"), y = config->GetVector2("DragLimitY"),
                         z = config->GetVector2("DragLimitZ");
            // Applied every frame that panning is enabled, with or without input, so a centre
            // picked by Reset below is also brought within the limits on the next frame.
            centre = {EM::Clamp(centre.x, x.x, x.y), EM::Clamp(centre.y, y.x, y.y), EM::Clamp(centre.z, z.x, z.y)};
        }
    }
    // Reset takes a new centre where the pointer points.
    if (InputManager->GetInput<bool>(InputType::Reset, false)) {
        Engine::Ray ray = ViewCamera->ScreenPointToRay(GameInput::MousePosition());
        Engine::RaycastHit hit;
        if (Engine::Physics::Raycast(ray.Origin, ray.Direction, hit, Engine::Physics::NoLimit,
                                     CollisionSystem::CameraCastLayers()))
            centre = hit.Point;
    }
    if (!config->GetBool("DisableZoom"))
        wantedDistance = std::max(0.5f, wantedDistance - InputManager->GetInput<float>(InputType::Zoom, 0.0f) *
                                                             config->GetFloat("ZoomSpeed"));
    if (!config->GetBool("DisableRotation") && InputManager->GetInput(InputType::Rotate).Valid) {
        Engine::Vec2 look = InputManager->GetInput<Engine::Vec2>(InputType::Rotate, Engine::Vec2(0));
        rotX += look.x * config->GetFloat("RotationSpeedX");
        // The set gives degrees with positive meaning the camera is above the centre, while rotY
        // is the elevation of the view, negative looking down. Hence the limits are negated and
        // swapped: a minimum of -10 and a maximum of 80 allow -80 to 10 degrees.
        rotY = EM::Clamp(rotY + look.y * config->GetFloat("RotationSpeedY"),
                         -config->GetFloat("RotationYMax") * Radians, -config->GetFloat("RotationYMin") * Radians);
    }
    // The distance closes its gap by frame time and arrives at once in a frame of 0.1 s or more.
    // TargetInterpolation below is instead a share per update, not scaled by time.
    distance = EM::Lerp(distance, wantedDistance, EM::Clamp01(FrameTime() * 10));
    cameraTarget = EM::Lerp(cameraTarget, centre, config->GetFloat("TargetInterpolation"));
    // The direction has to be set before the position, which is worked out from camera.Forward().
    camera.SetForward(Utils::Math::ToCartesian(rotX, rotY));
    camera.SetPosition(cameraTarget - camera.Forward() * distance);
    targetDistance = distance;
}

void RPGCameraMode::Init() {
    CameraMode::Init();
    config = Owner().Get<Config::RPGConfig>();
    if (Target) targetPos = Target->Position();
    transitMode.clear();
    if (config) {
        angleX = config->GetFloat("DefaultAngleX");
        distance = config->GetFloat("Distance");
        // Removed before being added, so that a second Init without a deactivation between does
        // not subscribe twice and run each transition step twice.
        config->TransitionStartCallback.Remove(this, &RPGCameraMode::OnTransitStartMode);
        config->TransitCallback.Remove(this, &RPGCameraMode::OnTransitMode);
        config->TransitionStartCallback.Add(this, &RPGCameraMode::OnTransitStartMode);
        config->TransitCallback.Add(this, &RPGCameraMode::OnTransitMode);
    }
    zoomLast.reset();
}

void RPGCameraMode::OnDeactivate() {
    if (!config) return;
    config->TransitionStartCallback.Remove(this, &RPGCameraMode::OnTransitStartMode);
    config->TransitCallback.Remove(this, &RPGCameraMode::OnTransitMode);
}

// Freezes the starting values, because OnTransitMode overwrites distance and angleX at each step
// and must blend from fixed ends.
void RPGCameraMode::OnTransitStartMode(const std::string&, const std::string& newMode) {
    transitFromDistance = distance;
    transitFromAngleX = angleX;
    transitMode = newMode;
}

void RPGCameraMode::OnTransitMode(const std::string& newMode, float t) {
    // Steps of a transition other than the one last started are ignored, as the frozen starting
    // values do not belong to it.
    if (!config || newMode != transitMode) return;
    distance = Interpolation::Lerp(transitFromDistance, config->GetFloat(newMode, "Distance"), t);
    angleX = Interpolation::Lerp(transitFromAngleX, config->GetFloat(newMode, "DefaultAngleX"), t);
    // The set's blend reports only the steps between its ends; the last one lands here.
    if (t >= 1) transitMode.clear();
}

// The dead zone here is a circle on the ground whose radius is the larger of the two zone values.
// Inside it the point stays put, even if the goal changes height.
void RPGCameraMode::Follow(Engine::Vec3 goal, float dt) {
    Engine::Vec2 zone = config->GetVector2("DeadZone");
    Engine::Vec3 d = goal - targetPos;
    float flat = std::sqrt(d.x * d.x + d.z * d.z);
    float reach = std::max(zone.x, zone.y);
    if (flat <= reach && reach > 0) return;
    // Aims just far enough to leave the goal on the circle's edge: with a reach of 2 and a goal 5
    // away, the factor is 0.6 and the point heads 3 units along. The division is sound because
    // flat exceeds a positive reach here. Without a zone it eases straight to the goal.
    Engine::Vec3 wanted = reach > 0 ? targetPos + d * ((flat - reach) / flat) : goal;
    targetPos = EM::SmoothDamp(targetPos, wanted, springVelocity, config->GetFloat("Spring"), dt);
}

void RPGCameraMode::FixedStepUpdate() {
    if (config && Target) Follow(Target->Position(), FrameTime());
}

// Needs config, ViewCamera and InputManager to be set; both callers check them first. Angles stay
// in degrees until the direction is built.
void RPGCameraMode::OrbitAround(Engine::Vec3 centre) {
    if (config->GetBool("EnableRotation") && InputManager->GetInput(InputType::Rotate).Valid)
        angleX += InputManager->GetInput<Engine::Vec2>(InputType::Rotate, Engine::Vec2(0)).x *
                  config->GetFloat("RotationSpeed") * 10.0f;
    if (config->GetBool("EnableZoom"))
        distance = EM::Clamp(distance - InputManager->GetInput<float>(InputType::Zoom, 0.0f) *
                                            config->GetFloat("ZoomSpeed") * 10.0f,
                             config->GetFloat("DistanceMin"), config->GetFloat("DistanceMax"));
    // Zoomed in, the view flattens toward the near angle.
    float zoom =
        Utils::Math::NormalizeValueInRange(distance, config->GetFloat("DistanceMin"), config->GetFloat("DistanceMax"));
    float pitch = Interpolation::Lerp(config->GetFloat("AngleZoomMin"), config->GetFloat("AngleY"), zoom);
    Engine::Transform& camera = CameraTransform();
    // The offset is added along the world axes, so it does not turn with the view.
    cameraTarget = centre + config->GetVector3("TargetOffset");
    // The pitch is negated so that a positive angle looks down and puts the camera above the look
    // point.
    camera.SetForward(Utils::Math::ToCartesian(angleX * Radians, -pitch * Radians));
    camera.SetPosition(cameraTarget - camera.Forward() * distance);
    // Distance does not change the scale of an orthographic picture, so zoom has to set its size
    // as well.
    if (ViewCamera->Orthographic)
        ViewCamera->OrthographicSize =
            Interpolation::Lerp(config->GetFloat("OrthoMin"), config->GetFloat("OrthoMax"), zoom);
    targetDistance = distance;
}

void RPGCameraMode::PostUpdate() {
    if (!config || !ViewCamera || !InputManager) return;
    // Lands a finished transition on its exact end values before the camera is placed. The name is
    // passed by reference to transitMode itself, so OnTransitMode may clear it only after its last
    // use of the name.
    if (!transitMode.empty() && config->GetTransitionTime(transitMode) >= 1) OnTransitMode(transitMode, 1);
    ViewCamera->FieldOfView = config->GetFloat("FOV");
    OrbitAround(targetPos);
}

void RTSCameraMode::Init() {
    CameraMode::Init();
    config = Owner().Get<Config::RTSConfig>();
    if (Target) targetPos = Target->Position();
    if (config) {
        angleX = config->GetFloat("DefaultAngleX");
        distance = config->GetFloat("Distance");
    }
}

void RTSCameraMode::PostUpdate() {
    if (!config || !ViewCamera || !InputManager) return;
    ViewCamera->FieldOfView = config->GetFloat("FOV");
    Engine::Vec2 move{0};
    if (config->GetBool("KeyMove")) move += InputManager->GetInput<Engine::Vec2>(InputType::Move, Engine::Vec2(0));
    if (config->GetBool("DraggingMove"))
        move +=
            InputManager->GetInput<Engine::Vec2>(InputType::Pan, Engine::Vec2(0)) * config->GetFloat("DragMomentum");
    // Cleared after both sources are summed, so that a disabled axis blocks keys and dragging
    // alike.
    if (config->GetBool("DisableHorizontal")) move.x = 0;
    if (config->GetBool("DisableVertical")) move.y = 0;
    Engine::Transform& camera = CameraTransform();
    targetPos += (Utils::Math::VectorXZ(camera.Right()) * move.x + Utils::Math::VectorXZ(camera.Forward()) * move.y) *
                 config->GetFloat("MoveSpeed") * FrameTime() * 10.0f;
    // The y of these map values is the world's z. A centre of (10, 20) and a size of (100, 60)
    // keep x within -40 to 60 and z within -10 to 50.
    Engine::Vec2 mapCentre = config->GetVector2("MapCenter"), half = config->GetVector2("MapSize") * 0.5f;
    targetPos.x = EM::Clamp(targetPos.x, mapCentre.x - half.x, mapCentre.x + half.x);
    targetPos.z = EM::Clamp(targetPos.z, mapCentre.y - half.y, mapCentre.y + half.y);
    if (config->GetBool("FollowTargetY") && Target) targetPos.y = Target->Position().y;
    // The ground offset goes only into the argument; added to targetPos it would pile up frame
    // after frame.
    OrbitAround(targetPos + Engine::Vec3{0, config->GetFloat("GroundOffset"), 0});
}

} // namespace Game::Character::Modes
