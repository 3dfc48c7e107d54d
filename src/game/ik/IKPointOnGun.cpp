#include "game/ik/IKPointOnGun.h"

namespace Game::IKanimations {

static const bool registered = Engine::Register<IKPointOnGun>();

} // namespace Game::IKanimations
