/*
 * Reads shader text from the assets under shaders/, or from loose files once SetShaderFolder has
 * given a non-empty folder. The choice is made at each read, so a folder set later affects only
 * the reads after it.
 */
#include "engine/render/gl/ShaderSource.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"

#include <fstream>
#include <sstream>

namespace Engine {

namespace {
std::string& Folder() {
    static std::string folder; // empty: the assets folder's shaders/
    return folder;
}
} // namespace

void SetShaderFolder(std::string folder) { Folder() = std::move(folder); }

std::optional<std::string> ReadShaderSource(std::string_view name) {
    if (Folder().empty()) {
        auto text = Assets::ReadText("shaders/" + std::string(name));
        if (!text) Log::Error("shaders/{}: there is no such shader", name);
        return text;
    }
    std::string path = Folder() + "/" + std::string(name);
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Log::Error("Shader file {} cannot be read", path);
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file only sets the fail bit of this stream, so the caller gets an empty text and
    // not nullopt.
    text << file.rdbuf();
    return text.str();
}

} // namespace Engine
