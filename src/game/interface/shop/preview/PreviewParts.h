#pragma once
// The parts of the preview room's mannequin: its pose by the shown item, the drag that spins it, and the
// hand that holds a shown weapon.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/interface/shop/GameItem.h"
#include "game/player/Wearables.h"

#include <vector>

namespace Engine {
class Animator;
class Transform;
} // namespace Engine

namespace Game {

/// Poses the mannequin through its animator's integer "AnimationType".
class PrevewAnimationController : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);
    static constexpr const char* AnimationStateName = "AnimationType";

    Engine::Ref<Engine::Animator> animator;
    PreviewAnimType animationToPlay = PreviewAnimType::Rifle;

    void SetPreviewAnimation(PreviewAnimType type);
    PreviewAnimType Current() const { return currenAnimType; }

private:
    void OnWake() override;
    PreviewAnimType currenAnimType = PreviewAnimType::None;
};

/// The mannequin's wear points, and where it holds a shown weapon.
class PreviewStuffHelper : public Character::StuffHelper {
public:
    static void Describe(Engine::Fields& fields);
    Engine::Ref<Engine::Transform> PreviewWeaponPlaceholder;
};

/// Spins its transforms about their own up axes: fast while the player drags, easing back to a slow turn.
class PreviewRotator : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);
    std::vector<Engine::Ref<Engine::Transform>> RotatableTransforms;
    float normalRotationSpeed = 0.1f; ///< degrees a frame
    float rotationSpeed = 1;          ///< degrees a frame

    void ResetRotators();
    float Drag() const { return drug; }

private:
    void OnFrame() override;
    void StoreDefaults();
    float drug = 0, startRotationSpeed = 0, x = 0;
    std::vector<Engine::Quat> defaultRotations;
    bool stored = false;
};

/// Paints a shown vehicle in the colour it is sold in: the generated body is unpainted white until a
/// driven vehicle picks its colour, which a model in the preview room never does.
class PreviewPaint : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);
    static constexpr const char* PaintName = "Paint"; ///< the generator's name for a painted panel
    Engine::Color Colour{1, 1, 1, 1};

private:
    void OnStart() override;
};

} // namespace Game
