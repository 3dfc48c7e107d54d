#include "engine/platform/DataFolder.h"

#include <SDL.h>
#include <fmt/format.h>

#include <system_error>

namespace Engine {

std::filesystem::path DataFolder::SystemDefault() {
    // SDL_GetPrefPath creates the folder too, and needs no subsystem to be started. Without an organisation
    // the folder is the game's own name, not one inside another.
    char* path = SDL_GetPrefPath("", "PortMeridian");
    if (!path) return {};
    std::string text(path);
    SDL_free(path);
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

Opened<DataFolder> DataFolder::Open(const std::optional<std::filesystem::path>& folder) {
    std::filesystem::path path = folder ? *folder : SystemDefault();
    if (path.empty()) return Opened<DataFolder>::Fail("This system offers no folder where the game can keep its data.");
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error || !std::filesystem::is_directory(path))
        return Opened<DataFolder>::Fail(fmt::format("The data folder {} cannot be made: {}.", path.string(),
                                                    error ? error.message() : "it is not a folder"));
    Opened<FolderLock> lock = FolderLock::Take(path);
    if (!lock) return Opened<DataFolder>::Fail(lock.Error);
    std::unique_ptr<DataFolder> opened(new DataFolder);
    opened->path_ = std::filesystem::absolute(path, error);
    if (error) opened->path_ = path;
    opened->lock_ = std::move(lock.Value);
    return Opened<DataFolder>{std::move(opened), {}};
}

} // namespace Engine
