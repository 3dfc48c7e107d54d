#pragma once
// A bar of tabs: each tab is a background image and a transform that ease toward the selected colour and
// scale while the tab is the current one (or, when the bar follows its tabs, while the object it stands for is
// shown), and back toward the normal ones otherwise. Screens register their tab buttons and set the current tab.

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

    float m_AnimationDurationScale = 5; ///< how fast the tabs ease, per second
    Engine::Color m_ColorNormal{0.165f, 0.2f, 0.251f, 1};
    Engine::Color m_ColorSelect{0.18f, 0.769f, 0.714f, 1}; ///< the current tab's background
    float m_ScaleNormal = 1, m_ScaleSelect = 1.08f;
    Engine::Ref<Engine::SceneObject> m_AnimationBlocker; ///< while it is shown the tabs hold still
    bool m_AutoControlTabs = true;                       ///< a tab is also current while its object is shown

    void Clear();
    void AddTabObserver(Engine::Ui::Image& background, Engine::Transform& tab, Engine::SceneObject& observed);
    /// Puts every tab back to normal at once.
    void DeselectAll();
    void SetCurrentTab(int index) { m_CurrentTab = index; }

private:
    struct ObserveImage {
        Engine::Ref<Engine::Ui::Image> buttonImage;
        Engine::Ref<Engine::Transform> transformImage;
        Engine::Ref<Engine::SceneObject> observeObject;
    };
    void OnEnable() override;
    void OnFrame() override;

    std::vector<ObserveImage> m_Images;
    int m_CurrentTab = 0;
};

} // namespace Game
