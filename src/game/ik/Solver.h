#pragma once
// What every solver of the body shares: a target position and weight, a set-up that validates the bones and
// stores their default local pose, and one solve a frame. Point, Bone and Node are the records a solver keeps
// per bone. Main thread only, except the threaded limb solver's work item, which reads none of this.

#include "engine/core/Math.h"
#include "engine/scene/Fields.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace Engine {
class Transform;
}

namespace Game::OstravelinIK {

class RotationLimit;

/// Callbacks of one kind, called in the order they were added.
template <class... A>
struct Callbacks {
    std::vector<std::function<void(A...)>> List;
    void Add(std::function<void(A...)> callback) { List.push_back(std::move(callback)); }
    void operator()(A... args) const {
        for (auto& callback : List) callback(args...);
    }
};
using UpdateDelegate = Callbacks<>;
using IterationDelegate = Callbacks<int>;

/// One driven bone of a solver.
struct Point {
    static void Describe(Engine::Fields& fields) {
        fields.Add("transform", &Point::transform).Add("weight", &Point::weight);
    }

    Engine::Ref<Engine::Transform> transform;
    float weight = 1;
    Engine::Vec3 solverPosition{0};
    Engine::Quat solverRotation{1, 0, 0, 0};
    Engine::Vec3 defaultLocalPosition{0};
    Engine::Quat defaultLocalRotation{0, 0, 0, 0};

    void StoreDefaultLocalState();
    /// Writes the stored local position and rotation back where they differ.
    void ResetTransform();
    void UpdateSolverPosition();
    void UpdateSolverLocalPosition();
    void UpdateSolverState();
    void UpdateSolverLocalState();
};

struct Bone : Point {
    static void Describe(Engine::Fields& fields) {
        Point::Describe(fields);
        fields.Add("axis", &Bone::axis);
    }

    Bone() = default;
    explicit Bone(Engine::Transform* bone) { transform = bone; }
    Bone(Engine::Transform* bone, float boneWeight) {
        transform = bone;
        weight = boneWeight;
    }

    float length = 0;
    float sqrMagnitude = 0;
    Engine::Vec3 axis{-1, 0, 0}; ///< the bone's local axis toward its child
    bool isLimited = true;

    /// The limit on the bone's object, looked up once; none when it has none.
    RotationLimit* rotationLimit();

    /// Turns the bone's axis toward the target by `weight`.
    void Swing(Engine::Vec3 swingTarget, float weight);
    /// The same on the working state of bone `index` and every bone after it; working positions stay.
    static void SolverSwing(std::span<Bone*> bones, int index, Engine::Vec3 swingTarget, float weight);
    void SetToSolverPosition();

private:
    Engine::Ref<RotationLimit> limit_;
};

/// A bone with an effector's weights. No solver of the game makes one.
struct Node : Bone {
    Node() = default;
    explicit Node(Engine::Transform* bone) : Bone(bone) {}
    Node(Engine::Transform* bone, float boneWeight) : Bone(bone, boneWeight) {}
    float length = 0; ///< the node's own, apart from the bone's
    float effectorPositionWeight = 0, effectorRotationWeight = 0;
    Engine::Vec3 offset{0};
};

class Solver {
public:
    virtual ~Solver() = default;

    Engine::Vec3 IKPosition{0}; ///< the world position to reach or look at
    float IKPositionWeight = 1; ///< 0 no effect, 1 full effect
    UpdateDelegate OnBeforeInitiate, OnAfterInitiate, OnBeforeUpdate, OnAfterUpdate;

    bool isInitiated() const { return initiated_; }
    bool firstInitiation = true;

    /// Sets up from the current pose; starts over each time. A failed validation leaves it uninitiated.
    void Initiate(Engine::Transform* root);
    /// One solve; sets up first while the first set-up has not succeeded.
    void Update();
    bool IsValid();
    Engine::Transform* GetRoot() const;

    /// Whether the bones can be solved; the reason goes into `message`.
    virtual bool IsValid(std::string& message) = 0;
    virtual std::vector<Point*> GetAllPoints() = 0;
    /// Puts the driven bones back to their stored default local pose.
    virtual void FixateTransforms() = 0;
    virtual void StoreBoneDefaultLocalState() = 0;

    /// The first bone whose transform occurs again later, or none.
    static Engine::Transform* ContainsDuplicateBone(std::span<Bone* const> bones);
    /// Each bone after the first has the one before it among its ancestors.
    static bool HierarchyIsValid(std::span<Bone* const> bones);

protected:
    virtual void OnInitiate() = 0;
    virtual void OnUpdate() = 0;

    Engine::Ref<Engine::Transform> root;

private:
    bool initiated_ = false;
};

/// Checks on the scene hierarchy.
struct TransformHierarchyHelper {
    static bool HierarchyIsValid(std::span<Engine::Transform* const> transforms);
    /// Whether `ancestor` is above `transform`; true when either is none, false for a transform and itself.
    static bool HasParent(const Engine::Transform* transform, const Engine::Transform* ancestor);
    template <class T>
    static T* ContainsDuplicate(std::span<T* const> objects) {
        for (size_t i = 0; i < objects.size(); ++i)
            for (size_t j = i + 1; j < objects.size(); ++j)
                if (objects[i] == objects[j]) return objects[i];
        return nullptr;
    }
    /// `child` is the transform itself or below it.
    static bool ContainsChild(const Engine::Transform* transform, const Engine::Transform* child);
    /// Appends each parent up to `blocker` that stands apart from both the current transform and `blocker`.
    static void AddParents(Engine::Transform* transform, Engine::Transform* blocker,
                           std::vector<Engine::Transform*>& parents);
    static Engine::Transform* GetParent(Engine::Transform* transform, size_t minChildCount);
    static Engine::Transform* GetFirstCommonParent(Engine::Transform* t1, Engine::Transform* t2);
    static Engine::Transform* GetFirstCommonParent(const std::vector<Engine::Transform*>* transforms);
    static bool IsCommonParent(Engine::Transform* transform, const std::vector<Engine::Transform*>* transforms);
    static Engine::Transform* GetFirstCommonParentRecursive(Engine::Transform* transform,
                                                            const std::vector<Engine::Transform*>* transforms);
};

} // namespace Game::OstravelinIK
