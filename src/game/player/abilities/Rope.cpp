/*
 * Animates a line renderer through a small state machine. A throw sets the aim and moves the
 * object to the hand, and Begin builds the coil and starts the clock. From then on each late
 * update re-aims the object, works out the current phase from startTime and redraws the line.
 * Increasing leads to straightening, then to decreasing for a hit or dragDecreasing for a miss. An
 * attached rope stays until Decrease, Disable or a new throw.
 */
#include "game/player/abilities/Rope.h"

#include "engine/render/LineRenderer.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace Game::Character::RopeNamespace {

static const bool ropeRegistered = Engine::Register<Rope>();

namespace {
/// The share of a phase of `length` seconds that has passed; a phase of no length is over at once.
float Phase(double elapsed, float length) { return length > 0 ? Engine::Math::Clamp01(float(elapsed / length)) : 1.0f; }
} // namespace

void Rope::Describe(Engine::Fields& fields) {
    fields.Add("HookPlaceholder", &Rope::HookPlaceholder)
        .Add("increasingTime", &Rope::increasingTime)
        .Add("straighteningTime", &Rope::straighteningTime)
        .Add("dragDecreasingTime", &Rope::dragDecreasingTime);
}

void Rope::OnStart() {
    lr = Get<Engine::LineRenderer>();
    // A throw may come before this runs, and its line must then stay visible.
    if (lr && state == State::disabled) lr->SetEnabled(false);
}

bool Rope::RopeEnabled() const { return lr && lr->Enabled(); }

Engine::Vec3 Rope::target() const { return movingTarget ? movingTarget->Position() + offset : staticTarget; }

void Rope::FollowHook() {
    Engine::Transform& self = GetTransform();
    if (HookPlaceholder) self.SetPosition(HookPlaceholder->Position());
    Engine::Vec3 to = target() - self.Position();
    // A target at the hand itself gives no direction to look along, so the old rotation stays.
    if (Engine::Math::Length(to) > 1e-4f) self.SetRotation(Engine::Math::LookRotation(to));
}

void Rope::Begin(float incTime, float strTime) {
    increasingTime = incTime;
    straighteningTime = strTime;
    // The length is measured from the object's own position, so a caller must set the aim and move
    // the object to the hand first.
    maker.CreateCurve(Engine::Math::Distance(GetTransform().Position(), target()));
    startTime = Engine::Time::Now();
    progress = 0;
    state = State::increasing;
    ShowPoints(maker.Points());
    if (!lr) lr = Get<Engine::LineRenderer>();
    if (lr) lr->SetEnabled(true);
}

void Rope::ShootTarget(Engine::Vec3 at, float incTime, float strTime, bool) {
    movingTarget = nullptr;
    staticTarget = at;
    FollowHook();
    if (Engine::Math::Distance(GetTransform().Position(), at) <= MinTargetDistance) return;
    failShoot = false;
    Begin(incTime, strTime);
}

void Rope::ShootMovingTarget(Engine::Transform& at, Engine::Vec3 targetOffset, float incTime, float strTime, bool) {
    movingTarget = &at;
    offset = targetOffset;
    FollowHook();
    failShoot = false;
    Begin(incTime, strTime);
}

void Rope::ShootFail(Engine::Vec3 direction, float maxDistance, float incTime, float strTime, bool) {
    failShoot = true;
    if (HookPlaceholder) GetTransform().SetPosition(HookPlaceholder->Position());
    GetTransform().SetRotation(Engine::Math::LookRotation(direction));
    // The aim travels with the hand.
    movingTarget = &GetTransform();
    offset = direction * maxDistance;
    Begin(incTime, strTime);
}

void Rope::Disable() {
    state = State::disabled;
    if (!lr) lr = Get<Engine::LineRenderer>();
    if (lr) lr->SetEnabled(false);
}

void Rope::Decrease() {
    startTime = Engine::Time::Now();
    state = State::dragDecreasing;
}

// Only the share `progress` of the rope is drawn, from the hand on, so that it reaches out as it flies.
void Rope::ShowPoints(const std::vector<Engine::Vec3>& points) {
    if (!lr) return;
    // Written in place, so that a rope in the air reuses the line's storage from frame to frame.
    std::vector<Engine::Vec3>& shown = lr->Positions;
    shown.clear();
    if (points.size() >= 2) {
        // Five points at progress 0.625 give a reach of 2.5: points 0 to 2 are copied whole and a
        // last one is set halfway between points 2 and 3. At progress 1 the reach is the last
        // index and no in-between point is added.
        const float reach = Engine::Math::Clamp01(progress) * float(points.size() - 1);
        const size_t whole = size_t(std::floor(reach));
        shown.assign(points.begin(), points.begin() + std::ptrdiff_t(whole) + 1);
        if (whole + 1 < points.size())
            shown.push_back(Engine::Math::Lerp(points[whole], points[whole + 1], reach - float(whole)));
    }
    lr->WorldSpace = false;
}

void Rope::ShowLine(Engine::Vec3 end) {
    straight[1] = end;
    ShowPoints(straight);
}

void Rope::OnLateUpdate() {
    if (state == State::disabled) return;
    FollowHook();
    const double now = Engine::Time::Now();
    // Taken after FollowHook, since the local frame moves and turns with the hand.
    const Engine::Vec3 local = GetTransform().InverseTransformPoint(target());
    switch (state) {
    case State::increasing:
        t = Phase(now - startTime, increasingTime);
        SetRopeExpandProgress(t);
        ShowPoints(maker.Points());
        if (t >= 1) state = State::straightening;
        break;
    case State::straightening:
        // Both phases run on one clock: with 0.5 s each, 0.75 s after the throw gives t = 0.5
        // here.
        t = Phase(now - startTime - increasingTime, straighteningTime);
        SetRopeExpandProgress(1);
        ShowPoints(maker.straighteningPoints(t));
        if (t >= 1) {
            // startTime is still that of the throw, so a miss whose two phases lasted
            // dragDecreasingTime or longer is over on the next update and vanishes. Decrease
            // restarts the clock, which gives an attached rope its visible snap back.
            state = failShoot ? State::dragDecreasing : State::decreasing;
            ShowLine(local);
        }
        break;
    case State::decreasing:
        ShowLine(local);
        break;
    case State::dragDecreasing:
        t = Phase(now - startTime, dragDecreasingTime);
        SetRopeExpandProgress(1 - t);
        ShowLine(local);
        if (t >= 1) Disable();
        break;
    default:
        break;
    }
}

} // namespace Game::Character::RopeNamespace
