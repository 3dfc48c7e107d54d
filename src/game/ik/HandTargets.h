#pragma once
// Puts a character's left hand on a held weapon through the animator's own IK pass. A weapon model carries a
// hand target; while it is enabled it switches the character's hand handler on and moves the handler's
// left-hand target and elbow hint onto the weapon every frame. The shop's mannequin has a PreviewIKHandler and
// its weapon models a PreviewHandTarget; the player in the game has a ShootinIKHandler and IKPointOnGun.
// Main thread only.

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace Engine {
class Animator;
}

namespace Game::IK {

/// What a hand target needs of its handler.
class HandHandler : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    float ikWeightHand = 1;  ///< position and rotation weight of the left-hand goal
    float ikWeightElbow = 1; ///< weight of the left-elbow hint
    bool DoIKAnimation = false;
    /// The grip is taken by his right hand: a long gun held in his left, at his left shoulder. The targets stay
    /// the weapon's; only the hand that takes them changes.
    bool RightHandOnGrip = false;
    Engine::Ref<Engine::Transform> leftIKHandTarget, leftIKHandHint;

    void TurnThisShitOff() { DoIKAnimation = false; }
    void TurnThisShitOn() { DoIKAnimation = true; }

protected:
    /// The grip hand's goal and elbow hint of this IK pass: on the targets, or the hand let go.
    void PlaceLeftHand(bool placed) const;
    Engine::Ref<Engine::Animator> anim;
};

/// The weapon's side: the grip that the left hand takes, and the point the elbow points to.
template <class Handler>
class HandTarget : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields) {
        fields.Add("LeftHandHintOnWeapon", &HandTarget::LeftHandHintOnWeapon);
    }

    Engine::Ref<Handler> IKHandler;
    Engine::Ref<Engine::Transform> LeftHandTargetOnPlayer;
    Engine::Ref<Engine::Transform> LeftHandHintOnWeapon;
    Engine::Ref<Engine::Transform> LeftHandHintOnPlayer;

private:
    // The handler is the one of the character holding the weapon, above it. A copy lying in a pool, on a
    // tank's turret or in another character's hands has none and leaves every hand alone.
    void OnEnable() override {
        IKHandler = GetInParent<Handler>();
        Handler* handler = IKHandler.Get();
        // A copy handed on from the player's hands keeps nothing of his.
        LeftHandTargetOnPlayer = handler ? handler->leftIKHandTarget : nullptr;
        LeftHandHintOnPlayer = handler ? handler->leftIKHandHint : nullptr;
        if (handler) handler->DoIKAnimation = true;
    }
    void OnDisable() override {
        Handler* handler = IKHandler.Get();
        if (!handler) return;
        // The next weapon may have been enabled before this one goes: its hand stays on.
        for (HandTarget* other : handler->Owner().template GetAllInChildren<HandTarget>())
            if (other != this && other->IsActiveAndEnabled() && other->IKHandler == handler) return;
        handler->DoIKAnimation = false;
    }
    void OnFrame() override {
        if (Engine::Transform* target = LeftHandTargetOnPlayer.Get())
            target->SetPose(GetTransform().Position(), GetTransform().Rotation());
        if (LeftHandHintOnWeapon && LeftHandHintOnPlayer)
            LeftHandHintOnPlayer->SetPosition(LeftHandHintOnWeapon->Position());
    }
};

/// The shop mannequin's handler.
class PreviewIKHandler : public HandHandler {
public:
    static void Describe(Engine::Fields& fields);

private:
    void OnStart() override;
    void OnAnimatorIK(int layer) override;
};

class PreviewHandTarget : public HandTarget<PreviewIKHandler> {};

} // namespace Game::IK
