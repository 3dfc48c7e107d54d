#pragma once
// Marks a collider as a character's own, for trigger points that look for one (a seated player's hit box).

#include "engine/scene/Component.h"

namespace Game {

class CharacterSource : public Engine::Component {};

} // namespace Game
