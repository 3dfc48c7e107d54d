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
    Ref<Transform> Target;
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
    return float(std::clamp(World::Current().Clock().FixedAccumulator / double(Time::FixedStep), 0.0, 1.0));
}

PoseShift ShiftOf(const Transform& t) {
    State& state = *TheState();
    if (state.Showing || !state.Keeper) return {};
    return state.Keeper->ShiftOf(t, Blend()).value_or(PoseShift{});
}

void SetFollower(Transform* follower, const Transform* target) {
    TheState()->Follower = follower;
    TheState()->Target = const_cast<Transform*>(target); // only read
}

Showing::Showing() {
    State& state = *TheState();
    if (state.Showing || !state.Keeper) return;
    float blend = Blend();
    Transform* follower = state.Follower.Get();
    const Transform* target = state.Target.Get();
    // A follower carried by a moving body is moved with it by the keeper.
    state.FollowerMoved = false;
    Vec3 move{0};
    if (follower && target && !state.Keeper->ShiftOf(*follower, blend)) {
        if (auto shift = state.Keeper->ShiftOf(*target, blend)) {
            Vec3 at = target->Position();
            move = shift->Point(at) - at;
            state.FollowerMoved = true;
        }
    }
    state.Keeper->Show(blend);
    if (state.FollowerMoved) {
        state.FollowerLocal = follower->LocalPosition();
        follower->SetPosition(follower->Position() + move);
        state.FollowerVersion = follower->Version();
    }
    state.Showing = shows_ = true;
}

Showing::~Showing() {
    if (!shows_) return;
    State& state = *TheState();
    state.Showing = false;
    Transform* follower = state.Follower.Get();
    // Put back unless drawing placed it anew.
    if (state.FollowerMoved && follower && follower->Version() == state.FollowerVersion)
        follower->SetLocalPosition(state.FollowerLocal);
    state.FollowerMoved = false;
    if (state.Keeper) state.Keeper->Hide();
}

bool Showing::Active() { return TheState()->Showing; }

} // namespace Engine::DrawnPoses
