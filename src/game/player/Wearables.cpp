/*
 * Answers where a clothing or accessory slot sits on a model, and keeps cosmetic parts in order
 * from frame to frame. SlotRenderer and StuffHelper are plain lookups from a slot to a mesh
 * renderer or an attachment point, and give null for slots that are not theirs. HideMe and
 * RigidBodySlowDown work each frame on their own: the first follows whether the hero is seated,
 * the second compares a hanging body with its main body and its parent.
 */
#include "game/player/Wearables.h"

#include "engine/physics/RigidBody.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/player/interactions/PlayerInteractionsManager.h"

namespace Game::Character {

namespace {
const bool wearablesRegistered = Engine::Register<StuffHelper>({.PlacedBy = Engine::Placement::Base}) &&
                                 Engine::Register<HideMe>() && Engine::Register<RigidBodySlowDown>();

// A body that rests 0.4 m from its parent is put back once it is more than 0.6 m away.
constexpr float DraggedTooFar = 1.5f; ///< of the rest distance, past which a hanging body is put back
} // namespace

void SlotRenderer::Describe(Engine::Fields& fields) {
    using S = SlotRenderer;
    fields.Add("HeadRenderer", &S::HeadRenderer)
        .Add("FaceRenderer", &S::FaceRenderer)
        .Add("BodyRenderer", &S::BodyRenderer)
        .Add("ArmsRenderer", &S::ArmsRenderer)
        .Add("ForearmsRenderer", &S::ForearmsRenderer)
        .Add("HandsRenderer", &S::HandsRenderer)
        .Add("ThighsRenderer", &S::ThighsRenderer)
        .Add("ShinsRenderer", &S::ShinsRenderer)
        .Add("FootsRenderer", &S::FootsRenderer)
        .Add("ExternalBodyRenderer", &S::ExternalBodyRenderer)
        .Add("ExternalFootsRenderer", &S::ExternalFootsRenderer);
}

// Null has two causes here: the slot has no case in the switch, or the model leaves that renderer
// unassigned. Callers have to check for it in either case.
Engine::SkinnedMeshRenderer* SlotRenderer::GetRenderer(SkinSlot slot) const {
    switch (slot) {
    case SkinSlot::Head:
        return HeadRenderer.Get();
    case SkinSlot::Face:
        return FaceRenderer.Get();
    case SkinSlot::Body:
        return BodyRenderer.Get();
    case SkinSlot::Arms:
        return ArmsRenderer.Get();
    case SkinSlot::Forearms:
        return ForearmsRenderer.Get();
    case SkinSlot::Hands:
        return HandsRenderer.Get();
    case SkinSlot::Thighs:
        return ThighsRenderer.Get();
    case SkinSlot::Shins:
        return ShinsRenderer.Get();
    case SkinSlot::Foots:
        return FootsRenderer.Get();
    case SkinSlot::ExternalBody:
        return ExternalBodyRenderer.Get();
    case SkinSlot::ExternalFoots:
        return ExternalFootsRenderer.Get();
    default:
        return nullptr; // the outer forearms have no mesh of their own
    }
}

void StuffHelper::Describe(Engine::Fields& fields) {
    using S = StuffHelper;
    fields.Add("HatPlaceholder", &S::HatPlaceholder)
        .Add("GlassPlaceholder", &S::GlassPlaceholder)
        .Add("MaskPlaceholder", &S::MaskPlaceholder)
        .Add("LeftBraceletPlaceholder", &S::LeftBraceletPlaceholder)
        .Add("RightBraceletPlaceholder", &S::RightBraceletPlaceholder)
        .Add("LeftHucklePlaceholder", &S::LeftHucklePlaceholder)
        .Add("RightHucklePlaceholder", &S::RightHucklePlaceholder)
        .Add("LeftPalmPlaceholder", &S::LeftPalmPlaceholder)
        .Add("RightPalmPlaceholder", &S::RightPalmPlaceholder)
        .Add("LeftToePlaceholder", &S::LeftToePlaceholder)
        .Add("RightToePlaceholder", &S::RightToePlaceholder)
        .Add("SlotRenderers", &S::SlotRenderers)
        .Add("DefaultClotheses", &S::DefaultClotheses)
        .Add("LeftUpperArm", &S::LeftUpperArm)
        .Add("LeftForeArm", &S::LeftForeArm)
        .Add("RightUpperArm", &S::RightUpperArm)
        .Add("RightForeArm", &S::RightForeArm)
        .Add("Spine", &S::Spine)
        .Add("Chest", &S::Chest);
}

// Shares no slot with SlotRenderer::GetRenderer, so for a given slot at most one of the two
// lookups gives a result. An accessory slot still gives null when its point is not assigned.
Engine::Transform* StuffHelper::GetPlaceholder(SkinSlot slot) const {
    switch (slot) {
    case SkinSlot::Hat:
        return HatPlaceholder.Get();
    case SkinSlot::Glass:
        return GlassPlaceholder.Get();
    case SkinSlot::Mask:
        return MaskPlaceholder.Get();
    case SkinSlot::LeftBracelet:
        return LeftBraceletPlaceholder.Get();
    case SkinSlot::RightBracelet:
        return RightBraceletPlaceholder.Get();
    case SkinSlot::LeftHuckle:
        return LeftHucklePlaceholder.Get();
    case SkinSlot::RightHuckle:
        return RightHucklePlaceholder.Get();
    case SkinSlot::LeftPalm:
        return LeftPalmPlaceholder.Get();
    case SkinSlot::RightPalm:
        return RightPalmPlaceholder.Get();
    case SkinSlot::LeftToe:
        return LeftToePlaceholder.Get();
    case SkinSlot::RightToe:
        return RightToePlaceholder.Get();
    default:
        return nullptr; // clothing is drawn by a renderer, not hung on a point
    }
}

void HideMe::Describe(Engine::Fields& fields) { fields.Add("Models", &HideMe::Models); }

// Polls the seat state and acts only when it differs from the flag, so the models are not switched
// again every frame. Without an interactions manager the hero counts as not seated.
void HideMe::OnFrame() {
    PlayerInteractionsManager* hub = PlayerInteractionsManager::Instance();
    const bool seated = hub && hub->SitInVehicle();
    if (seated == isHiden) return;
    // The flag follows the models: with none to switch, nothing is hidden.
    for (const auto& model : Models) {
        if (model) model->SetActive(!seated);
        isHiden = seated;
    }
}

void RigidBodySlowDown::Describe(Engine::Fields& fields) {
    fields.Add("MaxSpeed", &RigidBodySlowDown::MaxSpeed).Add("MainRigidbody", &RigidBodySlowDown::MainRigidbody);
}

// The rest distance is taken from the pose at the start, so the body must already hang where it
// belongs. Without a parent the distance stays 0 and OnFrame skips the distance check.
void RigidBodySlowDown::OnStart() {
    rigidbody = Get<Engine::RigidBody>();
    parrantTransform = GetTransform().Parent();
    if (parrantTransform)
        StartDistanceToParant = Engine::Math::Distance(GetTransform().Position(), parrantTransform->Position());
}

// Makes two separate corrections: first the speed against MainRigidbody, then the distance to the
// parent. Either can apply without the other, and a missing rigid body still leaves the distance
// check working on the transform.
void RigidBodySlowDown::OnFrame() {
    Engine::RigidBody* own = rigidbody.Get();
    // Measures the length of the velocity difference, so direction counts too. With MaxSpeed 3, a
    // main body at 6 m/s and a hanging one at 2 m/s the same way differ by 4, and the hanging one
    // takes over 6 m/s; a difference of exactly 3 is left alone.
    if (own && MainRigidbody && Engine::Math::Length(MainRigidbody->Velocity() - own->Velocity()) > MaxSpeed)
        own->SetVelocity(MainRigidbody->Velocity());
    if (!parrantTransform) return;
    const Engine::Vec3 anchor = parrantTransform->Position();
    const Engine::Vec3 at = GetTransform().Position();
    distanceToParrant = Engine::Math::Distance(at, anchor);
    if (distanceToParrant <= DraggedTooFar * StartDistanceToParant) return;
    // Keeps the direction from the parent and shortens only the distance: at rest distance 0.4 m,
    // a body 0.7 m away returns to 0.4 m on the same line. The two points cannot coincide here,
    // since a distance of 0 never exceeds the limit above.
    const Engine::Vec3 back = anchor + Engine::Math::Normalize(at - anchor) * StartDistanceToParant;
    // The rigid body sleeps while it is moved and wakes only after transform and body have both
    // been set to the same point, so the two agree when simulation resumes.
    if (own) own->Sleep();
    GetTransform().SetPosition(back);
    if (own) {
        own->SetPosition(back);
        own->WakeUp();
    }
}

} // namespace Game::Character
