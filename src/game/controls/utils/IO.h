/*
 * Declares stateless static functions that tell of failure through their results and not through a
 * message. DeleteDir, CopyDirs and CopyAll return nothing, so a caller that depends on their
 * outcome has to check the disk itself.
 */
#pragma once
// Plain file operations; the camera's parameter sets read and write their JSON files through them.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Game::Character::Utils {

/// File operations on absolute paths.
class IO {
public:
    static std::optional<std::string> ReadTextFile(const std::filesystem::path& path);
    static bool WriteTextFile(const std::filesystem::path& path, std::string_view text);
    static bool WriteBinaryFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
    static bool FileExists(const std::filesystem::path& path);
    // False also when there was nothing to delete or the path is a directory.
    static bool DeleteFile(const std::filesystem::path& path);
    static void DeleteDir(const std::filesystem::path& path);
    // False when the source is not a regular file, or when the target exists and `overwrite` is
    // not set.
    static bool CopyFile(const std::filesystem::path& source, const std::filesystem::path& target, bool overwrite);
    static void CopyDirs(const std::filesystem::path& source, const std::filesystem::path& target);
    static void CopyAll(const std::filesystem::path& source, const std::filesystem::path& target) {
        CopyDirs(source, target);
    }
    static bool RenameFile(const std::filesystem::path& path, const std::string& newName);
    static std::string GetFileName(const std::filesystem::path& path) { return path.filename().string(); }
    // Drops the last extension only: "a.tar.gz" gives "a.tar".
    static std::string GetFileNameWithoutExtension(const std::filesystem::path& path) { return path.stem().string(); }
    /// In lower case, with its dot.
    static std::string GetExtension(const std::filesystem::path& path);
    static std::string ConvertFileSeparators(std::string path);
};

} // namespace Game::Character::Utils
