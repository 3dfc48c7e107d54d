#pragma once
// What the third-person, vehicle and fly cameras share: a followed point that trails the target through an
// averaging filter, a dead-zone ellipse and a spring; a boom whose length and look point the camera
// collision eases; and an orbit kept as yaw and elevation turned by a look stick.

#include "game/camera/modes/CameraMode.h"
#include "game/controls/InputFilter.h"

#include <optional>

namespace Game::Character::Modes {

class FollowingCameraMode : public CameraMode {
public:
    static void Describe(Engine::Fields& fields);

    bool LerpFromLastPos = true; ///< activation puts the followed point on the target
    bool dbgRing = false;        ///< developer display of the dead zone
    /// Set while the hero has a gun in hand: the camera then stays at his head pressed to a wall, even with the
    /// view turned down past him, where it would otherwise rise up the wall and show him from above. A camera
    /// that moves up the wall moves the crosshair's line with it, off what the player aims at.
    bool KeepAim = false;

    float RotX() const { return rotX; }
    float RotY() const { return rotY; }
    Engine::Vec3 FollowedPoint() const { return targetPos; }
    float CollisionDistance() const { return collisionDistance; }
    /// Moves the followed point onto the target at once, with nothing of the old place left to glide from; the
    /// view keeps its direction. For a target put somewhere else.
    void PutOnTarget();
    /// Turns the orbit behind the target, looking the way it faces, at the pitch it has.
    void TurnBehindTarget();

protected:
    static constexpr float Degrees = 57.29578f;
    static constexpr float Radians = 0.017453292f;

    /// The steps every activation of these modes shares, with the parameter set of the mode.
    void InitFollow(Config::Config* modeConfig);
    /// The dead-zone ellipse: the followed point is pulled only as far as its edge. False without a dead zone.
    bool PullInsideDeadZone(Engine::Vec3 goal, float dt);
    bool HasDeadZone() const;
    /// The developer ring redrawn as the dead-zone ellipse, 2 m above the followed point.
    void ShowDeadZone(Engine::Vec2 zone);
    /// Asks the collision for the boom of length `distance` and eases the boom and the look point.
    void UpdateCollision(float distance);
    /// The look point, between the offset point and the head by the collision's factor.
    void UpdateDistance();
    /// The offset of the look point from the followed point, over the shoulder the camera is on now.
    Engine::Vec3 LookOffset() const;
    /// Over his right shoulder as a rule; over the left one while something tall and solid stands close at his
    /// right (a van's side, a wall he walks along) and the left is open, so that it does not fill the picture.
    void ChooseShoulder(Engine::Vec3 offset, float dt);
    /// Turns the orbit by the look input from the camera's present direction, stopping at the pitch limits.
    void RotateOrbit(Engine::Vec2 input);
    /// Yaw of the target's facing.
    float TargetYaw() const;
    /// The camera behind the look point along `dir`, as far as the boom is free. With `headRoom` above 0 it also keeps
    /// that far from the target's head (see KeepOffHead). With `keepInSight` it comes in where the ground he stands on
    /// would hide him, and rises up a wall where only a place higher up along `dir` shows him.
    void PlaceCamera(Engine::Vec3 dir, float headRoom = 0, bool keepInSight = false);
    /// A camera closer than `room` to the target's head, moved sideways across the view (not back, where the wall
    /// behind it is) until it is that far, as far as it is free there and the middle of his head stays in the
    /// picture. A wall close behind the camera leaves the boom short and pulls the look point toward his head; with
    /// another at his side, the camera would sit at the back of his head or in it.
    Engine::Vec3 KeepOffHead(Engine::Vec3 camera, Engine::Vec3 forward, float room) const;
    /// The camera for `forward` risen up a wall: over the look point as high as the boom would rise, and back as
    /// far as it would reach, as far as each is free; off his head.
    Engine::Vec3 PlaceSteeper(Engine::Vec3 forward, float headRoom) const;
    /// Whether his head, a shoulder or his middle lies in the picture of a camera at `camera` looking along `forward`,
    /// within that share of its half width and height from its middle.
    bool Shows(Engine::Vec3 camera, Engine::Vec3 forward, float within) const;

    bool rotationInput = false;
    float rotationInputTimeout = 0; ///< seconds since the last look input
    float rotX = 0, rotY = 0;       ///< yaw and elevation, radians
    float collisionDistance = 0;
    /// How far out along the boom the camera was last found free of anything solid; the boom eases out no further,
    /// or it would reach into the wall behind again and be pulled in at once, step after step.
    float freeReach = Engine::Math::Infinity;
    float wantedDistance = 0;         ///< the boom the set asks for, metres
    float lift = 0, liftVelocity = 0; ///< how far the camera has risen up a wall to show him, 0 to 1
    Engine::Vec3 risen{0};            ///< where the camera stands risen up the wall
    float currCollisionTargetDist = 1, collisionTargetDist = 1, collisionTargetVelocity = 0;
    Engine::Vec3 targetPos{0};
    Engine::Vec3 lastTargetPos{0};
    Engine::Vec3 springVelocity{0};
    float shoulder = 1, shoulderVelocity = 0; ///< 1 over the right shoulder, -1 over the left, eased between
    float wantedShoulder = 1;
    float rightOpenFor = 0;            ///< metres (or time at a pace) the right has been open, the camera over the left
    float rightBlockedFor = 0;         ///< and blocked, the camera over the right
    Engine::Vec3 shoulderCheckedAt{0}; ///< where the followed point was at the last shoulder check
    float activateTimeout = 0;         ///< seconds the view stays forced behind the target
    float resetTimeout = 0;
    std::optional<PositionFilter> targetFilter;
    Engine::Ref<Engine::SceneObject> debugRing; ///< the dead zone drawn for developers, while dbgRing is set
};

} // namespace Game::Character::Modes
