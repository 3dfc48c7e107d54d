// The IK pass after each evaluation: components set goals from OnAnimatorIK, then hands and feet reach
// them with a two-bone solve, and the spine, neck and head turn towards the look-at point.

#include "engine/animation/Animator.h"

#include "engine/scene/Transform.h"

namespace Engine {

void Animator::RunIK() {
    uint32_t binding = binding_;
    for (int layer = 0; layer < LayerCount(); ++layer) {
        if (!bound_->Layers[size_t(layer)].IKPass) continue;
        ik_.Reset();
        auto components = Owner().Components();
        for (size_t i = 0; i < components.size(); ++i)
            if (components[i].get() != this) Hooks::AnimatorIK(*components[i], layer);
        if (binding != binding_) return;
        if (ik_.LookWeight > 0) SolveLookAt();
        for (int goal = 0; goal < IKGoalCount; ++goal) SolveLimb(IKGoal(goal));
    }
}

void Animator::SolveLimb(IKGoal goal) {
    const IKGoalRequest& request = ik_.Goals[size_t(goal)];
    if (request.PositionWeight <= 0 && request.RotationWeight <= 0) return;
    LimbRoles roles = LimbOf(goal);
    Transform* upper = Bone(roles.Upper);
    Transform* lower = Bone(roles.Lower);
    Transform* end = Bone(roles.End);
    if (!upper || !lower || !end) return;
    if (request.PositionWeight > 0) {
        Vec3 a = upper->Position(), b = lower->Position(), c = end->Position();
        Vec3 target = Math::Lerp(c, request.Position, request.PositionWeight);
        float upperLength = Math::Distance(a, b), lowerLength = Math::Distance(b, c);
        Vec3 toTarget = target - a;
        Vec3 axis = Math::LengthSquared(toTarget) > Math::Epsilon ? Math::Normalize(toTarget) : Math::Normalize(c - a);
        float reach = Math::Clamp(Math::Length(toTarget), std::abs(upperLength - lowerLength) + 1e-4f,
                                  upperLength + lowerLength - 1e-4f);
        // The joint bends the way it bends now, or towards the hint; a straight limb bends as a body would:
        // knees forward, elbows back.
        Vec3 bend = Math::Normalize(Math::ProjectOnPlane(b - a, axis));
        if (request.HintWeight > 0) {
            Vec3 toHint = Math::Normalize(Math::ProjectOnPlane(request.Hint - a, axis));
            bend = Math::Normalize(Math::Lerp(bend, toHint, request.HintWeight));
        }
        if (Math::LengthSquared(bend) < Math::Epsilon) {
            bool leg = goal == IKGoal::LeftFoot || goal == IKGoal::RightFoot;
            Vec3 forward = GetTransform().Forward();
            bend = Math::Normalize(Math::ProjectOnPlane(leg ? forward : -forward, axis));
        }
        float cosine = Math::Clamp((upperLength * upperLength + reach * reach - lowerLength * lowerLength) /
                                       (2 * upperLength * reach),
                                   -1.0f, 1.0f);
        float sine = std::sqrt(1 - cosine * cosine);
        Vec3 joint = a + upperLength * (cosine * axis + sine * bend);
        upper->SetRotation(Math::FromToRotation(b - a, joint - a) * upper->Rotation());
        Vec3 jointNow = lower->Position();
        lower->SetRotation(Math::FromToRotation(end->Position() - jointNow, a + reach * axis - jointNow) *
                           lower->Rotation());
    }
    if (request.RotationWeight > 0)
        end->SetRotation(Math::Slerp(end->Rotation(), request.Rotation, request.RotationWeight));
}

void Animator::SolveLookAt() {
    Transform* head = Bone(BoneRole::Head);
    if (!head) return;
    // Clamp limits how far from the body's forward the look may turn: 0 up to 180 degrees, 1 not at all.
    float limit = (1 - ik_.Clamp) * Math::Pi;
    Vec3 bodyForward = GetTransform().Forward();
    // Turns `bone` by its share of what it takes to make `facing` (whose own forward is `axis`) look at the point.
    auto turn = [&](Transform* bone, float share, Transform* facing, Vec3 axis) {
        if (!bone || !facing || share <= 0) return;
        Vec3 wanted = ik_.LookAt - facing->Position();
        if (Math::LengthSquared(wanted) < Math::Epsilon) return;
        wanted = Math::Normalize(Math::RotateTowards(bodyForward, Math::Normalize(wanted), limit, 0));
        Quat full = Math::FromToRotation(facing->Rotation() * axis, wanted);
        bone->SetRotation(Math::Slerp(Math::Identity, full, share * ik_.LookWeight) * bone->Rotation());
    };
    // Each bone takes its share of what is left; the head, at head weight 1, finishes the turn.
    turn(Bone(BoneRole::Spine), ik_.BodyWeight * 0.5f, head, lookAxes_[3]);
    turn(Bone(BoneRole::Chest), ik_.BodyWeight * 0.5f, head, lookAxes_[3]);
    turn(Bone(BoneRole::Neck), ik_.HeadWeight * 0.5f, head, lookAxes_[3]);
    turn(head, ik_.HeadWeight, head, lookAxes_[3]);
    for (int eye = 0; eye < 2; ++eye) {
        Transform* bone = Bone(eye == 0 ? BoneRole::LeftEye : BoneRole::RightEye);
        turn(bone, ik_.EyesWeight, bone, lookAxes_[size_t(4 + eye)]);
    }
}

} // namespace Engine
