#pragma once
// Settings of the scene set, read once from the configuration asset "SceneSettings", with a place for the
// menu's loader while the game runs. One loader at a time may be registered.

#include "engine/assets/Assets.h"

namespace Game {

class AsyncSceneLoader;

class SceneSettings : public Engine::Asset {
public:
    struct RuntimeReference {
        Engine::Ref<AsyncSceneLoader> loader;
        Engine::Ref<Engine::SceneObject> loadingPanelInstance; ///< the loader's own object
    };

    static void Describe(Engine::Fields&) {}

    /// Loaded on first use and kept; null when the asset cannot be read.
    static SceneSettings* Instance();

    /// Keeps the loader and its object; throws "Second async loader found" when one is kept already.
    void RegisterLoader(AsyncSceneLoader& loader);
    const RuntimeReference& Runtime() const { return runtime_; }

private:
    RuntimeReference runtime_;
};

} // namespace Game
