#pragma once
// Puts a named person of the catalogue into the scene: the skeleton's bones as transforms below the object
// (those a template already authors are kept, so that templates may hang things on them), the accessory
// points, and one skinned renderer drawing the whole body in one call; or, for a body the wardrobe dresses,
// one renderer per wear slot on a child named after the slot ("Body", "Forearms"). The object is scaled to
// the person's height. A part worn on another model's bones (the hero's wings) names that model's object as
// BoneRoot.

#include "art/characters/Skeleton.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

#include <optional>
#include <string>

namespace Art::Characters {

class PersonModel : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    std::string Body = "Civilian1";          ///< a name of the body catalogue
    Engine::Ref<Engine::Transform> BoneRoot; ///< whose bones to wear; empty: this object's own
    bool SplitSlots = false;                 ///< a renderer per wear slot instead of one for the whole body

    /// The bone of that name ("hand.R") below the bone root, or null.
    Engine::Transform* Bone(std::string_view name) const;
    /// Makes the bones and the renderer; runs once, when the object wakes or when a neighbour needs the bones.
    void Build();

private:
    void OnWake() override { Build(); }
    void BuildBones();
    void AttachRenderer();
    void BindRenderer(Engine::SceneObject& on, const std::string& mesh);
    /// The skeleton of the body, or null when there is no such body. Made once per body name: the bones of
    /// a ragdoll are looked up one by one, and each look-up made the skeleton (and the crowd it came from) anew.
    const Skeleton* BodySkeleton() const;
    bool built_ = false;
    mutable std::optional<Skeleton> skeleton_;
    mutable std::string skeletonBody_;
};

} // namespace Art::Characters
