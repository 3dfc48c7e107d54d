#include "game/interface/TabViewController.h"

#include "engine/ui/Image.h"

namespace Game {

static const bool tabViewControllerRegistered = Engine::Register<TabViewController>();

void TabViewController::Describe(Engine::Fields& fields) {
    fields.Add("SelectedColor", &TabViewController::SelectedColor).Add("NormalColor", &TabViewController::NormalColor);
}

void TabViewController::Clear() { tabs.clear(); }

void TabViewController::AddTabObserver(Engine::Ui::Image& background, Engine::Transform& tab,
                                       Engine::Object& observed) {
    tabs.push_back({background, tab, observed.GetHandle()});
    Refresh();
}

void TabViewController::SetCurrentTab(int index) {
    currentTab = index;
    Refresh();
}

void TabViewController::Refresh() {
    for (size_t i = 0; i < tabs.size(); ++i)
        if (auto* image = tabs[i].Background.Get()) image->Colour = int(i) == currentTab ? SelectedColor : NormalColor;
}

} // namespace Game
