#pragma once
// The scene's registry of the player's body: it finds the default body when it wakes, makes the body's
// ragdoll once, answers which body, avatar and controllers are the player's and whether something can see the
// player, and swaps the body for another template and back.

#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"

namespace Game {
class HitEntity;
}

namespace Game::Character {

class Player;
class PlayerInitializer;
namespace CharacterController {
class AnimationController;
}

/// On the root of every player body template: what the body is made of.
class PlayerSetuperHelper : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Ref<Character::Player> PlayerScript;
    Engine::Ref<CharacterController::AnimationController> AnimationController;
    Engine::Ref<PlayerInitializer> Initializer;
    std::string CollisionConfigName = "Default"; ///< the camera collision set of this body
    bool Rope = false, SuperFly = false, SuperKick = false;
};

class PlayerManager : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    Engine::LayerMask PlayerSignlineMask = Engine::LayerMask::All();
    float PlayerSignlineRadius = 50; ///< metres, the longest line of sight

    Engine::Ref<Character::Player> Player;
    Engine::Ref<CharacterController::AnimationController> AnimationController;

    /// The registered manager, else the scene's one.
    static PlayerManager* Instance();

    Character::Player* DefaulPlayer() const;
    CharacterController::AnimationController* DefaulAnimationController() const;
    /// What enemies aim at: the avatar.
    HitEntity* PlayerAsTarget() const;
    /// The ragdoll of the body in use, made on first use.
    Engine::SceneObject* PlayerRagdoll();
    bool PlayerIsDefault() const;
    bool IsOriginalPlayer() const { return currPlayerInstance.Get() == defaultPlayerInstance.Get(); }
    bool IsGettingInOrOut() const;
    bool OnPlayerSignline(const Engine::Transform& target) const;
    bool OnPlayerSignline(const HitEntity& target) const { return OnPlayerSignline(target, PlayerSignlineRadius); }
    bool OnPlayerSignline(const HitEntity& target, float maxDistance) const;
    PlayerSetuperHelper* GetDefaultHelper();
    /// Puts a body made from `bodyTemplate` in the place of the current one.
    void SwitchPlayer(Engine::SceneObject& bodyTemplate);
    /// Back to the default body.
    void ResetPlayer();

private:
    void OnWake() override;
    void OnDestroy() override;
    void SetDefualtPlayer();
    void TakeBody(Engine::SceneObject& body);
    void Initialise(PlayerSetuperHelper* helper);
    void RetireRagdoll();

    Engine::Ref<Character::Player> defaultPlayer;
    Engine::Ref<CharacterController::AnimationController> defaultAnimationController;
    Engine::Ref<Engine::SceneObject> defaultPlayerInstance;
    Engine::Ref<PlayerSetuperHelper> defaultHelper;
    Engine::Ref<Engine::SceneObject> defaultRagdollInstance;
    Engine::Ref<Engine::SceneObject> currPlayerInstance;
    Engine::Ref<Engine::SceneObject> playerRagdollInstance;
};

} // namespace Game::Character
