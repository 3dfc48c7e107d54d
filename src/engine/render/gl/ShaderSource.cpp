#include "engine/render/gl/ShaderSource.h"

#include "engine/core/Log.h"

#include <fstream>
#include <sstream>

namespace Engine {

namespace {
std::string& Folder() {
    static std::string folder = "assets/shaders";
    return folder;
}
} // namespace

void SetShaderFolder(std::string folder) { Folder() = std::move(folder); }
const std::string& ShaderFolder() { return Folder(); }

std::optional<std::string> ReadShaderSource(std::string_view name) {
    std::string path = Folder() + "/" + std::string(name);
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Log::Error("Shader file {} cannot be read", path);
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace Engine
