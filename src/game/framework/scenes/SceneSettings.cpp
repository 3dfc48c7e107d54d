/*
 * Loads the settings asset by name and holds the one registered loader with its object.
 */
#include "game/framework/scenes/SceneSettings.h"

#include "game/framework/scenes/AsyncSceneLoader.h"

#include <stdexcept>

namespace Game {

static const bool sceneSettingsRegistered = Engine::RegisterAsset<SceneSettings>();

SceneSettings* SceneSettings::Instance() { return Engine::Assets::Load<SceneSettings>("SceneSettings"); }

void SceneSettings::RegisterLoader(AsyncSceneLoader& loader) {
    // Checked before either write, so a refused second loader leaves the first registration
    // intact.
    if (runtime_.loader) throw std::runtime_error("Second async loader found");
    runtime_.loader = &loader;
    runtime_.loadingPanelInstance = &loader.Owner();
}

} // namespace Game
