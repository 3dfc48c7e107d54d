#pragma once
// Generated models kept by name under the bake root's "models" folder, so that a start reads what the build (or
// an earlier start) made instead of generating it again. The build empties the folder and bakes it anew whenever
// a generator changes; a file that is missing, damaged or of another layout is made again and written back.

#include "art/kit/BakeStream.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

namespace Art::ModelBake {

/// Raise when the layout of a kept model changes.
inline constexpr uint32_t LayoutVersion = 1;

/// Where the build keeps the models: the bake root's "models".
std::filesystem::path Folder();

/// The kept file of `name`, of the generator `kind` ("vehicles", "people"); names may hold slashes.
std::filesystem::path FileFor(const std::filesystem::path& folder, std::string_view kind, std::string_view name);
/// The file's reader past its heading; nothing when it is missing or its heading is not this name's.
std::optional<BakeReader> Open(const std::filesystem::path& folder, std::string_view kind, std::string_view name);
/// A writer with the heading for `name` written.
BakeWriter Heading(std::string_view name);
/// Writes the file whole, or not at all; false when it could not be written (a folder that is not ours to
/// write, such as an installed game's, only costs the next start the same generation again).
bool Save(const std::filesystem::path& folder, std::string_view kind, std::string_view name, const BakeWriter& w);

/// The model as kept, or made by `make` and kept. `write(writer, model)` and `read(reader, model)` are the
/// model's layout; `read` is false for what cannot be a model. `make` gives nothing for a name that its
/// generator does not know, and nothing is kept then.
template <class Model, class Make, class Write, class Read>
std::optional<Model> Kept(const std::filesystem::path& folder, std::string_view kind, std::string_view name, Make make,
                          Write write, Read read) {
    if (std::optional<BakeReader> r = Open(folder, kind, name)) {
        Model model;
        if (read(*r, model) && r->Good() && r->AtEnd()) return model;
    }
    std::optional<Model> made = make();
    if (made) {
        BakeWriter w = Heading(name);
        write(w, *made);
        Save(folder, kind, name, w);
    }
    return made;
}

/// A mesh as kept, or made by `make` and kept: the generators whose models are one mesh each.
std::optional<MeshData> KeptMesh(const std::filesystem::path& folder, std::string_view kind, std::string_view name,
                                 const std::function<std::optional<MeshData>()>& make);

} // namespace Art::ModelBake
