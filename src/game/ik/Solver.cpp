/*
 * Gives solvers their common life cycle, and the bone and hierarchy helpers they build on. Update
 * calls Initiate until a set-up has succeeded and solves only while the solver is initiated;
 * Initiate validates first, then lets the derived solver set itself up and stores the default
 * local pose. Bones turn either directly on their transforms or on working state that is written
 * out later. The hierarchy helpers climb parent links and differ in how they answer for null.
 */
#include "game/ik/Solver.h"

#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "game/ik/IKMath.h"
#include "game/ik/RotationLimits.h"

namespace Game::OstravelinIK {

using Engine::Transform;
using Engine::Vec3;
namespace Math = Engine::Math;

void Point::StoreDefaultLocalState() {
    defaultLocalPosition = transform->LocalPosition();
    defaultLocalRotation = transform->LocalRotation();
}

// Needs StoreDefaultLocalState to have run: until then the stored rotation is all zeros, which is
// not a rotation.
void Point::ResetTransform() {
    Transform& t = *transform;
    if (!IK::Same(t.LocalPosition(), defaultLocalPosition)) t.SetLocalPosition(defaultLocalPosition);
    if (!IK::Same(t.LocalRotation(), defaultLocalRotation)) t.SetLocalRotation(defaultLocalRotation);
}

// The same two working fields hold world or local values depending on which of these four methods
// ran last. Nothing records which, so a solver has to keep track of the space itself.
void Point::UpdateSolverPosition() { solverPosition = transform->Position(); }
void Point::UpdateSolverLocalPosition() { solverPosition = transform->LocalPosition(); }
void Point::UpdateSolverState() {
    solverPosition = transform->Position();
    solverRotation = transform->Rotation();
}
void Point::UpdateSolverLocalState() {
    solverPosition = transform->LocalPosition();
    solverRotation = transform->LocalRotation();
}

// isLimited also remembers a failed search: once no limit is found it turns false, and later calls
// return null without looking again. A limit added to the object after that goes unnoticed unless
// isLimited is set back to true.
RotationLimit* Bone::rotationLimit() {
    if (!isLimited) return nullptr;
    if (!limit_ && transform) limit_ = transform->Owner().Get<RotationLimit>();
    isLimited = bool(limit_);
    return limit_.Get();
}

void Bone::Swing(Vec3 swingTarget, float swingWeight) {
    if (swingWeight <= 0) return;
    Transform& t = *transform;
    Engine::Quat r = Math::FromToRotation(t.Rotation() * axis, swingTarget - t.Position());
    if (swingWeight < 1) r = IK::FromIdentity(r, swingWeight);
    // The turn is measured between world directions, so it multiplies the current world rotation
    // from the left.
    t.SetRotation(r * t.Rotation());
}

void Bone::SolverSwing(std::span<Bone*> bones, int index, Vec3 swingTarget, float swingWeight) {
    if (swingWeight <= 0) return;
    Bone& bone = *bones[size_t(index)];
    Engine::Quat r = Math::FromToRotation(bone.solverRotation * bone.axis, swingTarget - bone.solverPosition);
    if (swingWeight < 1) r = IK::FromIdentity(r, swingWeight);
    // Working rotations are not linked like transforms, so the later bones must be turned here to
    // follow. With four bones and index 1, bones 1, 2 and 3 turn and bone 0 keeps its rotation.
    for (size_t i = size_t(index); i < bones.size(); ++i) bones[i]->solverRotation = r * bones[i]->solverRotation;
}

void Bone::SetToSolverPosition() { transform->SetPosition(solverPosition); }

void Solver::Initiate(Transform* newRoot) {
    OnBeforeInitiate();
    if (!newRoot) Engine::Log::Error("a solver is initiated without a root");
    root = newRoot;
    // Cleared before validation, so a failed repeat also stops a solver that worked before. Update
    // retries only while firstInitiation is true; after one success, a later failure needs another
    // explicit Initiate.
    initiated_ = false;
    if (!IsValid()) return;
    OnInitiate();
    StoreBoneDefaultLocalState();
    // Raised before OnAfterInitiate, so its callbacks already see an initiated solver.
    initiated_ = true;
    firstInitiation = false;
    OnAfterInitiate();
}

void Solver::Update() {
    // These callbacks run even when the solver cannot be initiated; OnAfterUpdate runs only after
    // a solve.
    OnBeforeUpdate();
    if (firstInitiation) Initiate(root.Get());
    if (!initiated_) return;
    OnUpdate();
    OnAfterUpdate();
}

bool Solver::IsValid() {
    std::string message;
    return IsValid(message);
}

Transform* Solver::GetRoot() const { return root.Get(); }

Transform* Solver::ContainsDuplicateBone(std::span<Bone* const> bones) {
    for (size_t i = 0; i < bones.size(); ++i)
        for (size_t j = i + 1; j < bones.size(); ++j)
            if (bones[i]->transform == bones[j]->transform) return bones[i]->transform.Get();
    return nullptr;
}

// An empty transform passes, because HasParent answers true for null, so empty bones have to be
// caught by a separate check.
bool Solver::HierarchyIsValid(std::span<Bone* const> bones) {
    for (size_t i = 1; i < bones.size(); ++i)
        if (!TransformHierarchyHelper::HasParent(bones[i]->transform.Get(), bones[i - 1]->transform.Get()))
            return false;
    return true;
}

bool TransformHierarchyHelper::HierarchyIsValid(std::span<Transform* const> transforms) {
    for (size_t i = 1; i < transforms.size(); ++i)
        if (!HasParent(transforms[i], transforms[i - 1])) return false;
    return true;
}

bool TransformHierarchyHelper::HasParent(const Transform* transform, const Transform* ancestor) {
    if (!transform || !ancestor) return true;
    for (const Transform* t = transform->Parent(); t; t = t->Parent())
        if (t == ancestor) return true;
    return false;
}

bool TransformHierarchyHelper::ContainsChild(const Transform* transform, const Transform* child) {
    // Null gives false here, the opposite of HasParent.
    if (!transform || !child) return false;
    for (const Transform* t = child; t; t = t->Parent())
        if (t == transform) return true;
    return false;
}

void TransformHierarchyHelper::AddParents(Transform* transform, Transform* blocker, std::vector<Transform*>& parents) {
    Transform* current = transform;
    while (current && current->Parent() && current->Parent() != blocker) {
        Transform* parent = current->Parent();
        // Each parent is compared with the transform just below it, even if that one was skipped.
        // Starting at x = 2 with parents at 2, 1 and 0 and no blocker, the first is skipped and
        // the other two are appended.
        bool apart = !IK::Same(parent->Position(), current->Position()) &&
                     (!blocker || !IK::Same(parent->Position(), blocker->Position()));
        if (apart) parents.push_back(parent);
        current = parent;
    }
}

Transform* TransformHierarchyHelper::GetParent(Transform* transform, size_t minChildCount) {
    for (Transform* t = transform ? transform->Parent() : nullptr; t; t = t->Parent())
        if (t->ChildCount() >= minChildCount) return t;
    return nullptr;
}

Transform* TransformHierarchyHelper::GetFirstCommonParent(Transform* t1, Transform* t2) {
    // Finds only a transform strictly above both. In a chain A > B > C, the pair B and C gives A,
    // and the pair A and C gives none if A has no parent.
    for (Transform* t = t1; t && t2 && t->Parent() && t2->Parent(); t = t->Parent())
        if (HasParent(t2, t->Parent())) return t->Parent();
    return nullptr;
}

namespace {
/// Warns of a missing or empty list.
bool UsableList(const std::vector<Transform*>* transforms) {
    if (!transforms) {
        Engine::Log::Warning("Transforms is null.");
        return false;
    }
    if (transforms->empty()) {
        Engine::Log::Warning("Transforms.Length is 0.");
        return false;
    }
    return true;
}
} // namespace

Transform* TransformHierarchyHelper::GetFirstCommonParent(const std::vector<Transform*>* transforms) {
    if (!UsableList(transforms)) return nullptr;
    // Unlike the pair version, this may return an entry itself: for B and C in the chain A > B > C
    // it gives B.
    for (Transform* t : *transforms) {
        if (!t) return nullptr;
        if (IsCommonParent(t, transforms)) return t;
    }
    // Climbing from the first entry is enough, since a transform above all entries is also above
    // that one.
    return GetFirstCommonParentRecursive((*transforms)[0], transforms);
}

bool TransformHierarchyHelper::IsCommonParent(Transform* transform, const std::vector<Transform*>* transforms) {
    if (!transform) {
        Engine::Log::Warning("Transform is null.");
        return false;
    }
    if (!transforms) return false;
    for (size_t i = 0; i < transforms->size(); ++i) {
        Transform* entry = (*transforms)[i];
        if (!entry) {
            Engine::Log::Info("Transforms[{}] is null.", i);
            return false;
        }
        // The entry itself is let through separately, because HasParent is false for a transform
        // and itself.
        if (entry != transform && !HasParent(entry, transform)) return false;
    }
    return true;
}

Transform* TransformHierarchyHelper::GetFirstCommonParentRecursive(Transform* transform,
                                                                   const std::vector<Transform*>* transforms) {
    if (!transform) {
        Engine::Log::Warning("Transform is null.");
        return nullptr;
    }
    if (!UsableList(transforms)) return nullptr;
    for (Transform* t = transform; t; t = t->Parent())
        if (IsCommonParent(t, transforms)) return t;
    return nullptr;
}

} // namespace Game::OstravelinIK
