#pragma once
// The level list of a menu: one button per level, each showing its stars and locked until the level is open.
// Choosing one shows the loading panel and starts the world on that level. The first level is always open.

#include "engine/animation/Animator.h"
#include "engine/scene/Component.h"
#include "game/interface/MenuPanelManager.h"
#include "game/interface/menus/PanelComponents.h"

namespace Engine {
class Animator;
}

namespace Game::UI {

class LevelSelectManager : public Engine::Component {
public:
    static constexpr float LoadDelay = 0.5f; ///< seconds the loading panel shows before the load starts

    static void Describe(Engine::Fields& fields);

    Engine::Ref<Game::UI::MenuPanelManager> MenuPanelManager;
    Engine::Ref<Engine::Animator> LoadingPanel;
    Engine::Ref<LevelButtonController> LevelButtonPrefab;
    int LevelsCount = 0;

    void SelectLevel(int level);

private:
    void OnWake() override;
    void LoadLevel();
};

} // namespace Game::UI
