// Handing the poses of moving bodies over to drawing: each body that the last step moved is drawn at a blend
// of its poses before and after that step.

#include "engine/physics/internal/PhysicsScene.h"

#include "engine/scene/SceneObject.h"

namespace Engine {

namespace {

// A body placed by code at most this far from where physics had it is nudged, and drawn blending on; further,
// it has jumped (a respawn, a station of the metro) and is drawn where it was placed.
constexpr float NudgeDistance = 1;  // m: a step at 60 m/s
constexpr float NudgeAngle = 1.05f; // rad, 60°

struct ObjectPose {
    Vec3 Position;
    Quat Rotation;
};

/// The object's pose for a body frame, which sits at the centre of mass.
ObjectPose PoseOf(const BodyState& body, const btTransform& frame) {
    Quat rotation = ToQuat(frame.getRotation());
    return {ToVec(frame.getOrigin()) - rotation * body.Center, rotation};
}

/// The move from where physics has the body to where it was placed; false for a jump (or a lost pose).
bool Nudge(const BodyState& body, const btTransform& placed, btTransform& move) {
    move = placed * body.Body->getWorldTransform().inverse();
    return move.getOrigin().length() < NudgeDistance && move.getRotation().getAngle() < NudgeAngle;
}

/// Where the body is drawn: between the poses before and after the last step, or none when that step did not
/// move it or code has since put it somewhere else.
std::optional<ObjectPose> Drawn(const BodyState& body, const Transform& t, uint64_t step, float blend) {
    if (body.MovedInStep != step) return std::nullopt;
    btTransform before = body.FrameBefore;
    if (t.Version() != body.Version) { // placed by code since physics last looked
        btTransform move;
        if (!Nudge(body, body.FrameOf(t), move)) return std::nullopt;
        before = move * before;
    }
    ObjectPose from = PoseOf(body, before), to{t.Position(), t.Rotation()};
    return ObjectPose{Math::Lerp(from.Position, to.Position, blend), Math::Slerp(from.Rotation, to.Rotation, blend)};
}

} // namespace

void PhysicsScene::KeepDrawnPath(BodyState& body, const btTransform& placed) {
    btTransform move;
    if (Nudge(body, placed, move))
        body.FrameBefore = move * body.FrameBefore;
    else
        body.MovedInStep = 0;
}

void PhysicsScene::Show(float blend) {
    // Every pose is worked out before any is written: writing a parent changes its children's versions.
    shown_.clear();
    for (BodyState* body : moving_) {
        const Transform& t = body->Owner->GetTransform();
        std::optional<ObjectPose> pose = Drawn(*body, t, steps_, blend);
        if (!pose) continue;
        shown_.push_back({body, t.LocalPosition(), t.LocalRotation(), t.Version() == body->Version, pose->Position,
                          pose->Rotation, 0});
    }
    // Parents first, as the step wrote them, so that each child lands at its own blend.
    for (Shown& shown : shown_) shown.Body->Owner->GetTransform().SetPose(shown.DrawnPosition, shown.DrawnRotation);
    for (Shown& shown : shown_) shown.Version = shown.Body->Owner->GetTransform().Version();
}

void PhysicsScene::Hide() {
    // Children first: putting a parent back changes its children's versions, not their local poses.
    for (auto it = shown_.rbegin(); it != shown_.rend(); ++it) {
        Transform& t = it->Body->Owner->GetTransform();
        if (t.Version() == it->Version)
            t.SetLocalPose(it->LocalPosition, it->LocalRotation);
        else
            it->Synced = false; // placed while drawn: a teleport, which the next sync hands to the body
    }
    // Back where physics last saw them: no teleport for the body to find.
    for (Shown& shown : shown_)
        if (shown.Synced) RecordVersions(*shown.Body);
    shown_.clear();
}

std::optional<PoseShift> PhysicsScene::ShiftOf(const Transform& t, float blend) const {
    if (moving_.empty()) return std::nullopt;
    for (const Transform* at = &t; at; at = at->Parent()) {
        const RigidBody* owner = at->Owner().Get<RigidBody>();
        if (!owner || !owner->state_) continue;
        std::optional<ObjectPose> drawn = Drawn(*owner->state_, *at, steps_, blend);
        if (!drawn) continue;
        Quat turn = drawn->Rotation * Math::Inverse(at->Rotation());
        return PoseShift{turn, drawn->Position - turn * at->Position()};
    }
    return std::nullopt;
}

} // namespace Engine
