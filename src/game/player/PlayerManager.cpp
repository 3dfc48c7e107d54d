#include "game/player/PlayerManager.h"

#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/framework/Registered.h"
#include "game/player/Player.h"
#include "game/player/PlayerInitializer.h"
#include "game/player/controller/AnimationController.h"

namespace Game::Character {

static const bool registered =
    Engine::Register<PlayerManager>({.WakeOrder = -30}) && Engine::Register<PlayerSetuperHelper>();

void PlayerSetuperHelper::Describe(Engine::Fields& fields) {
    fields.Add("PlayerScript", &PlayerSetuperHelper::PlayerScript)
        .Add("AnimationController", &PlayerSetuperHelper::AnimationController)
        .Add("Initializer", &PlayerSetuperHelper::Initializer)
        .Add("CollisionConfigName", &PlayerSetuperHelper::CollisionConfigName)
        .Add("Rope", &PlayerSetuperHelper::Rope)
        .Add("SuperFly", &PlayerSetuperHelper::SuperFly)
        .Add("SuperKick", &PlayerSetuperHelper::SuperKick);
}

void PlayerManager::Describe(Engine::Fields& fields) {
    fields.Add("PlayerSignlineMask", &PlayerManager::PlayerSignlineMask)
        .Add("PlayerSignlineRadius", &PlayerManager::PlayerSignlineRadius);
}

PlayerManager* PlayerManager::Instance() { return RegisteredOrFound<PlayerManager>(); }

void PlayerManager::OnWake() {
    Registered<PlayerManager>() = this;
    SetDefualtPlayer();
}

void PlayerManager::OnDestroy() {
    if (Registered<PlayerManager>().Get() == this) Registered<PlayerManager>() = {};
}

void PlayerManager::TakeBody(Engine::SceneObject& body) {
    currPlayerInstance = &body;
    Player = body.Get<Character::Player>();
    AnimationController = body.Get<CharacterController::AnimationController>();
}

void PlayerManager::SetDefualtPlayer() {
    Character::Player* found = Engine::World::Current().Find<Character::Player>(true);
    if (!found) return;
    defaultPlayer = found;
    TakeBody(found->Owner());
    defaultAnimationController = AnimationController;
    defaultPlayerInstance = &found->Owner();
    if (!defaultRagdollInstance && found->Ragdoll) {
        defaultRagdollInstance = playerRagdollInstance = &Engine::Instantiate(*found->Ragdoll);
        playerRagdollInstance->SetActive(false);
    }
    defaultHelper = found->Get<PlayerSetuperHelper>();
    Initialise(defaultHelper.Get());
}

void PlayerManager::Initialise(PlayerSetuperHelper* helper) {
    PlayerInitializer* initializer = helper && helper->Initializer ? helper->Initializer.Get() : nullptr;
    if (!initializer && currPlayerInstance) initializer = currPlayerInstance->Get<PlayerInitializer>();
    if (initializer) initializer->Initialaize();
}

PlayerSetuperHelper* PlayerManager::GetDefaultHelper() {
    if (!defaultHelper) SetDefualtPlayer();
    return defaultHelper.Get();
}

Player* PlayerManager::DefaulPlayer() const { return defaultPlayer.Get(); }
CharacterController::AnimationController* PlayerManager::DefaulAnimationController() const {
    return defaultAnimationController.Get();
}
bool PlayerManager::PlayerIsDefault() const { return Player.Get() == defaultPlayer.Get(); }

HitEntity* PlayerManager::PlayerAsTarget() const { return Player.Get(); }

Engine::SceneObject* PlayerManager::PlayerRagdoll() {
    if (!playerRagdollInstance && Player && Player->Ragdoll) {
        playerRagdollInstance = &Engine::Instantiate(*Player->Ragdoll);
        playerRagdollInstance->SetActive(false);
    }
    return playerRagdollInstance.Get();
}

bool PlayerManager::IsGettingInOrOut() const { return AnimationController && AnimationController->IsGettingInOrOut(); }

bool PlayerManager::OnPlayerSignline(const Engine::Transform& target) const {
    if (!Player) return false;
    Engine::Vec3 from = Player->GetTransform().Position();
    Engine::Vec3 to = target.Position();
    return !Engine::Physics::Raycast(from, Engine::Math::Normalize(to - from), Engine::Math::Distance(from, to),
                                     PlayerSignlineMask);
}

bool PlayerManager::OnPlayerSignline(const HitEntity& target, float maxDistance) const {
    if (!Player) return false;
    Engine::Vec3 from = Player->GetTransform().Position() + Player->NPCShootVectorOffset();
    Engine::Vec3 to = target.GetTransform().Position() + target.NPCShootVectorOffset();
    float distance = std::min(Engine::Math::Distance(from, to), maxDistance);
    return !Engine::Physics::Raycast(from, Engine::Math::Normalize(to - from), distance, PlayerSignlineMask);
}

void PlayerManager::RetireRagdoll() {
    if (!playerRagdollInstance) return;
    if (playerRagdollInstance.Get() == defaultRagdollInstance.Get())
        playerRagdollInstance->SetActive(false);
    else
        Engine::Destroy(*playerRagdollInstance);
    playerRagdollInstance = {};
}

void PlayerManager::SwitchPlayer(Engine::SceneObject& bodyTemplate) {
    if (!Player || !currPlayerInstance) return;
    Player->ResetRagdoll();
    Engine::SceneObject& old = *currPlayerInstance;
    Engine::Vec3 at = old.GetTransform().Position();
    Engine::Quat facing = old.GetTransform().Rotation();
    if (&old == defaultPlayerInstance.Get())
        old.SetActive(false);
    else
        Engine::Destroy(old);
    Engine::SceneObject& body = Engine::Instantiate(bodyTemplate, at, facing);
    TakeBody(body);
    RetireRagdoll();
    PlayerRagdoll();
    Initialise(body.Get<PlayerSetuperHelper>());
}

void PlayerManager::ResetPlayer() {
    if (IsOriginalPlayer() || !defaultPlayerInstance || !currPlayerInstance) return;
    if (Player) Player->ResetRagdoll();
    Engine::SceneObject& current = *currPlayerInstance;
    Engine::SceneObject& body = *defaultPlayerInstance;
    body.GetTransform().SetPosition(current.GetTransform().Position());
    body.GetTransform().SetForward(current.GetTransform().Forward());
    Engine::Destroy(current);
    body.SetActive(true);
    TakeBody(body);
    RetireRagdoll();
    playerRagdollInstance = defaultRagdollInstance;
    if (playerRagdollInstance) playerRagdollInstance->SetActive(false);
    Initialise(defaultHelper.Get());
}

} // namespace Game::Character
