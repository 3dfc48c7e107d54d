#pragma once
// A bar of tabs: each tab is a background image that shows whether it is the current one. Screens register
// their tab buttons and set the current tab.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <vector>

namespace Engine::Ui {
class Image;
}

namespace Game {

class TabViewController : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Color SelectedColor{0.18f, 0.769f, 0.714f, 1}; ///< the current tab's background
    Engine::Color NormalColor{0.165f, 0.2f, 0.251f, 1};

    void Clear();
    void AddTabObserver(Engine::Ui::Image& background, Engine::Transform& tab, Engine::Object& observed);
    int CurrentTab() const { return currentTab; }
    void SetCurrentTab(int index);
    size_t TabCount() const { return tabs.size(); }

private:
    struct Tab {
        Engine::Ref<Engine::Ui::Image> Background;
        Engine::Ref<Engine::Transform> Transform;
        Engine::Handle Observed;
    };
    void Refresh();

    std::vector<Tab> tabs;
    int currentTab = 0;
};

} // namespace Game
