#pragma once
// Scenes described under assets/scenes/. Loading builds a scene's objects over several frames, with progress,
// then wakes them together; single loads replace the loaded scenes (objects kept across loads stay),
// additive loads add to them. A scene may name others that come along with it: once it has loaded, each of
// them that is not loaded yet is loaded additively beside it.
//     { "objects": { "Sun": { "components": { "Light": {} } }, "Hero": { "template": "characters/Hero" } },
//       "with": ["Overlay"] }

#include "engine/core/Event.h"
#include "engine/scene/Routine.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class Scene;
class World;

enum class LoadMode { Single, Additive };

/// A scene load or unload in progress. Poll it, or co_await WaitFor(operation).
class SceneOperation {
public:
    bool IsDone() const { return done_; }
    float Progress() const { return progress_; }
    const std::string& SceneName() const { return scene_; }
    /// False when the scene does not exist (the operation is done at once).
    bool Succeeded() const { return succeeded_; }

private:
    friend struct SceneLoader;
    std::string scene_;
    bool done_ = false;
    bool succeeded_ = true;
    float progress_ = 0;
};

namespace SceneLoading {

/// Starts loading a scene; it finishes in a later frame. Null-safe: an unknown scene logs an error and
/// gives an operation that is already done.
std::shared_ptr<SceneOperation> Load(std::string_view name, LoadMode mode);
/// Starts unloading a loaded scene; done in the next frame.
std::shared_ptr<SceneOperation> Unload(std::string_view name);
bool Exists(std::string_view name);

/// Raised when a load has woken its objects, and when an unload has finished.
Event<Scene&, LoadMode>& Loaded();
Event<std::string_view>& Unloaded();

/// Makes the world advance loads in its frame; called once per run.
void Install(World& world);

} // namespace SceneLoading

/// A wait for a scene operation: `co_await WaitFor(operation);` passes after one frame at least.
WaitAwaiter WaitFor(std::shared_ptr<SceneOperation> operation);

} // namespace Engine
