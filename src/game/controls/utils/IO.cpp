/*
 * Wraps the standard streams and filesystem calls so that the usual failures come back as an empty
 * optional or false, or are ignored where nothing is returned. DeleteFile and CopyFile first ask
 * FileExists, which accepts regular files only, and CopyDirs copies each file through CopyFile.
 */
#include "game/controls/utils/IO.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace Game::Character::Utils {

std::optional<std::string> IO::ReadTextFile(const std::filesystem::path& path) {
    // Binary mode keeps line endings as they are stored. An empty file gives an empty string,
    // while one that cannot be opened gives no value.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool IO::WriteTextFile(const std::filesystem::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // If the file could not be opened, the stream is already in its failed state: this writes
    // nothing and the result is false.
    out << text;
    return bool(out);
}

bool IO::WriteBinaryFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

bool IO::FileExists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

bool IO::DeleteFile(const std::filesystem::path& path) {
    std::error_code error;
    return FileExists(path) && std::filesystem::remove(path, error);
}

void IO::DeleteDir(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::remove_all(path, error);
}

bool IO::CopyFile(const std::filesystem::path& source, const std::filesystem::path& target, bool overwrite) {
    // Settles the overwrite question here, so the copy below can always use overwrite_existing.
    if (!FileExists(source) || (FileExists(target) && !overwrite)) return false;
    std::error_code error;
    return std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing, error);
}

// Merges into the target: files of the same name are replaced, and others already there stay.
// Files of one level are copied before its subdirectories are entered.
void IO::CopyDirs(const std::filesystem::path& source, const std::filesystem::path& target) {
    std::error_code error;
    std::filesystem::create_directories(target, error);
    for (const auto& entry : std::filesystem::directory_iterator(source, error))
        if (entry.is_regular_file()) CopyFile(entry.path(), target / entry.path().filename(), true);
    for (const auto& entry : std::filesystem::directory_iterator(source, error))
        if (entry.is_directory()) CopyDirs(entry.path(), target / entry.path().filename());
}

bool IO::RenameFile(const std::filesystem::path& path, const std::string& newName) {
    std::error_code error;
    // The new name is joined to the old parent, so "sets/a.json" with "b.json" becomes
    // "sets/b.json".
    std::filesystem::rename(path, path.parent_path() / newName, error);
    return !error;
}

std::string IO::GetExtension(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    // The character is taken as unsigned because tolower is undefined for negative values.
    // "Photo.JSON" gives ".json".
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension;
}

std::string IO::ConvertFileSeparators(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

} // namespace Game::Character::Utils
