/*
 * Counts contexts by the flag's changes from false to true; setting true twice keeps the same
 * generation.
 */
#include "engine/render/gl/GlContext.h"

namespace Engine::GlContext {

namespace {
bool alive = false;
unsigned generation = 0;
} // namespace

bool Alive() { return alive; }
unsigned Generation() { return generation; }
void SetAlive(bool value) {
    if (value && !alive) ++generation;
    alive = value;
}

} // namespace Engine::GlContext
