/*
 * Builds the physics parts on top of a PersonModel's bones. OnWake has the model make its bones,
 * computes a ragdoll description from the same body at rest, then adds the rigid bodies and
 * colliders in one pass and the joints in a second. The passes cannot be merged or swapped,
 * because a joint connects to the rigid body on its parent bone. Positions in the description are
 * model space and are moved to each bone's joint before use.
 */
#include "art/characters/PersonRagdoll.h"

#include "art/characters/BodyCatalogue.h"
#include "art/characters/PersonModel.h"
#include "art/characters/Ragdoll.h"
#include "art/characters/Rig.h"
#include "art/characters/Wardrobe.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneObject.h"

namespace Art::Characters {

namespace {

const bool personRagdollRegistered = Engine::Register<PersonRagdoll>();

/// A direction square to `axis`, for the second axis of a cone joint's frame.
Vec3 Across(Vec3 axis) {
    // The cross product shrinks to nothing when both vectors are parallel, so Right replaces
    // Forward once a unit axis comes within about 26 degrees of z. An upright axis (0, 1, 0) takes
    // Forward and gives (1, 0, 0).
    Vec3 side = std::abs(axis.z) < 0.9f ? Math::Forward : Math::Right;
    return Math::Normalize(Math::Cross(axis, side));
}

void AddCollider(Engine::SceneObject& bone, const RagdollBody& part, Vec3 head) {
    Vec3 centre = part.Centre - head;
    switch (part.Shape) {
    case ColliderShape::Capsule: {
        auto& capsule = bone.Add<Engine::CapsuleCollider>();
        capsule.SetCenter(centre);
        capsule.SetRadius(part.Radius);
        // Length runs between the end centres, so both round caps are added: 0.235 m with a radius
        // of 0.05 m makes 0.335 m.
        capsule.SetHeight(part.Length + 2 * part.Radius);
        break;
    }
    case ColliderShape::Box: {
        auto& box = bone.Add<Engine::BoxCollider>();
        box.SetCenter(centre);
        box.SetSize(part.Size);
        break;
    }
    case ColliderShape::Sphere: {
        auto& sphere = bone.Add<Engine::SphereCollider>();
        sphere.SetCenter(centre);
        sphere.SetRadius(part.Radius);
        break;
    }
    }
}

} // namespace

void PersonRagdoll::Describe(Engine::Fields& fields) {
    fields.Add("Mass", &PersonRagdoll::Mass)
        .Add("Drag", &PersonRagdoll::Drag)
        .Add("AngularDrag", &PersonRagdoll::AngularDrag);
}

void PersonRagdoll::OnWake() {
    PersonModel* model = Owner().Get<PersonModel>();
    std::optional<NamedBody> body = model ? BodyNamed(model->Body) : std::nullopt;
    if (!body) {
        Engine::Log::Error("{}: a ragdoll needs a person's model on its object", DebugName());
        return;
    }
    // Build does nothing the second time, so it does not matter which of the two components wakes
    // first.
    model->Build();
    Look look = body->Look;
    // Sizes stay at the reference height because the model's object already carries the person's
    // height as its scale.
    look.Height = ReferenceHeight;
    // The arms must hang as the bones do, or the colliders would be laid out along the A-pose.
    Skeleton rest = RestSkeleton(SkeletonFor(look));
    RagdollDescription ragdoll = RagdollFor(rest, Mass, ShapeOf(look.Build).Limbs);
    // Axes and anchors of the description are model space at rest; bones are unturned at rest, so a bone's
    // own space is model space moved to its joint.
    for (const RagdollBody& part : ragdoll.Bodies) {
        Engine::Transform* bone = model->Bone(part.Bone);
        if (!bone) continue;
        auto& rigidBody = bone->Owner().Add<Engine::RigidBody>();
        rigidBody.SetMass(part.Mass);
        rigidBody.SetDrag(Drag);
        rigidBody.SetAngularDrag(AngularDrag);
        AddCollider(bone->Owner(), part, rest[*rest.Find(part.Bone)].Head);
    }
    for (const RagdollJoint& joint : ragdoll.Joints) {
        Engine::Transform* bone = model->Bone(joint.Bone);
        Engine::Transform* parent = model->Bone(joint.Parent);
        if (!bone || !parent) continue;
        // RagdollFor puts the anchor at the child bone's head in this same rest skeleton, so the
        // difference comes to zero: the joint sits at the bone's origin.
        Vec3 anchor = joint.Anchor - rest[*rest.Find(joint.Bone)].Head;
        if (joint.Kind == JointKind::Hinge) {
            auto& hinge = bone->Owner().Add<Engine::HingeJoint>();
            hinge.Anchor = anchor;
            hinge.Axis = joint.Axis;
            hinge.UseLimits = true;
            hinge.Limits = {joint.Low, joint.High};
            hinge.Connect(parent->Owner().Get<Engine::RigidBody>());
        } else {
            auto& cone = bone->Owner().Add<Engine::CharacterJoint>();
            cone.Anchor = anchor;
            cone.Axis = joint.Axis;
            cone.SwingAxis = Across(joint.Axis);
            cone.LowTwistLimit = joint.Low;
            cone.HighTwistLimit = joint.High;
            cone.Swing1Limit = joint.Swing;
            cone.Swing2Limit = joint.Swing2;
            cone.Connect(parent->Owner().Get<Engine::RigidBody>());
        }
    }
}

} // namespace Art::Characters
