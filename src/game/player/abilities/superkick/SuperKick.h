#pragma once
// The super kick: while something kickable stands in the trigger in front of the hero, the kick button shows.
// Pressing it plays the kick and spends stamina; half a second later the target is hit and launched: a person
// falls as a ragdoll and flies, a car loses its brakes and is shoved, a prop breaks loose.

#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"
#include "game/damage/ForceMultipliers.h"

namespace Engine {
class RigidBody;
}

namespace Game::Character {

class Player;
namespace CharacterController {
class AnimationController;
}

class SuperKick : public Engine::Component {
public:
    static constexpr const char* SuperKickAxisName = "SuperKick";
    static constexpr float MaxKickDistance = 5; ///< metres from the hero beyond which a target is forgotten
    static constexpr float KickCooldown = 3;    ///< seconds between two kicks

    static void Describe(Engine::Fields& fields);

    /// A kick is under way; the hero does not get into a vehicle meanwhile.
    static bool& isInKickState();

    Engine::Ref<Engine::SceneObject> SuperKickButton;
    float TimeOffsetForAnimation = 0.5f; ///< seconds from the press to the hit
    float kickDamage = 100;
    float HorizontalPushForce = 700;
    float VerticalPushForce = 250;
    bool IgnoreMass = true; ///< the push scales with the target's mass, so every body gets the same kick
    int staminaForKick = 50;
    ForceMultipliers multipliers;
    /// What the trigger takes for a target: people, bodies, vehicles and props, not the street or the walls.
    Engine::LayerMask TargetLayers = Engine::LayerMask::All();

    bool KickConditions() const;
    void Reset();
    void Kick();
    void StartAnim();
    void Push(Engine::RigidBody& body, float multiplier);
    void EnableButton();
    void KickProcessing();
    void StaminaProcessing(bool spendStamina);
    void GroundCheck();
    void DistanceCheck();

    Engine::SceneObject* LastTarget() const { return lastTarget.Get(); }

private:
    void OnStart() override;
    void OnFrame() override;
    void OnFixedStep() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTriggerStay(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    /// The hero's own body and ragdoll are never a target.
    bool IsOwnBody(const Engine::SceneObject& object) const;
    void PlayKickSound(int sound) const;

    Engine::Ref<Engine::SceneObject> lastTarget;
    Engine::Vec3 hitPosition{0};
    float distance = 0;
    float currentMultipler = 0;
    float kickTimer = 0;
    bool isAbleToKick = false, isGrounded = false, isEnoughStamina = false, isEnoughClose = false;
    Engine::Ref<CharacterController::AnimationController> animationController;
    Engine::Ref<Player> player;
};

} // namespace Game::Character
