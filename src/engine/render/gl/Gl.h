#pragma once
// The one place that includes the OpenGL ES 3.0 headers. Only files under engine/render include it.

#include <GLES3/gl3.h>

namespace Engine::Gl {

/// Logs (as an error) any GL errors raised since the last call, naming where they were found.
/// Returns false when there were some.
bool CheckErrors(const char* where);

} // namespace Engine::Gl
