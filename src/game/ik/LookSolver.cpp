/*
 * Turns a spine, a head and eyes toward one point by rotating bones in world space. Initiation
 * records which local direction of each bone faces the root's forward; each update then refreshes
 * the point from the target and solves spine, head and eyes in that order, because each group
 * starts from the direction the previous one reached. GetForwards supplies the clamped directions
 * and LookAtBone::LookAt applies them by weight. The direction buffers are sized at initiation and
 * reused by later solves.
 */
#include "game/ik/LookSolver.h"

#include "engine/scene/Transform.h"
#include "game/ik/IKMath.h"
#include "game/player/controller/LookIKWeightContainer.h"

namespace Game::OstravelinIK {

using Engine::Transform;
using Engine::Vec3;
namespace Math = Engine::Math;

static const bool lookSolverRegistered = Engine::Register<LookController>();

void LookAtBone::Initiate(Transform& rootTransform) {
    // Stored in the bone's local space, so forward() equals the root's forward in the set-up pose
    // and follows the bone afterwards, whatever way its own axes point.
    if (transform) axis = Math::Inverse(transform->Rotation()) * rootTransform.Forward();
}

Vec3 LookAtBone::forward() const { return transform->Rotation() * axis; }

void LookAtBone::LookAt(Vec3 direction, float weight) {
    Engine::Quat rotation = transform->Rotation();
    // The correction is a world rotation put in front of the current one, measured from where the
    // bone faces now. A turn already inherited from a parent is therefore not added twice.
    Engine::Quat turned = Math::FromToRotation(forward(), direction) * rotation;
    transform->SetRotation(Math::Lerp(rotation, turned, weight));
}

Engine::Curve LookSolver::DefaultSpineWeightCurve() { return Engine::Curve({{0, 0.3f, 0, 0}, {1, 1, 0, 0}}); }

void LookSolver::Describe(Engine::Fields& fields) {
    using L = LookSolver;
    fields.Add("target", &L::target)
        .Add("IKPositionWeight", &L::IKPositionWeight)
        .Add("spine", &L::spine)
        .Add("head", &L::head)
        .Add("eyes", &L::eyes)
        .Add("bodyWeight", &L::bodyWeight)
        .Add("headWeight", &L::headWeight)
        .Add("eyesWeight", &L::eyesWeight)
        .Add("clampWeight", &L::clampWeight)
        .Add("clampWeightHead", &L::clampWeightHead)
        .Add("clampWeightEyes", &L::clampWeightEyes)
        .Add("clampSmoothing", &L::clampSmoothing)
        .Add("spineWeightCurve", &L::spineWeightCurve)
        .Add("spineTargetOffset", &L::spineTargetOffset);
}

void LookSolver::SetLookAtWeight(float weight) { IKPositionWeight = Math::Clamp01(weight); }
void LookSolver::SetLookAtWeight(float weight, float body) {
    SetLookAtWeight(weight);
    bodyWeight = Math::Clamp01(body);
}
void LookSolver::SetLookAtWeight(float weight, float body, float headShare) {
    SetLookAtWeight(weight, body);
    headWeight = Math::Clamp01(headShare);
}
void LookSolver::SetLookAtWeight(float weight, float body, float headShare, float eyesShare) {
    SetLookAtWeight(weight, body, headShare);
    eyesWeight = Math::Clamp01(eyesShare);
}
void LookSolver::SetLookAtWeight(float weight, float body, float headShare, float eyesShare, float clamp) {
    SetLookAtWeight(weight, body, headShare, eyesShare, clamp, clamp, clamp);
}
void LookSolver::SetLookAtWeight(float weight, float body, float headShare, float eyesShare, float clamp,
                                 float clampHead, float clampEyes) {
    SetLookAtWeight(weight, body, headShare, eyesShare);
    clampWeight = Math::Clamp01(clamp);
    clampWeightHead = Math::Clamp01(clampHead);
    clampWeightEyes = Math::Clamp01(clampEyes);
}

void LookSolver::SetBones(std::span<Transform* const> transforms, std::vector<LookAtBone>& bones) {
    if (transforms.empty()) {
        bones.clear();
        return;
    }
    // A list of the same length keeps its elements and only gets new transforms; the axes still
    // need Initiate to match them.
    if (bones.size() != transforms.size()) bones.assign(transforms.size(), LookAtBone());
    for (size_t i = 0; i < transforms.size(); ++i) bones[i].transform = transforms[i];
}

bool LookSolver::SetChain(std::span<Transform* const> spineBones, Transform* headBone,
                          std::span<Transform* const> eyeBones, Transform* rootTransform) {
    SetBones(spineBones, spine);
    head = LookAtBone(headBone);
    SetBones(eyeBones, eyes);
    Initiate(rootTransform);
    return isInitiated();
}

bool LookSolver::spineIsValid() const {
    for (const LookAtBone& bone : spine)
        if (!bone.transform) return false;
    return true;
}

bool LookSolver::eyesIsValid() const {
    for (const LookAtBone& bone : eyes)
        if (!bone.transform) return false;
    return true;
}

namespace {
std::vector<Bone*> Pointers(std::vector<LookAtBone>& bones) {
    std::vector<Bone*> pointers;
    for (LookAtBone& bone : bones) pointers.push_back(&bone);
    return pointers;
}
} // namespace

bool LookSolver::IsValid(std::string& message) {
    if (!spineIsValid()) {
        message = "The look's spine has a missing bone.";
        return false;
    }
    if (!eyesIsValid()) {
        message = "The look's eyes have a missing bone.";
        return false;
    }
    if (spineIsEmpty() && headIsEmpty() && eyesIsEmpty()) {
        message = "The look has no spine, head or eyes to turn.";
        return false;
    }
    // Duplicates are searched within the spine and within the eyes separately; a bone shared
    // between groups is not reported here.
    for (auto* group : {&spine, &eyes})
        if (Transform* duplicate = ContainsDuplicateBone(Pointers(*group))) {
            message = duplicate->Owner().Name() + " is represented multiple times in a single IK chain.";
            return false;
        }
    return true;
}

std::vector<Point*> LookSolver::GetAllPoints() {
    std::vector<Point*> points;
    for (LookAtBone& bone : spine) points.push_back(&bone);
    for (LookAtBone& bone : eyes) points.push_back(&bone);
    if (head.transform) points.push_back(&head);
    return points;
}

void LookSolver::StoreBoneDefaultLocalState() {
    for (Point* point : GetAllPoints()) point->StoreDefaultLocalState();
}

void LookSolver::FixateTransforms() {
    // Uses the same weight test as OnUpdate: while the look is off, the bones are neither reset
    // nor turned, and animation alone drives them.
    if (!isInitiated() || IKPositionWeight <= 0) return;
    // Every frame: the points in place, without gathering them into a list first.
    for (LookAtBone& bone : spine) bone.ResetTransform();
    for (LookAtBone& bone : eyes) bone.ResetTransform();
    if (head.transform) head.ResetTransform();
}

void LookSolver::OnInitiate() {
    // Gives a look without a target a point three units ahead of the last spine bone, or else of
    // the head or the first eye. Later initiations keep the current point.
    if (firstInitiation) {
        const LookAtBone* facing = !spine.empty()   ? &spine.back()
                                   : head.transform ? &head
                                   : !eyes.empty()  ? &eyes.front()
                                                    : nullptr;
        if (facing && facing->transform) IKPosition = facing->transform->Position() + root->Forward() * 3.0f;
    }
    for (LookAtBone& bone : spine) bone.Initiate(*root);
    head.Initiate(*root);
    for (LookAtBone& bone : eyes) bone.Initiate(*root);
    // GetForwards takes the bone count from the buffer's size, so this buffer must match the
    // spine. The head and the eyes use one element each.
    if (spineForwards.size() != spine.size()) spineForwards.assign(spine.size(), Vec3(0));
    if (headForwards.empty()) headForwards.assign(1, Vec3(0));
    if (eyeForward.empty()) eyeForward.assign(1, Vec3(0));
}

void LookSolver::OnUpdate() {
    if (IKPositionWeight <= 0) return;
    // SetWeight can store a weight above 1, so it is capped here before the three solves multiply
    // by it.
    IKPositionWeight = std::min(IKPositionWeight, 1.0f);
    if (Transform* t = target.Get()) IKPosition = t->Position();
    SolveSpine();
    SolveHead();
    SolveEyes();
}

void LookSolver::SolveSpine() {
    if (bodyWeight <= 0 || spine.empty()) return;
    // The aim is taken from the last spine bone, while the turn starts from the first bone's
    // forward; the curve spreads the difference between them.
    Vec3 targetForward = Math::Normalize(IKPosition + spineTargetOffset - spine.back().transform->Position());
    GetForwards(spineForwards, spine.front().forward(), targetForward, clampWeight);
    for (size_t i = 0; i < spine.size(); ++i) spine[i].LookAt(spineForwards[i], IKPositionWeight * bodyWeight);
}

void LookSolver::SolveHead() {
    if (headWeight <= 0 || !head.transform) return;
    Vec3 baseForward = !spine.empty() && spine.back().transform ? spine.back().forward() : head.forward();
    // The head weight counts twice: once in this blended direction and again in LookAt. With
    // headWeight 0.5, full position weight, no clamp and a head facing along the base, the head
    // turns about a quarter of the way.
    Vec3 targetForward =
        Math::Normalize(Math::Lerp(baseForward, Math::Normalize(IKPosition - head.transform->Position()),
                                   Math::Clamp01(headWeight * IKPositionWeight)));
    GetForwards(headForwards, baseForward, targetForward, clampWeightHead);
    head.LookAt(headForwards[0], IKPositionWeight * headWeight);
}

void LookSolver::SolveEyes() {
    if (eyesWeight <= 0 || eyes.empty()) return;
    for (LookAtBone& eye : eyes) {
        // With a head, every eye is clamped against the head's solved forward. The target
        // direction comes from the eye's own position, so two eyes can converge on a near point.
        Vec3 baseForward = head.transform ? head.forward() : eye.forward();
        Vec3 targetForward = Math::Normalize(IKPosition - eye.transform->Position());
        GetForwards(eyeForward, baseForward, targetForward, clampWeightEyes);
        eye.LookAt(eyeForward[0], IKPositionWeight * eyesWeight);
    }
}

void LookSolver::GetForwards(std::vector<Vec3>& forwards, Vec3 baseForward, Vec3 targetForward, float clamp) const {
    const size_t n = forwards.size();
    // A full clamp still yields directions: LookAt then pulls the bones toward the base forward
    // rather than leaving them alone.
    if (clamp >= 1 || IKPositionWeight <= 0) {
        std::fill(forwards.begin(), forwards.end(), baseForward);
        return;
    }
    float f = 1, c = 1;
    if (clamp > 0) {
        // d is 1 straight ahead, 0.5 at 90 degrees and 0 directly behind. With a clamp of 0.5, a
        // point at 90 degrees is followed fully. At 135 degrees d is 0.25, f is 0.667 and c is
        // 0.5, which two smoothing passes raise to 0.896, so the turn is about 81 degrees.
        // Directly behind, c is 0 and nothing turns.
        float d = 1 - Math::Angle(baseForward, targetForward) / 180;
        // Straight ahead (d = 1) the clamp does not bite at all.
        f = d >= 1 ? 1 : Math::Clamp(1 - (clamp - d) / (1 - d), 0.0f, 1.0f);
        c = Math::Clamp(d / clamp, 0.0f, 1.0f);
    }
    // Each pass keeps 0 and 1 in place and lifts the values between them, so the turn fades later
    // and more steeply as the point moves behind.
    for (int i = 0; i < clampSmoothing; ++i) c = std::sin(c * Math::Pi / 2);
    // A single bone skips the curve and takes the whole clamped turn; the division by n - 1 below
    // would be by zero.
    if (n == 1) {
        forwards[0] = Math::Slerp(baseForward, targetForward, f * c);
        return;
    }
    // Three bones read the curve at 0, 0.5 and 1; with the default curve the first takes 0.3 of
    // the turn and the last takes all of it.
    for (size_t i = 0; i < n; ++i)
        forwards[i] =
            Math::Slerp(baseForward, targetForward, f * c * spineWeightCurve.Evaluate(float(i) / float(n - 1)));
}

void LookController::Describe(Engine::Fields& fields) {
    IKController::Describe(fields);
    fields.Add("solver", &LookController::solver);
}

void LookController::SetWeight(const Character::CharacterController::LookIkWeight& weight) {
    // The eye weight and the clamps keep their values, as the record's three weights are the only
    // ones copied.
    solver.IKPositionWeight = weight.Weight;
    solver.headWeight = weight.HeadWeight;
    solver.bodyWeight = weight.BodyWeight;
}

} // namespace Game::OstravelinIK
