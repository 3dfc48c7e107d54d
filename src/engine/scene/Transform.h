#pragma once
// Position, rotation and scale relative to the parent, and the tree of children.
// Children keep their order. Writing a transform moves its children at once.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <string_view>
#include <vector>

namespace Engine {

enum class Space { World, Self };

class Transform final : public Component {
public:
    Vec3 LocalPosition() const { return localPosition_; }
    Quat LocalRotation() const { return localRotation_; }
    Vec3 LocalScale() const { return localScale_; }
    Vec3 LocalEuler() const { return Math::ToEuler(localRotation_); }
    void SetLocalPosition(Vec3 position);
    void SetLocalRotation(Quat rotation);
    void SetLocalEuler(Vec3 degrees) { SetLocalRotation(Math::Euler(degrees)); }
    void SetLocalScale(Vec3 scale);
    void SetLocalPose(Vec3 position, Quat rotation);

    Vec3 Position() const;
    Quat Rotation() const;
    Vec3 Euler() const { return Math::ToEuler(Rotation()); }
    Vec3 LossyScale() const;
    void SetPosition(Vec3 position);
    void SetRotation(Quat rotation);
    void SetEuler(Vec3 degrees) { SetRotation(Math::Euler(degrees)); }
    void SetPose(Vec3 position, Quat rotation);

    Vec3 Forward() const { return Rotation() * Math::Forward; }
    Vec3 Right() const { return Rotation() * Math::Right; }
    Vec3 Up() const { return Rotation() * Math::Up; }
    void SetForward(Vec3 forward) { SetRotation(Math::LookRotation(forward)); }

    const Mat4& LocalToWorld() const;
    Mat4 WorldToLocal() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const; ///< rotation only
    Vec3 InverseTransformDirection(Vec3 world) const;
    Vec3 TransformVector(Vec3 local) const; ///< rotation and scale

    void Translate(Vec3 delta, Space relativeTo = Space::Self);
    void Rotate(Vec3 eulerDegrees, Space relativeTo = Space::Self);
    void RotateAround(Vec3 point, Vec3 axis, float degrees);
    void LookAt(Vec3 target, Vec3 worldUp = Math::Up);

    Transform* Parent() const { return parent_; }
    /// Re-parenting keeps the world pose unless asked not to. A null parent makes a root of the same scene.
    void SetParent(Transform* parent, bool keepWorldPose = true);
    Transform& Root();
    size_t ChildCount() const { return children_.size(); }
    Transform& Child(size_t index) const { return *children_[index]; }
    /// A descendant by relative path ("Body/Arm"), or null.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;

    /// Grows each time this transform or one of its parents moves; physics and drawing use it to spot changes.
    uint64_t Version() const;
    /// Systems that mirror transforms (physics) watch the ones they mirror. A move of a watched transform, or of
    /// a parent of one, grows WatchedChangeCount, so that such a system can skip its scan when none has moved.
    void Watch();
    void Unwatch();
    static uint64_t WatchedChangeCount() { return watchedChanges_; }

private:
    void Changed();
    void MovedWithParent(uint64_t round);
    void Detach();
    void RecomputeWorld() const;

    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable Mat4 localToWorld_{1.0f};
    mutable bool dirty_ = true;
    // When this transform itself last moved, on a clock shared by all of them, so that the latest stamp along
    // the chain of parents tells whether anything above moved too.
    uint64_t stamp_ = ++stamps_;
    // The round of watched moves in which a move last reached every transform below this one. While that round
    // lasts and this one stays dirty, everything below is dirty and every watched transform below is on the
    // list, so a move of this one or of a parent need not go down again.
    uint64_t reachedRound_ = 0;
    uint32_t watchers_ = 0;
    uint32_t watchedBelow_ = 0; // watched transforms in this one's subtree, itself included

    // Only ever grow, across runs too, like a handle's generation: no run can see a stale count as current.
    static inline uint64_t watchedChanges_ = 0;
    static inline uint64_t stamps_ = 0;

    friend class SceneObject;
    friend class World;
};

} // namespace Engine
