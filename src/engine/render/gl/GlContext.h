#pragma once
// Whether a GL context is current, and which one. GPU objects (meshes, textures) may be made before the
// context and outlive it, so they create their GL names lazily, remake them for a new context and free
// them only while theirs lives.

namespace Engine::GlContext {

bool Alive();
/// Grows each time a context starts; a GL name made under another generation is gone.
unsigned Generation();
/// Set by the drawing system when it starts (true) and ends (false).
void SetAlive(bool alive);

} // namespace Engine::GlContext
