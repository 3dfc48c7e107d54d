#include "game/controls/utils/Debug.h"

#include "engine/core/RunState.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace Game::Character::Utils {

// ---- Debug

void Debug::Assert(bool condition, std::string_view message) {
    if (!condition) Engine::Log::Error("Assert! {}", message);
}

Engine::Vec3 Debug::GetCentroid(const Engine::SceneObject& object) {
    std::vector<Engine::MeshRenderer*> meshes = object.GetAllInChildren<Engine::MeshRenderer>(true);
    if (!meshes.empty()) {
        Engine::Vec3 sum(0);
        for (auto* mesh : meshes) sum += mesh->WorldBounds().Center();
        return sum / float(meshes.size());
    }
    if (auto* skinned = object.GetInChildren<Engine::SkinnedMeshRenderer>(true)) return skinned->WorldBounds().Center();
    return object.GetTransform().Position();
}

void Debug::SetVisible(const Engine::SceneObject& object, bool visible, bool includeInactive) {
    for (auto* mesh : object.GetAllInChildren<Engine::MeshRenderer>(includeInactive)) mesh->SetEnabled(visible);
    for (auto* skinned : object.GetAllInChildren<Engine::SkinnedMeshRenderer>(includeInactive))
        skinned->SetEnabled(visible);
}

void Debug::EnableCollider(const Engine::SceneObject& object, bool enable) {
    for (auto* collider : object.GetAllInChildren<Engine::Collider>(true)) collider->SetEnabled(enable);
}

void Debug::SetActiveRecursively(Engine::SceneObject* object, bool active) {
    if (!object) return;
    Engine::Transform& transform = object->GetTransform();
    for (size_t i = 0; i < transform.ChildCount(); ++i) SetActiveRecursively(&transform.Child(i).Owner(), active);
    object->SetActive(active);
}

void Debug::Destroy(Engine::Object& object, bool) { Engine::Destroy(object); }

// ---- Profiler

namespace {
struct Stopwatch {
    std::chrono::steady_clock::time_point Started;
    std::chrono::steady_clock::duration Elapsed{0};
};
std::map<std::string, Stopwatch>& Segments() {
    static Engine::RunStatic<std::map<std::string, Stopwatch>> segments;
    return *segments;
}
} // namespace

void Profiler::Start(const std::string& name) {
    Stopwatch& watch = Segments()[name];
    watch.Elapsed = {};
    watch.Started = std::chrono::steady_clock::now();
}

void Profiler::Stop(const std::string& name) {
    Stopwatch& watch = Segments().at(name);
    watch.Elapsed = std::chrono::steady_clock::now() - watch.Started;
}

std::string Profiler::GetResults() {
    std::string lines;
    for (const auto& [name, watch] : Segments()) {
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(watch.Elapsed).count();
        auto us = std::chrono::duration_cast<std::chrono::microseconds>(watch.Elapsed).count();
        lines += fmt::format("{} {} [ms] | {} [us]\n", name, ms, us);
    }
    return lines;
}

// ---- IO

std::optional<std::string> IO::ReadTextFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool IO::WriteTextFile(const std::filesystem::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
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
    if (!FileExists(source) || (FileExists(target) && !overwrite)) return false;
    std::error_code error;
    return std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing, error);
}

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
    std::filesystem::rename(path, path.parent_path() / newName, error);
    return !error;
}

std::string IO::GetExtension(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension;
}

std::string IO::ConvertFileSeparators(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

} // namespace Game::Character::Utils
