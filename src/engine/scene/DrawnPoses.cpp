/*
 * Stands moving bodies and the follower at their drawn poses for the life of a Showing, then puts
 * them back. The physics side registers a PoseKeeper and the view's owner sets the follower's
 * move; the Showing constructor applies both and its destructor undoes them. All of it shares one
 * per-run State, whose Showing flag makes nested Showings do nothing and turns ShiftOf off
 * meanwhile.
 */
#include "engine/scene/DrawnPoses.h"

#include "engine/core/RunState.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace Engine::DrawnPoses {

namespace {
struct State {
    PoseKeeper* Keeper = nullptr; ///< cleared by the keeper itself when its run ends
    bool Showing = false;
    Ref<Transform> Follower;
    Vec3 FollowerMove{0};
    // The follower's true place while it is shown, and its version once moved, to see whether drawing moved it.
    Vec3 FollowerLocal{0};
    uint64_t FollowerVersion = 0;
    bool FollowerMoved = false;
};
RunStatic<State>& TheState() {
    static RunStatic<State> state;
    return state;
}
} // namespace

void SetKeeper(PoseKeeper* keeper) { TheState()->Keeper = keeper; }
PoseKeeper* Keeper() { return TheState()->Keeper; }

float Blend() {
    if (!World::Exists()) return 1;
    // The leftover time as a share of a step: a quarter of a step left over gives 0.25. The clamp
    // holds the blend at 1 when more than a whole step is waiting.
    return float(std::clamp(World::Current().Clock().FixedAccumulator / double(Time::FixedStep), 0.0, 1.0));
}

PoseShift ShiftOf(const Transform& t) {
    State& state = *TheState();
    // While showing, transforms already stand at their drawn poses, so a shift would count twice.
    if (state.Showing || !state.Keeper) return {};
    return state.Keeper->ShiftOf(t, Blend()).value_or(PoseShift{});
}

void SetFollower(Transform* follower, Vec3 move) {
    TheState()->Follower = follower;
    TheState()->FollowerMove = move;
}

Showing::Showing() {
    State& state = *TheState();
    if (state.Showing || !state.Keeper) return;
    // Bodies move first, so a follower carried by one adds its own move to the drawn place. The
    // destructor undoes this in reverse: follower, then bodies.
    state.Keeper->Show(Blend());
    Transform* follower = state.Follower.Get();
    state.FollowerMoved = follower && state.FollowerMove != Vec3(0);
    if (state.FollowerMoved) {
        state.FollowerLocal = follower->LocalPosition();
        follower->SetPosition(follower->Position() + state.FollowerMove);
        // Read after SetPosition, so that a later difference means someone else moved the
        // follower.
        state.FollowerVersion = follower->Version();
    }
    state.Showing = shows_ = true;
}

Showing::~Showing() {
    if (!shows_) return;
    State& state = *TheState();
    state.Showing = false;
    // Looked up again, since the follower may have been destroyed while drawing.
    Transform* follower = state.Follower.Get();
    // Put back unless drawing placed it anew.
    if (state.FollowerMoved && follower && follower->Version() == state.FollowerVersion)
        follower->SetLocalPosition(state.FollowerLocal);
    state.FollowerMoved = false;
    if (state.Keeper) state.Keeper->Hide();
}

bool Showing::Active() { return TheState()->Showing; }

} // namespace Engine::DrawnPoses
