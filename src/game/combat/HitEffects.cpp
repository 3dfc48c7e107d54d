/*
 * Keeps one emitter per effect kind, for the length of a run, and calls it with the position of a
 * hit; a kind whose index is 2 or more is ignored on both paths.
 */
#include "game/combat/HitEffects.h"

#include "engine/core/RunState.h"

#include <array>

namespace Game::HitEffects {

namespace {
constexpr size_t KindCount = 2;
std::array<Emitter, KindCount>& Emitters() {
    static Engine::RunStatic<std::array<Emitter, KindCount>> emitters;
    return *emitters;
}
} // namespace

void SetEmitter(HitEffectType type, Emitter emitter) {
    size_t index = size_t(type);
    if (index < KindCount) Emitters()[index] = std::move(emitter);
}

void Play(HitEffectType type, Engine::Vec3 position) {
    size_t index = size_t(type);
    if (index < KindCount && Emitters()[index]) Emitters()[index](position);
}

} // namespace Game::HitEffects
