/*
 * Registers the grip component with the engine during static initialisation.
 */
#include "game/ik/IKPointOnGun.h"

namespace Game::IKanimations {

static const bool ikPointOnGunRegistered = Engine::Register<IKPointOnGun>();

} // namespace Game::IKanimations
