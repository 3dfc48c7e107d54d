// Binding an animator to its controller and body: parameters, states and their behaviours, the humanoid
// bones by role, and which bone or field each clip track writes.

#include "engine/animation/Animator.h"

#include "engine/core/Log.h"
#include "engine/scene/Transform.h"

namespace Engine {

namespace {

// Searches depth first and never tests `under` itself: a match nested below the first child wins
// over a second child of the same name.
Transform* FindByName(Transform& under, std::string_view name) {
    for (size_t i = 0; i < under.ChildCount(); ++i) {
        Transform& child = under.Child(i);
        if (child.Owner().Name() == name) return &child;
        if (Transform* deeper = FindByName(child, name)) return deeper;
    }
    return nullptr;
}

// The order fixes which entry of lookAxes_ belongs to which bone.
constexpr BoneRole LookBones[6] = {BoneRole::Spine, BoneRole::Chest,   BoneRole::Neck,
                                   BoneRole::Head,  BoneRole::LeftEye, BoneRole::RightEye};

} // namespace

// Does nothing while a controller is bound, so a restart has to go through Unbind first. That call
// also puts the bones back at rest, and the pose found here is the one recorded as rest.
void Animator::Bind() {
    AnimatorController* controller = Controller.Get();
    if (!controller || bound_) return;
    bound_ = controller;
    // Evaluate compares this number before and after calling game code, and stops its pass when it
    // has changed.
    ++binding_;
    entered_ = false;
    poseDue_ = true; // bones back at rest are posed in the first evaluation, seen or not
    parameters_.clear();
    // Kept in the controller's own order, as Parameter() uses the same index to look up a
    // parameter's name for its warning.
    for (auto& p : controller->Parameters()) parameters_.push_back({p.Hash, p.Kind, p.Default, 0});
    layers_.clear();
    states_.clear();
    layerFirstState_.clear();
    behaviours_.clear();
    for (auto& layer : controller->Layers) {
        // States of all layers lie in one flat list. With layers of 3 and 2 states the first
        // indices are 0 and 3, so state 1 of layer 1 is states_[4].
        layerFirstState_.push_back(int(states_.size()));
        LayerRun run;
        run.Current = {layer.DefaultState, 0, 0};
        run.Weight = layer.Weight;
        layers_.push_back(run);
        for (auto& state : layer.States) {
            StateBinding binding;
            binding.Def = &state;
            // The state's behaviours are the half-open range from begin to end. One that fails to
            // instantiate is skipped, so the range can be shorter than the authored list.
            binding.BehaviourBegin = int(behaviours_.size());
            for (auto& def : state.Behaviours)
                if (auto made = def.Instantiate()) behaviours_.push_back(std::move(made));
            binding.BehaviourEnd = int(behaviours_.size());
            states_.push_back(std::move(binding));
        }
    }
    // Bones come first: clip tracks and layer masks are resolved through the roles filled in here.
    BindBones();
    BindClips();
    pendingEvents_.reserve(32);
}

void Animator::Unbind() {
    // The rest pose must be written back before pose_ is cleared, since the slots hold it.
    // Otherwise the next Bind would record a half-played pose as rest.
    for (auto& slot : pose_.Slots)
        if (Transform* bone = slot.Target.Get()) bone->SetLocalPose(slot.RestPosition, slot.RestRotation);
    pose_ = {};
    bound_ = nullptr;
    entered_ = false;
    parameters_.clear();
    layers_.clear();
    states_.clear();
    layerFirstState_.clear();
    // A behaviour may have asked for this from inside its own call: it is freed at the next unbind.
    retired_ = std::move(behaviours_);
    behaviours_.clear();
    pendingEvents_.clear();
    warned_.clear();
    rootDelta_ = deltaPosition_ = velocity_ = angularVelocity_ = Math::Zero;
    rootYaw_ = 0;
    deltaRotation_ = Math::Identity;
}

void Animator::BindBones() {
    Transform& root = GetTransform();
    // Only reports unknown names; the loop below goes by role and never reads such entries.
    for (auto& [name, path] : Bones)
        if (!BoneRoleFromName(name)) Log::Error("{}: Bones names \"{}\", which is no bone role", DebugName(), name);
    for (int i = 0; i < BoneRoleCount; ++i) {
        std::string_view name = BoneRoleName(BoneRole(i));
        auto mapped = Bones.find(std::string(name));
        Transform* bone = nullptr;
        // A path in Bones is final: if nothing is there the role stays empty, with no fallback to
        // the avatar or the role's own name.
        if (mapped != Bones.end()) {
            bone = root.Find(mapped->second);
            if (!bone) Log::Error("{}: the bone {} is at \"{}\", where nothing is", DebugName(), name, mapped->second);
        } else {
            std::string_view byAvatar = Avatar ? Avatar->BoneOf(name) : std::string_view();
            bone = FindByName(root, byAvatar.empty() ? name : byAvatar);
        }
        roles_[size_t(i)] = bone;
    }
    // Which way each look bone faces, taken in the rest pose.
    Vec3 forward = root.Forward();
    // Turning the root's forward by the inverse of the bone's rotation gives it in the bone's
    // space, so the bone's later rotation times this axis is the way it then faces.
    for (size_t i = 0; i < 6; ++i)
        if (Transform* bone = Bone(LookBones[i])) lookAxes_[i] = Math::Inverse(bone->Rotation()) * forward;
}

// Also runs on a bound animator when an override changes. Clips are rebuilt, but slots and
// properties stay, so bones already in use keep the rest pose first recorded for them.
void Animator::BindClips() {
    pose_.Clips.clear();
    for (auto& binding : states_) {
        binding.Clips.clear();
        if (binding.Def->ResolvedClip) binding.Clips.push_back(BindClip(binding.Def->ResolvedClip));
        // A child without a clip still gets an entry, which keeps the list in step with Blend.
        for (auto& child : binding.Def->Blend) binding.Clips.push_back(BindClip(child.Resolved));
    }
    pose_.Resize();
    size_t widest = 1;
    for (auto& binding : states_) widest = std::max(widest, binding.Clips.size());
    pose_.BlendWeights.assign(widest, 0.0f);
    pose_.LayerMasks.clear();
    for (auto& layer : bound_->Layers) {
        std::vector<bool> mask;
        // A layer without a mask gets an empty vector, not one full of false. Otherwise there is
        // one flag per slot, which is why all clips are bound before this.
        if (!layer.Mask.empty()) {
            mask.assign(pose_.Slots.size(), false);
            for (auto& entry : layer.Mask)
                for (size_t s = 0; s < pose_.Slots.size(); ++s) {
                    std::optional<BoneRole> role = BoneRoleFromName(entry);
                    Transform* bone = role ? Bone(*role) : nullptr;
                    // An entry matches by track name or by the bone its role resolves to, so a
                    // track that reaches the same bone through a path is covered too.
                    if (pose_.Slots[s].Bone == entry || (bone && pose_.Slots[s].Target.Get() == bone)) mask[s] = true;
                }
        }
        pose_.LayerMasks.push_back(std::move(mask));
    }
}

// Returns the clip's index in pose_.Clips. An override by name goes before one by path, and an
// empty override is passed over.
int Animator::BindClip(const AnimationClip* authored) {
    const AnimationClip* clip = authored;
    if (authored) {
        auto byName = Overrides.find(authored->Name());
        auto byPath = Overrides.find(authored->Path());
        if (byName != Overrides.end() && byName->second)
            clip = byName->second.Get();
        else if (byPath != Overrides.end() && byPath->second)
            clip = byPath->second.Get();
    }
    // Compared after overriding, so two authored clips replaced by the same clip share one
    // binding.
    for (size_t i = 0; i < pose_.Clips.size(); ++i)
        if (pose_.Clips[i].Clip == clip) return int(i);
    ClipBinding binding;
    binding.Clip = clip;
    if (clip) {
        for (auto& track : clip->Tracks()) {
            int slot = -1;
            // Tracks of the same name in different clips share a slot, so their values meet on one
            // bone.
            for (size_t s = 0; s < pose_.Slots.size() && slot < 0; ++s)
                if (pose_.Slots[s].Bone == track.Bone) slot = int(s);
            if (slot < 0) {
                Transform* bone = nullptr;
                // The prefix is five characters long: "path:Hips/Trail" looks up "Hips/Trail"
                // below this object.
                if (track.Bone.rfind("path:", 0) == 0)
                    bone = GetTransform().Find(track.Bone.substr(5));
                else if (auto role = BoneRoleFromName(track.Bone))
                    bone = Bone(*role);
                // A body without this bone (toes, a prop) simply leaves the track out.
                if (bone) {
                    slot = int(pose_.Slots.size());
                    pose_.Slots.push_back({track.Bone, bone, bone->LocalPosition(), bone->LocalRotation()});
                }
            }
            // Added even when it is -1, so that TrackSlots runs parallel to the clip's tracks.
            binding.TrackSlots.push_back(slot);
        }
        for (auto& curve : clip->Properties) binding.PropertySlots.push_back(BindProperty(curve));
    }
    pose_.Clips.push_back(std::move(binding));
    return int(pose_.Clips.size() - 1);
}

// Returns an index into pose_.Properties, or -1 when the target is missing or is no float. Curves
// with the same key, such as "Hips/Trail:Trail.Enabled", share one entry.
int Animator::BindProperty(const PropertyCurve& curve) {
    std::string key = curve.Object + ":" + curve.Component + "." + curve.Field;
    for (size_t i = 0; i < pose_.Properties.size(); ++i)
        if (pose_.Properties[i].Key == key) return int(i);
    SceneObject* object = curve.Object.empty() ? &Owner() : Owner().Find(curve.Object);
    Component* target = nullptr;
    if (object)
        for (auto& c : object->Components())
            if (c->Type().Name == curve.Component) target = c.get();
    if (!target) {
        if (!curve.Optional) Log::Warning("{}: a clip keys {}, which this body lacks", DebugName(), key);
        return -1;
    }
    float* value = nullptr;
    // Enabled is not looked up as a field, so its value pointer stays null.
    if (curve.Field != "Enabled") {
        const FieldInfo* field = target->Type().FieldList ? target->Type().FieldList->Find(curve.Field) : nullptr;
        // The type must be checked before the address is cast to a float pointer below, as the
        // cast itself checks nothing.
        if (!field || field->Ops->TypeName != TypeName<float>()) {
            Log::Warning("{}: a clip keys {}, which is no float field", DebugName(), key);
            return -1;
        }
        value = static_cast<float*>(field->Address(static_cast<void*>(target)));
    }
    pose_.Properties.push_back({key, target, value, 0, 0});
    return int(pose_.Properties.size() - 1);
}

} // namespace Engine
