#pragma once
// The main menu's own actions: a new game and leaving the game, each behind a question.

#include "engine/scene/Component.h"

namespace Game::UI {

class MenuPanelManager;

class UIMenu : public Engine::Component {
public:
    Engine::Ref<MenuPanelManager> PanelManager;
    static void Describe(Engine::Fields& fields);

    void StartNewGame();
    void CloseApplication();
};

} // namespace Game::UI
