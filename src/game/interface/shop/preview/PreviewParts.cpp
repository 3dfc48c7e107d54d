/*
 * Gives the preview mannequin its pose and turning, and colours a shown model's painted panels. A
 * pose goes to the animator as an integer, with a copy kept so that repeated requests cost
 * nothing. The turning runs each frame from the horizontal input axis and works on rotations
 * remembered before the first turn, so a reset can bring them back. Panels are coloured once, at
 * start, picked by their object's name.
 */
#include "game/interface/shop/preview/PreviewParts.h"

#include "engine/animation/Animator.h"
#include "engine/input/InputRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Game {

static const bool previewPartsRegistered = Engine::Register<PrevewAnimationController>() &&
                                           Engine::Register<PreviewStuffHelper>() &&
                                           Engine::Register<PreviewRotator>() && Engine::Register<PreviewPaint>();

void PrevewAnimationController::Describe(Engine::Fields& fields) {
    fields.Add("animator", &PrevewAnimationController::animator)
        .Add("animationToPlay", &PrevewAnimationController::animationToPlay);
}

void PrevewAnimationController::OnWake() {
    if (!animator) animator = Owner().Get<Engine::Animator>();
    // Starts from the animator's own value, so the early return in SetPreviewAnimation compares
    // against the pose really set.
    if (auto* a = animator.Get()) currenAnimType = PreviewAnimType(a->GetInt(AnimationStateName));
}

void PrevewAnimationController::SetPreviewAnimation(PreviewAnimType type) {
    if (type == currenAnimType) return;
    if (auto* a = animator.Get()) a->SetInt(AnimationStateName, int(type));
    currenAnimType = type;
}

void PreviewStuffHelper::Describe(Engine::Fields& fields) {
    Character::StuffHelper::Describe(fields);
    fields.Add("PreviewWeaponPlaceholder", &PreviewStuffHelper::PreviewWeaponPlaceholder);
}

void PreviewPaint::Describe(Engine::Fields& fields) { fields.Add("Color", &PreviewPaint::Colour); }

void PreviewPaint::OnStart() {
    for (Engine::Renderer* renderer : Owner().GetAllInChildren<Engine::Renderer>(true))
        if (renderer->Owner().Name() == PaintName) renderer->SetColor(Colour);
}

void PreviewRotator::Describe(Engine::Fields& fields) {
    fields.Add("RotatableTransforms", &PreviewRotator::RotatableTransforms)
        .Add("normalRotationSpeed", &PreviewRotator::normalRotationSpeed)
        .Add("rotationSpeed", &PreviewRotator::rotationSpeed);
}

void PreviewRotator::StoreDefaults() {
    defaultRotations.clear();
    // An empty reference still gets an entry, which keeps both lists matched by index for
    // ResetRotators.
    for (const auto& transform : RotatableTransforms)
        defaultRotations.push_back(transform ? transform->LocalRotation() : Engine::Math::Identity);
    stored = true;
}

void PreviewRotator::OnFrame() {
    if (!stored) StoreDefaults();
    float h = Engine::InputRegistry::Current().Axis("Horizontal");
    drug = -h;
    if (h != 0) {
        x = 0;
        // Speed is opposite in sign to the input: h = 0.1 gives -30 degrees this frame.
        startRotationSpeed = rotationSpeed = h * -300;
    } else if (rotationSpeed != normalRotationSpeed) {
        // Easing takes about 100 frames from the last input: from -30 toward 0.1, x = 0.5 gives
        // -14.95.
        x += 0.01f;
        rotationSpeed = Engine::Math::Lerp(startRotationSpeed, normalRotationSpeed, x);
    }
    // Per frame, not per second: the room turns at the frame rate, which is capped.
    for (const auto& transform : RotatableTransforms)
        if (transform)
            transform->SetLocalRotation(transform->LocalRotation() *
                                        Engine::Math::AngleAxis(rotationSpeed, Engine::Vec3(0, 1, 0)));
}

void PreviewRotator::ResetRotators() {
    if (!stored) StoreDefaults();
    // At the normal speed OnFrame skips its easing branch, so an unfinished spin does not resume
    // after the reset.
    rotationSpeed = normalRotationSpeed;
    for (size_t i = 0; i < RotatableTransforms.size() && i < defaultRotations.size(); ++i)
        if (RotatableTransforms[i]) RotatableTransforms[i]->SetLocalRotation(defaultRotations[i]);
}

} // namespace Game
