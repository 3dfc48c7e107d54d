#pragma once
// Developer aids of the camera and controls: null-safe scene-object operations and logging,
// named stopwatches and plain file operations (the camera's parameter sets read and write their
// JSON files through IO).

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Game::Character::Utils {

class Debug {
public:
    /// A false condition logs "Assert! " and the message as an error.
    static void Assert(bool condition, std::string_view message);
    template <class... A>
    static void Log(fmt::format_string<A...> format, A&&... args) {
        Engine::Log::Info(format, std::forward<A>(args)...);
    }
    static void Log(const Engine::Object& object) { Engine::Log::Info("{}", object.DebugName()); }
    static void ClearLog() {}
    /// The mean centre of the meshes below the object, else of its first skinned mesh, else its position.
    static Engine::Vec3 GetCentroid(const Engine::SceneObject& object);
    static void SetVisible(const Engine::SceneObject& object, bool visible, bool includeInactive);
    static void EnableCollider(const Engine::SceneObject& object, bool enable);
    static bool IsActive(const Engine::SceneObject* object) { return object && object->ActiveSelf(); }
    static void SetActive(Engine::SceneObject* object, bool active) {
        if (object) object->SetActive(active);
    }
    /// The children first, depth first, then the object.
    static void SetActiveRecursively(Engine::SceneObject* object, bool active);
    /// Destroyed at the end of the frame; there are no assets to spare outside a run.
    static void Destroy(Engine::Object& object, bool allowDestroyingAssets = false);
};

/// Named stopwatches.
class Profiler {
public:
    static void Start(const std::string& name);
    /// Stopping a name never started throws std::out_of_range.
    static void Stop(const std::string& name);
    /// One line per name: "NAME 12 [ms] | 12345 [us]".
    static std::string GetResults();
};

/// File operations on absolute paths.
class IO {
public:
    static std::optional<std::string> ReadTextFile(const std::filesystem::path& path);
    static bool WriteTextFile(const std::filesystem::path& path, std::string_view text);
    static bool WriteBinaryFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
    static bool FileExists(const std::filesystem::path& path);
    static bool DeleteFile(const std::filesystem::path& path);
    static void DeleteDir(const std::filesystem::path& path);
    static bool CopyFile(const std::filesystem::path& source, const std::filesystem::path& target, bool overwrite);
    static void CopyDirs(const std::filesystem::path& source, const std::filesystem::path& target);
    static void CopyAll(const std::filesystem::path& source, const std::filesystem::path& target) {
        CopyDirs(source, target);
    }
    static bool RenameFile(const std::filesystem::path& path, const std::string& newName);
    static std::string GetFileName(const std::filesystem::path& path) { return path.filename().string(); }
    static std::string GetFileNameWithoutExtension(const std::filesystem::path& path) { return path.stem().string(); }
    /// In lower case, with its dot.
    static std::string GetExtension(const std::filesystem::path& path);
    static std::string ConvertFileSeparators(std::string path);
};

} // namespace Game::Character::Utils
