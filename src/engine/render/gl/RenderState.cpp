/*
 * Remembers the state last sent to GL and returns early when the next one is equal; one differing
 * field sends the whole state again. The memory is shared by all callers, so it can describe only
 * one context at a time.
 */
#include "engine/render/gl/RenderState.h"

#include "engine/render/gl/Gl.h"

#include <optional>

namespace Engine {

namespace {
std::optional<RenderState> applied;
}

void RenderState::Invalidate() { applied.reset(); }

void RenderState::Apply() const {
    if (applied && *applied == *this) return;
    applied = *this;
    if (Blend == BlendMode::Opaque) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        switch (Blend) {
        case BlendMode::Fade:
            // Alpha builds up as coverage: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            // The target's alpha is left as it was, here and in Multiply.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
        case BlendMode::Multiply:
            glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE);
            break;
        case BlendMode::Opaque:
            break;
        }
    }
    if (DepthTest)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    glDepthFunc(DepthLessEqual ? GL_LEQUAL : GL_LESS);
    glDepthMask(DepthWrite ? GL_TRUE : GL_FALSE);
    if (CullBack)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
}

} // namespace Engine
