/*
 * Empties GL's pending errors into the log, so the next check reports only what was raised after
 * this one.
 */
#include "engine/render/gl/Gl.h"

#include "engine/core/Log.h"

namespace Engine::Gl {

bool CheckErrors(const char* where) {
    bool clean = true;
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        Log::Error("GL error 0x{:04x} at {}", unsigned(error), where);
        clean = false;
    }
    return clean;
}

} // namespace Engine::Gl
