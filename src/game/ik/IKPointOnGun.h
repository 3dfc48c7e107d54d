#pragma once
// The grip of a two-handed weapon model: while the weapon is out in the player's hands, his left hand holds
// it. The same models in other hands (police officers, a tank's turret) find no player above them and do
// nothing.

#include "game/ik/HandTargets.h"
#include "game/player/aiming/AimIK.h"

namespace Game::IKanimations {

class IKPointOnGun : public IK::HandTarget<Character::CharacterController::ShootinIKHandler> {};

} // namespace Game::IKanimations
