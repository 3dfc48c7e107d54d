/*
 * Keeps local poses as the source of truth and derives world values from them on demand. A write
 * stamps the transform and marks its subtree dirty; the matrix is rebuilt when next read, parents
 * first. The same downward walk reports watched transforms to a shared move list, which a reader
 * empties with WatchedMoves::Take to begin a new round. Re-parenting also moves scene membership,
 * template state, watch counts and activity along with the object.
 */
#include "engine/scene/Transform.h"

#include "engine/core/Log.h"
#include "engine/scene/WatchedMoves.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace Engine {

namespace {
// Returns true so that setters can log and leave within one condition.
bool Refuse(const Transform& t, const char* what) {
    Log::Error("{}: refused a {} that is not finite", t.DebugName(), what);
    return true;
}
struct MoveList {
    std::vector<const Transform*> Moved;
    bool Overflowed = true; // nothing has been looked at yet
    uint64_t Round = 1;     // grows with each take
};
MoveList& Moves() {
    static MoveList moves;
    return moves;
}

void NoteMove(const Transform& t) {
    MoveList& moves = Moves();
    if (moves.Overflowed) return;
    if (moves.Moved.size() >= WatchedMoves::MostMoves) {
        // Past the limit the partial list is dropped; until the next Take, Overflowed tells the
        // reader that the empty list does not mean that nothing moved.
        moves.Overflowed = true;
        moves.Moved.clear();
        return;
    }
    moves.Moved.push_back(&t);
}
} // namespace

const std::vector<const Transform*>& WatchedMoves::List() { return Moves().Moved; }
bool WatchedMoves::Overflowed() { return Moves().Overflowed; }
void WatchedMoves::Take() {
    Moves().Moved.clear();
    Moves().Overflowed = false;
    // A new round makes every stored reachedRound_ stale, so watched transforms that are still
    // dirty get listed again when they next move.
    ++Moves().Round;
}

uint64_t Transform::Version() const {
    uint64_t version = stamp_;
    // Takes the latest stamp on the chain: with 5 here and 9 on the parent the version is 9,
    // without the parent's move having to write to its children.
    for (const Transform* t = parent_; t; t = t->parent_) version = std::max(version, t->stamp_);
    return version;
}

void Transform::Watch() {
    // Watches are counted, so several systems can watch one transform; two watches on a leaf add
    // two to watchedBelow_ on it and on each ancestor.
    ++watchers_;
    // A move above must come down to this one again to put it on the list.
    for (Transform* t = this; t; t = t->parent_) {
        ++t->watchedBelow_;
        t->reachedRound_ = 0;
    }
}

void Transform::Unwatch() {
    // A surplus call is ignored, which keeps the unsigned counts from wrapping below zero.
    if (watchers_ == 0) return;
    --watchers_;
    for (Transform* t = this; t; t = t->parent_) --t->watchedBelow_;
}

void Transform::Changed() {
    stamp_ = ++stamps_;
    MovedWithParent(Moves().Round);
}

// Say a parent moves twice in round 3. The first move leaves its child dirty with reachedRound_ 3,
// so the second skips it. After a Take the round is 4, and a still dirty child is entered again
// only if something below it is watched.
void Transform::MovedWithParent(uint64_t round) {
    if (watchers_ > 0) {
        ++watchedChanges_;
        NoteMove(*this);
    }
    dirty_ = true;
    reachedRound_ = round;
    // Below a dirty transform everything is dirty already, so only the watched ones may still be missing from the
    // list; a skeleton posed bone by bone, root first, would otherwise go down every limb again for each bone.
    for (Transform* child : children_)
        if (!child->dirty_ || (child->watchedBelow_ > 0 && child->reachedRound_ != round))
            child->MovedWithParent(round);
}

void Transform::SetLocalPosition(Vec3 position) {
    if (!Math::IsFinite(position) && Refuse(*this, "position")) return;
    localPosition_ = position;
    Changed();
}

void Transform::SetLocalRotation(Quat rotation) {
    if (!Math::IsFinite(rotation) && Refuse(*this, "rotation")) return;
    localRotation_ = Math::Normalize(rotation);
    Changed();
}

void Transform::SetLocalScale(Vec3 scale) {
    if (!Math::IsFinite(scale) && Refuse(*this, "scale")) return;
    localScale_ = scale;
    Changed();
}

void Transform::SetLocalPose(Vec3 position, Quat rotation) {
    if (!Math::IsFinite(position) && Refuse(*this, "position")) return;
    // Both values are checked before either is written, so a refused pose changes nothing.
    if (!Math::IsFinite(rotation) && Refuse(*this, "rotation")) return;
    localPosition_ = position;
    localRotation_ = Math::Normalize(rotation);
    Changed();
}

void Transform::RecomputeWorld() const {
    if (!dirty_) return;
    Mat4 local = Math::TRS(localPosition_, localRotation_, localScale_);
    // Reading the parent's matrix cleans the parent first. A clean transform thus has only clean
    // ancestors, which is what lets MovedWithParent stop at dirty children.
    localToWorld_ = parent_ ? parent_->LocalToWorld() * local : local;
    dirty_ = false;
}

const Mat4& Transform::LocalToWorld() const {
    RecomputeWorld();
    return localToWorld_;
}

Mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

Vec3 Transform::Position() const { return Vec3(LocalToWorld()[3]); }

Quat Transform::Rotation() const {
    Quat rotation = localRotation_;
    // Multiplies from the left going up, giving root * parent * local. Working from the
    // quaternions keeps scale out of the result.
    for (const Transform* t = parent_; t; t = t->parent_) rotation = t->localRotation_ * rotation;
    return rotation;
}

// A plain product per axis that ignores the rotations between levels, so it is only approximate
// when rotated children sit under unevenly scaled parents.
Vec3 Transform::LossyScale() const {
    Vec3 scale = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_) scale *= t->localScale_;
    return scale;
}

void Transform::SetPosition(Vec3 position) {
    if (!Math::IsFinite(position) && Refuse(*this, "position")) return;
    // The local setter checks again, which catches a non-finite result from inverting the parent's
    // matrix, as with a parent scaled to zero.
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(Quat rotation) {
    if (!Math::IsFinite(rotation) && Refuse(*this, "rotation")) return;
    // World rotation is parent * local, so the parent's inverse goes on the left.
    SetLocalRotation(parent_ ? Math::Inverse(parent_->Rotation()) * rotation : rotation);
}

void Transform::SetPose(Vec3 position, Quat rotation) {
    if (!Math::IsFinite(position) && Refuse(*this, "position")) return;
    if (!Math::IsFinite(rotation) && Refuse(*this, "rotation")) return;
    if (parent_)
        SetLocalPose(parent_->InverseTransformPoint(position), Math::Inverse(parent_->Rotation()) * rotation);
    else
        SetLocalPose(position, rotation);
}

Vec3 Transform::TransformPoint(Vec3 local) const { return Vec3(LocalToWorld() * Vec4(local, 1)); }
Vec3 Transform::InverseTransformPoint(Vec3 world) const { return Vec3(WorldToLocal() * Vec4(world, 1)); }
Vec3 Transform::TransformDirection(Vec3 local) const { return Rotation() * local; }
Vec3 Transform::InverseTransformDirection(Vec3 world) const { return Math::Inverse(Rotation()) * world; }
// A fourth component of 0 leaves out the translation that the 1 in TransformPoint brings in.
Vec3 Transform::TransformVector(Vec3 local) const { return Vec3(LocalToWorld() * Vec4(local, 0)); }

void Transform::Translate(Vec3 delta, Space relativeTo) {
    SetPosition(Position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vec3 eulerDegrees, Space relativeTo) {
    Quat rotation = Math::Euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * rotation);
    else
        SetRotation(rotation * Rotation());
}

void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat rotation = Math::AngleAxis(degrees, axis);
    // The offset from the point is turned and added back: position (3,0,0) turned 180 degrees
    // about the y axis through (1,0,0) has offset 2, which becomes -2, and ends at (-1,0,0).
    SetPose(point + rotation * (Position() - point), rotation * Rotation());
}

void Transform::LookAt(Vec3 target, Vec3 worldUp) {
    Vec3 direction = target - Position();
    // Closer than about 0.00001 units there is no usable direction, so the rotation is kept.
    if (Math::LengthSquared(direction) < 1e-10f) return;
    SetRotation(Math::LookRotation(direction, worldUp));
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

// A transform counts as a child of itself, so SetParent's check also refuses making it its own
// parent.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

void Transform::Detach() {
    SceneObject& object = Owner();
    if (parent_) {
        // The old ancestors lose the watches of the whole subtree; this must happen while parent_
        // still leads to them.
        for (Transform* t = parent_; t; t = t->parent_) t->watchedBelow_ -= watchedBelow_;
        std::erase(parent_->children_, this);
        parent_ = nullptr;
    } else if (object.scene_) {
        std::erase(object.scene_->roots_, &object);
        object.scene_ = nullptr;
    }
}

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("{}: cannot become a child of its own descendant", DebugName());
        return;
    }
    SceneObject& object = Owner();
    // Scene, activity and world pose are read before Detach, which cuts the chain they are derived
    // from.
    Scene* scene = object.GetScene();
    bool wasActive = object.ActiveInHierarchy();
    Vec3 position = Position();
    Quat rotation = Rotation();
    Vec3 scale = LossyScale();

    Detach();
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(this);
        for (Transform* t = parent; t; t = t->parent_) t->watchedBelow_ += watchedBelow_;
        object.isTemplate_ = parent->Owner().isTemplate_;
    } else {
        // A template without a scene stays outside the scenes; other objects without one go to the
        // active scene.
        if (!scene && !object.isTemplate_) scene = &World::Current().ActiveScene();
        object.scene_ = scene;
        if (scene) scene->roots_.push_back(&object);
    }
    if (keepWorldPose) {
        Vec3 parentScale = parent ? parent->LossyScale() : Vec3(1);
        localPosition_ = parent ? parent->InverseTransformPoint(position) : position;
        localRotation_ = parent ? Math::Normalize(Math::Inverse(parent->Rotation()) * rotation) : rotation;
        // Divides out the parent's scale: world scale 6 under a parent of 2 becomes 3 locally. On
        // an axis where the parent is zero the world scale is taken as it is.
        localScale_ = Vec3(parentScale.x != 0 ? scale.x / parentScale.x : scale.x,
                           parentScale.y != 0 ? scale.y / parentScale.y : scale.y,
                           parentScale.z != 0 ? scale.z / parentScale.z : scale.z);
    }
    dirty_ = false;
    // Needed even when the pose is kept: the fresh stamp makes Version grow although the new
    // parents may carry older stamps than the former ones.
    Changed();

    // Activity comes last, so callbacks see the finished tree. An object active both before and
    // after gets no callbacks from the move.
    bool nowActive = object.ActiveSelf() && object.ParentActive();
    if (nowActive && !wasActive)
        object.ActivateTree();
    else if (!nowActive && wasActive)
        object.DeactivateTree();
}

// Walks one name at a time; ".." climbs, while "." and empty parts stay put, so "Arm//Hand" equals
// "Arm/Hand" and an empty path gives this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        if (name == "..")
            next = at->parent_;
        else if (name == "." || name.empty())
            next = at;
        else
            for (Transform* child : at->children_)
                if (child->Owner().Name() == name) {
                    next = child;
                    // The first child of that name is taken without going back: if two are called
                    // "Arm" and only the second has "Hand", "Arm/Hand" gives null.
                    break;
                }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

// The constant exists for its initialiser, which switches off the three per-frame and per-step
// flags in the type description of Transform.
static const bool transformRegistered = [] {
    ComponentType& type = TypeOf<Transform>();
    type.HasFixedStep = type.HasFrame = type.HasLateUpdate = false;
    return true;
}();

} // namespace Engine
