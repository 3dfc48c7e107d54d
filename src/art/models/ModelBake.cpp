/*
 * Names, opens and writes the files of kept models, each of which starts with a heading that
 * Heading writes and Open checks; KeptMesh adds the layout for models that are a single mesh.
 */
#include "art/models/ModelBake.h"

#include "engine/assets/Assets.h"

#include <string>

namespace Art::ModelBake {

namespace {
constexpr uint32_t Magic = 0x4C444D4D; // four letters at the head of every kept model
}

std::filesystem::path Folder() { return Engine::Assets::BakeRoot() / "models"; }

std::filesystem::path FileFor(const std::filesystem::path& folder, std::string_view kind, std::string_view name) {
    return folder / kind / (std::string(name) + ".model");
}

// The reads must follow the order in which Heading writes. The stored name has to match too, and
// the reader is handed on standing at the model's own data.
std::optional<BakeReader> Open(const std::filesystem::path& folder, std::string_view kind, std::string_view name) {
    BakeReader r(FileFor(folder, kind, name));
    if (!r.Good() || r.U32() != Magic || r.U32() != LayoutVersion || r.Text() != name || !r.Good()) return std::nullopt;
    return r;
}

BakeWriter Heading(std::string_view name) {
    BakeWriter w;
    w.U32(Magic);
    w.U32(LayoutVersion);
    w.Text(std::string(name));
    return w;
}

bool Save(const std::filesystem::path& folder, std::string_view kind, std::string_view name, const BakeWriter& w) {
    std::filesystem::path file = FileFor(folder, kind, name);
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    return !error && w.Save(file);
}

std::optional<MeshData> KeptMesh(const std::filesystem::path& folder, std::string_view kind, std::string_view name,
                                 const std::function<std::optional<MeshData>()>& make) {
    // A mesh for which Validate reports anything counts as unreadable, so Kept makes it again and
    // writes it back.
    return Kept<MeshData>(
        folder, kind, name, make, [](BakeWriter& w, const MeshData& mesh) { w.Mesh(mesh); },
        [](BakeReader& r, MeshData& mesh) {
            mesh = r.Mesh();
            return mesh.Validate().empty();
        });
}

} // namespace Art::ModelBake
