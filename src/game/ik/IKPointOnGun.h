#pragma once
// The grip of one of the player's two-handed weapon models: while the weapon is out, the player's left hand
// holds it. Only the player's own weapon models carry it, since a copy in another's hands would take over the
// player's handler.

#include "game/ik/HandTargets.h"
#include "game/player/aiming/AimIK.h"

namespace Game::IKanimations {

class IKPointOnGun : public IK::HandTarget<Character::CharacterController::ShootinIKHandler> {};

} // namespace Game::IKanimations
