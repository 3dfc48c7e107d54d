/*
 * Turns a body name into bone transforms and bound renderers, keeping the skeleton at the
 * reference height and putting the person's own height on as the object's scale. Build looks the
 * name up, BuildBones lays out the transforms, and AttachRenderer passes mesh names to
 * BindRenderer, which finds those transforms again by name. That order matters, since binding only
 * searches for bones and does not make them. Both steps read the one skeleton cached by
 * BodySkeleton, so bone indices agree between transforms, renderer and bind poses.
 */
#include "art/characters/PersonModel.h"

#include "art/characters/BodyCatalogue.h"
#include "art/characters/Rig.h"
#include "art/characters/WearSlots.h"
#include "art/models/ModelBake.h"
#include "engine/core/Log.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/SceneObject.h"

namespace Art::Characters {

namespace {

const bool personModelRegistered = Engine::Register<PersonModel>();

// Meshes of people are named "people/NAME" after the catalogue's names, and kept in the bake.
const bool personModelProvided = [] {
    // The prefix is cut off before the lookup, so "people/Civilian1/Forearms" asks for
    // "Civilian1/Forearms".
    Engine::MeshLibrary::AddMaker("people/", [](std::string_view name) {
        return KeptNamedBody(ModelBake::Folder(), name.substr(std::string_view("people/").size()));
    });
    return true;
}();

// The look's height is replaced because Build scales the whole object: with a reference of 1.8 m,
// a person of 1.95 m gets a scale of about 1.083, and a skeleton already that tall would be
// enlarged twice.
Skeleton SkeletonOf(const NamedBody& body) {
    Look look = body.Look;
    look.Height = ReferenceHeight;
    return SkeletonFor(look);
}

/// The child of that name, made when the template does not author it.
Engine::Transform& ChildNamed(Engine::Transform& parent, std::string_view name) {
    // Only direct children are compared, so a transform of the same name deeper down is not taken.
    for (size_t i = 0; i < parent.ChildCount(); ++i)
        if (parent.Child(i).Owner().Name() == name) return parent.Child(i);
    Engine::SceneObject& made = Engine::SceneObject::Create(name, &parent);
    made.SetLayer(parent.Owner().Layer());
    return made.GetTransform();
}

} // namespace

void PersonModel::Describe(Engine::Fields& fields) {
    fields.Add("Body", &PersonModel::Body)
        .Add("BoneRoot", &PersonModel::BoneRoot)
        .Add("SplitSlots", &PersonModel::SplitSlots);
}

const Skeleton* PersonModel::BodySkeleton() const {
    // A changed Body replaces the cached skeleton, so do not hold the returned pointer across such
    // a change. An unknown name returns null and leaves the cache as it was.
    if (!skeleton_ || skeletonBody_ != Body) {
        std::optional<NamedBody> body = BodyNamed(Body);
        if (!body) return nullptr;
        skeleton_ = SkeletonOf(*body);
        skeletonBody_ = Body;
    }
    return &*skeleton_;
}

Engine::Transform* PersonModel::Bone(std::string_view name) const {
    const Skeleton* skeleton = BodySkeleton();
    if (!skeleton) return nullptr;
    std::optional<int> index = skeleton->Find(name);
    Engine::Transform& root = BoneRoot ? *BoneRoot : GetTransform();
    return index ? root.Find(skeleton->Path(*index)) : nullptr;
}

void PersonModel::Build() {
    if (built_) return;
    // Set before the lookup, so an unknown name logs one error and later calls do nothing.
    built_ = true;
    std::optional<NamedBody> body = BodyNamed(Body);
    if (!body) {
        Engine::Log::Error("{}: there is no body called \"{}\"", DebugName(), Body);
        return;
    }
    // With a BoneRoot, the bones and their scale belong to the other model and are left alone;
    // they must exist by now for BindRenderer to find them.
    if (!BoneRoot) {
        GetTransform().SetLocalScale(Engine::Vec3(body->Look.Height / ReferenceHeight));
        BuildBones();
    }
    AttachRenderer();
}

void PersonModel::BuildBones() {
    const Skeleton& skeleton = *BodySkeleton();
    std::vector<RestBone> rest = RestPoseOf(skeleton);
    std::vector<Engine::Transform*> bones;
    for (int b = 0; b < skeleton.Count(); ++b) {
        const Characters::Bone& bone = skeleton[b];
        Engine::Transform& parent = bone.Parent < 0 ? GetTransform() : *bones[size_t(bone.Parent)];
        Engine::Transform& made = ChildNamed(parent, bone.Name);
        Vec3 from = bone.Parent < 0 ? Math::Zero : rest[size_t(bone.Parent)].Head;
        // Bones are unturned at rest, so the difference between two model-space heads is already
        // the local position.
        made.SetLocalPose(rest[size_t(b)].Head - from, Math::Identity);
        bones.push_back(&made);
    }
    Skeleton atRest = RestSkeleton(skeleton);
    for (const AttachmentPoint& point : atRest.AttachmentPoints())
        ChildNamed(*bones[size_t(point.Bone)], point.Name).SetLocalPose(point.LocalPosition, Math::Identity);
}

void PersonModel::AttachRenderer() {
    // A BoneRoot overrides SplitSlots: such a part is drawn by one renderer.
    if (!SplitSlots || BoneRoot) {
        BindRenderer(Owner(), "people/" + Body);
        return;
    }
    for (int s = 0; s < WearSlotCount; ++s) {
        std::string_view name = WearSlotName(WearSlot(s));
        BindRenderer(ChildNamed(GetTransform(), name).Owner(), "people/" + Body + "/" + std::string(name));
    }
}

void PersonModel::BindRenderer(Engine::SceneObject& on, const std::string& mesh) {
    const Skeleton& skeleton = *BodySkeleton();
    Engine::Transform& root = BoneRoot ? *BoneRoot : GetTransform();
    Engine::SkinnedMeshRenderer* renderer = on.Get<Engine::SkinnedMeshRenderer>();
    if (!renderer) renderer = &on.Add<Engine::SkinnedMeshRenderer>();
    std::shared_ptr<Engine::Mesh> shared = Engine::MeshLibrary::Get(mesh);
    // A slot that the body leaves bare keeps its renderer, for the wardrobe to dress.
    renderer->SetMesh(shared && !shared->Data().Positions.empty() ? shared : nullptr);
    if (renderer->Materials.empty()) renderer->SetMaterial(Engine::MaterialLibrary::Get("People"));
    renderer->Bones.clear();
    // Parents come before their children, so each bone is found below its parent's transform.
    for (int b = 0; b < skeleton.Count(); ++b) {
        const int parent = skeleton[b].Parent;
        Engine::Transform* above = parent < 0 ? &root : renderer->Bones[size_t(parent)].Get();
        Engine::Transform* bone = above ? above->Find(skeleton[b].Name) : nullptr;
        if (!bone) Engine::Log::Error("{}: the bone {} is missing", DebugName(), skeleton.Path(b));
        // A bone that was not found is still pushed, as null, so that the list keeps the
        // skeleton's indices and stays in step with BindPoses. Its children then find no parent
        // and are logged too.
        renderer->Bones.push_back(bone);
    }
    // Bind poses are model space; a slot's child sits at the model's origin.
    renderer->BindPoses = BindPoses(skeleton);
}

} // namespace Art::Characters
