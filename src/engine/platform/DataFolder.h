#pragma once
// The folder that holds what the game keeps on the device: the profile, the log and screenshots. It is the
// folder given on the command line, or the system's place for this application's data. Opening it creates
// it when missing and locks it for the life of the process, so that two copies never share one profile.
// Main thread only.

#include "engine/platform/FolderLock.h"
#include "engine/platform/Opened.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class DataFolder {
public:
    static constexpr const char* ProfileFile = "profile.db";
    static constexpr const char* LogFile = "meridian.log";

    /// `folder` as given by --data-dir; without it, the system's data folder for the game.
    static Opened<DataFolder> Open(const std::optional<std::filesystem::path>& folder);

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path File(std::string_view name) const { return path_ / name; }
    std::filesystem::path Profile() const { return File(ProfileFile); }
    std::filesystem::path Log() const { return File(LogFile); }

    /// The system's data folder for the game (SDL's preference path); empty when the system has none.
    static std::filesystem::path SystemDefault();

private:
    DataFolder() = default;

    std::filesystem::path path_;
    std::unique_ptr<FolderLock> lock_;
};

} // namespace Engine
