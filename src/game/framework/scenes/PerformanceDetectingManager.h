#pragma once
// Sends a device that was never measured from the menu to the benchmark: the menu's first panel stays shut
// and the scene switch beside this component loads the benchmark.

#include "engine/scene/Component.h"

namespace Game {

namespace UI {
class MenuPanelManager;
}

class PerformanceDetectingManager : public Engine::Component {
public:
    Engine::Ref<UI::MenuPanelManager> MenuPanelManager;

    static void Describe(Engine::Fields& fields) {
        fields.Add("MenuPanelManager", &PerformanceDetectingManager::MenuPanelManager);
    }

private:
    void OnStart() override;
};

} // namespace Game
