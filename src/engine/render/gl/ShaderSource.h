#pragma once
// Where shader text comes from. The game reads GLSL ES 3.00 files from its assets at run time; every
// read goes through ReadShaderSource so that the asset layer can take it over in one place.

#include <optional>
#include <string>
#include <string_view>

namespace Engine {

/// The folder that holds the shader files ("assets/shaders").
void SetShaderFolder(std::string folder);

/// The text of one shader file ("lit.frag"), or nothing (logged) when it cannot be read.
std::optional<std::string> ReadShaderSource(std::string_view name);

} // namespace Engine
