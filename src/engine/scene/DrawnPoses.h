#pragma once
// Where moving bodies are drawn. Physics moves bodies a fixed step at a time, while a frame's time falls
// anywhere between two steps: a slow device's frames hold one step, then two. Drawn at their stepped poses,
// bodies would move unevenly across the screen, and the world round a followed body would step. So they are
// drawn at the point between the last two steps that the frame's time has reached, a step behind the
// simulation.
//
// Physics keeps both poses of each body it moved and hands them over through a PoseKeeper. Drawing holds a
// Showing while it draws: it stands those bodies, and all they carry, at their drawn poses, moves the
// follower (the view) as its owner asks, and afterwards puts everything back as if it had never moved. What is placed
// from where a body is seen (trails, cloth pins, sparks) asks ShiftOf. Game logic, physics and triggers always see the
// true poses. A body placed by code since the last step is drawn where it was placed. Main thread only.

#include "engine/core/Math.h"

#include <optional>

namespace Engine {

class Transform;

/// A rigid move from where something truly is to where it is drawn.
struct PoseShift {
    Quat Turn{1, 0, 0, 0};
    Vec3 Move{0};
    Vec3 Point(Vec3 world) const { return Turn * world + Move; }
    Vec3 Direction(Vec3 world) const { return Turn * world; }
};

/// Keeps the pose before and after the last step of each body that it moves (physics).
class PoseKeeper {
public:
    virtual ~PoseKeeper() = default;
    /// Stands each moved body at its drawn pose, `blend` of the way from before the last step to after it.
    virtual void Show(float blend) = 0;
    /// Puts each body that Show moved back at its true pose.
    virtual void Hide() = 0;
    /// The shift of the nearest moved body that carries the transform (or is it), if there is one.
    virtual std::optional<PoseShift> ShiftOf(const Transform& t, float blend) const = 0;
};

namespace DrawnPoses {

/// The keeper of the run, or null; the keeper sets itself and clears itself when it goes.
void SetKeeper(PoseKeeper* keeper);
PoseKeeper* Keeper();

/// How far the frame's time has gone from the last fixed step toward the next, 0 to 1.
float Blend();

/// From the transform's true pose to the one it is drawn at this frame: none for what no moved body carries,
/// and none while a Showing lives (everything then stands where it is drawn).
PoseShift ShiftOf(const Transform& t);

/// The follower (the view) is drawn moved by `move` this frame: its owner works out how far, from the way it
/// follows. Null for none.
void SetFollower(Transform* follower, Vec3 move);

/// While one lives, moving bodies and the follower stand at their drawn poses. One made while another lives
/// does nothing.
class Showing {
public:
    Showing();
    ~Showing();
    Showing(const Showing&) = delete;
    Showing& operator=(const Showing&) = delete;
    static bool Active();

private:
    bool shows_ = false;
};

} // namespace DrawnPoses

} // namespace Engine
