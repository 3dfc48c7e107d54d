#pragma once
// Where the blood and sparks effects of hits are shown from: the effect singletons register an emitter per
// kind when they wake; a kind without one plays nothing.

#include "engine/core/Math.h"
#include "game/damage/DamageType.h"

#include <functional>

namespace Game::HitEffects {

using Emitter = std::function<void(Engine::Vec3 position)>;

/// Replaces the emitter of a kind for the run; an empty one removes it.
void SetEmitter(HitEffectType type, Emitter emitter);
void Play(HitEffectType type, Engine::Vec3 position);

} // namespace Game::HitEffects
