/*
 * Supplies two pieces of the aiming pose. One component places the left hand during the animator's
 * IK pass while the body aims; the other carries its own object ahead of the player along the main
 * camera's view.
 */
#include "game/player/aiming/AimIK.h"

#include "engine/animation/Animator.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "game/ik/IKController.h"
#include "game/player/Player.h"
#include "game/player/PlayerManager.h"
#include "game/player/controller/AnimationController.h"

namespace Game::Character::CharacterController {

static const bool aimIKRegistered = Engine::Register<ShootinIKHandler>() && Engine::Register<LookAtTracker>();

void ShootinIKHandler::OnStart() {
    anim = Get<Engine::Animator>();
    controller = Get<AnimationController>();
}

void ShootinIKHandler::OnAnimatorIK(int) {
    if (DoIKAnimation && controller && controller->IsAming()) PlaceLeftHand(true);
}

void LookAtTracker::Describe(Engine::Fields& fields) { fields.Add("Controller", &LookAtTracker::Controller); }

void LookAtTracker::OnFrame() {
    // While the look controller is missing or disabled the marker stays where it last stood.
    OstravelinIK::IKController* look = Controller.Get();
    if (!look || !look->IsActiveAndEnabled()) return;
    PlayerManager* players = PlayerManager::Instance();
    Player* player = players ? players->Player.Get() : nullptr;
    Engine::Camera* camera = Engine::Camera::Main();
    if (!player || !camera) return;
    // Measured from the player and not from the camera, so the marker keeps 100 metres from his
    // origin whatever the camera's distance.
    GetTransform().SetPosition(player->GetTransform().Position() + camera->GetTransform().Forward() * Ahead);
}

} // namespace Game::Character::CharacterController
