#pragma once
// The menu's additive loader: shows its loading panel, waits half a second, loads a scene beside the open
// ones and shows the progress on its slider until the load is done.

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

#include <string>

namespace Engine {
class Scene;
namespace Ui {
class Slider;
}
} // namespace Engine

namespace Game {

class AsyncSceneLoader : public Engine::Component {
public:
    static constexpr float StartDelay = 0.5f;     ///< seconds of level time before a load or unload starts
    static constexpr float ShownHeadStart = 0.1f; ///< the slider shows a little progress from the first frame

    Engine::Ref<Engine::Ui::Slider> m_Slider;
    Engine::Ref<Engine::SceneObject> m_Panel;

    static void Describe(Engine::Fields& fields);

    void LoadScene(const std::string& sceneName);
    /// Kept for symmetry with LoadScene; the menu never unloads a scene through its loader.
    void UnloadScene(Engine::Scene&) {}
    Engine::Routine UnloadSceneAdditive(std::string sceneName);

    float Progress() const { return progress_; }
    bool Loading() const { return loading_; }

private:
    void OnFrame() override;
    Engine::Routine LoadNewSceneAdditive(std::string sceneName);

    float progress_ = 0;
    bool loading_ = false;
};

} // namespace Game
