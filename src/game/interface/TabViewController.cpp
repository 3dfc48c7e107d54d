/*
 * Eases the look of a row of tabs toward selected or normal on each frame. Tabs are known by the
 * order in which AddTabObserver registered them, and that position is what m_CurrentTab is
 * compared with. Clear forgets the tabs but keeps the current index, so a screen can register its
 * buttons again without losing the selection.
 */
#include "game/interface/TabViewController.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Game {

static const bool tabViewControllerRegistered = Engine::Register<TabViewController>();

namespace {
Engine::Ui::RectTransform* Placement(const Engine::Ref<Engine::Transform>& tab) {
    // Null when the reference is unset or its object has no RectTransform; callers then leave the
    // scale alone.
    return tab ? tab->Owner().Get<Engine::Ui::RectTransform>() : nullptr;
}
} // namespace

void TabViewController::Describe(Engine::Fields& fields) {
    fields.Add("m_AnimationDurationScale", &TabViewController::m_AnimationDurationScale)
        .Add("m_ColorNormal", &TabViewController::m_ColorNormal)
        .Add("m_ColorSelect", &TabViewController::m_ColorSelect)
        .Add("m_ScaleNormal", &TabViewController::m_ScaleNormal)
        .Add("m_ScaleSelect", &TabViewController::m_ScaleSelect)
        .Add("m_AnimationBlocker", &TabViewController::m_AnimationBlocker)
        .Add("m_AutoControlTabs", &TabViewController::m_AutoControlTabs);
}

void TabViewController::Clear() { m_Images.clear(); }

void TabViewController::AddTabObserver(Engine::Ui::Image& background, Engine::Transform& tab,
                                       Engine::SceneObject& observed) {
    m_Images.push_back({&background, &tab, &observed});
}

void TabViewController::DeselectAll() {
    for (const ObserveImage& tab : m_Images) {
        if (auto* image = tab.buttonImage.Get()) image->Colour = m_ColorNormal;
        if (auto* placement = Placement(tab.transformImage)) placement->Scale = m_ScaleNormal;
    }
}

// Enabling the bar always selects the first tab, so a screen that wants another must call
// SetCurrentTab afterwards.
void TabViewController::OnEnable() {
    DeselectAll();
    m_CurrentTab = 0;
}

void TabViewController::OnFrame() {
    if (m_AnimationBlocker && m_AnimationBlocker->ActiveInHierarchy()) return;
    // Unscaled time keeps the tabs moving while the game is paused. At 60 frames a second the
    // default speed gives a step of about 0.083, so a newly selected tab grows from 1 to about
    // 1.0067 in its first frame, and by less in each one after.
    float step = Engine::Time::UnscaledDelta() * m_AnimationDurationScale;
    for (size_t i = 0; i < m_Images.size(); ++i) {
        const ObserveImage& tab = m_Images[i];
        bool shown = m_AutoControlTabs && tab.observeObject && tab.observeObject->ActiveInHierarchy();
        // Several tabs can be lit at once: the current one, and any whose object is showing. An
        // index outside the list selects none by itself.
        bool active = shown || int(i) == m_CurrentTab;
        if (auto* image = tab.buttonImage.Get())
            image->Colour = Engine::Lerp(image->Colour.value_or(m_ColorNormal), active ? m_ColorSelect : m_ColorNormal,
                                         std::min(step, 1.0f));
        if (auto* placement = Placement(tab.transformImage))
            placement->Scale = Engine::Math::Lerp(placement->Scale, active ? m_ScaleSelect : m_ScaleNormal, step);
    }
}

} // namespace Game
