/*
 * Guides the player to the item a task asks for and eases interface elements in as they appear.
 * SetTargetItem stores the goal and narrows the shop's category tabs; from then on OnLateUpdate
 * compares the goal with the shop's current selection and category each frame and moves the ring
 * or lights the buy button to match. The shop and exit button highlights are switched only through
 * their own methods. PresentationUIComponent keeps the progress of one element's entrance, while
 * the PresentationConfig it refers to supplies the speed, curve, axis and distance.
 */
#include "game/interface/shop/panels/Highlights.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widget.h"
#include "game/framework/Registered.h"
#include "game/interface/OptionalWidgets.h"
#include "game/interface/shop/GameItem.h"
#include "game/interface/shop/ShopManager.h"

#include <algorithm>

namespace Game {

static const bool highlightsRegistered = Engine::Register<UIHighlightsManager>() &&
                                         Engine::RegisterAsset<PresentationConfig>() &&
                                         Engine::Register<PresentationUIComponent>();

void UIHighlightsManager::Describe(Engine::Fields& fields) {
    fields.Add("m_ShopButtons", &UIHighlightsManager::m_ShopButtons)
        .Add("m_ExitShopButton", &UIHighlightsManager::m_ExitShopButton)
        .Add("m_BuyShopButton", &UIHighlightsManager::m_BuyShopButton)
        .Add("m_DinamicHighLights", &UIHighlightsManager::m_DinamicHighLights);
}

UIHighlightsManager* UIHighlightsManager::Instance() { return Registered<UIHighlightsManager>().Get(); }

void UIHighlightsManager::OnWake() { Registered<UIHighlightsManager>() = this; }

void UIHighlightsManager::OnDestroy() {
    // An instance that woke later may already have taken the registration, so only the current
    // holder clears it.
    if (Registered<UIHighlightsManager>().Get() == this) Registered<UIHighlightsManager>().Reset();
}

GameItem* UIHighlightsManager::TargetItem() const { return targetItem.Get(); }

void UIHighlightsManager::SetTargetItem(GameItem* item) {
    ShopManager* shop = ShopManager::Instance();
    // The target is kept even when there is no shop yet; OnLateUpdate finds its views once a shop
    // exists.
    targetItem = item;
    m_TargetShopItem.Reset();
    m_TargetShopCategory.Reset();
    if (item && shop) {
        m_TargetShopCategory = shop->CategoryView(item->Division());
        m_TargetShopItem = shop->EntryView(item);
    }
    if (!shop) return;
    GameItem* wanted = item ? item->Division() : nullptr;
    for (const auto& division : shop->Divisions()) {
        ShopElement* tab = shop->CategoryView(division.Get());
        // A division without a tab on show has nothing to switch.
        if (!tab) continue;
        // Money and bonuses stay in reach, so that the player can pay for what is asked.
        bool open = !item || division.Get() == wanted || division->Type == ItemsTypes::Bonus ||
                    division->Type == ItemsTypes::Money;
        tab->Owner().SetActive(open);
    }
}

void UIHighlightsManager::ActivateShopButtonsHighlights(bool on) {
    for (const auto& highlight : m_ShopButtons) Show(highlight, on);
}
void UIHighlightsManager::ActivateExitShopButtonsHighlights(bool on) { Show(m_ExitShopButton, on); }
void UIHighlightsManager::ActivateBuyShopButtonsHighlights(bool on) { Show(m_BuyShopButton, on); }
void UIHighlightsManager::ActivateDinamicHighLight(bool on) { Show(m_DinamicHighLights, on); }

void UIHighlightsManager::SetPositionDinamicHighLight(Engine::Vec2 screenPoint) {
    Engine::SceneObject* ring = m_DinamicHighLights.Get();
    auto* rect = ring ? ring->Get<Engine::Ui::RectTransform>() : nullptr;
    auto* canvas = ring ? ring->GetInParent<Engine::Ui::Canvas>(true) : nullptr;
    if (!rect || !canvas) return;
    // The ring is anchored at the screen's lower left, in reference pixels.
    rect->AnchorMin = rect->AnchorMax = {0, 0};
    // Screen pixels are divided by the canvas scale: at scale 2, a point 800 pixels across lands
    // at 400. The lower bound keeps a zero scale from dividing by zero.
    rect->Position = screenPoint / std::max(canvas->Scale(), 0.01f);
}

void UIHighlightsManager::PointAt(const ShopElement* view) {
    const auto* widget = view ? view->Owner().Get<Engine::Ui::Widget>() : nullptr;
    // Without a view, or when the view has no widget to measure, the ring is hidden rather than
    // left at its last place.
    ActivateDinamicHighLight(widget != nullptr);
    if (widget) SetPositionDinamicHighLight(widget->ScreenRect().Center());
}

void UIHighlightsManager::OnLateUpdate() {
    ShopManager* shop = ShopManager::Instance();
    GameItem* target = targetItem.Get();
    GameItem* selected = shop ? shop->SelectedItem() : nullptr;
    // With no goal, no selection or a closed shop there is nothing to point at, so both highlights
    // are cleared here each frame.
    if (!target || !shop || !selected || !shop->IsOpen()) {
        ActivateDinamicHighLight(false);
        ActivateBuyShopButtonsHighlights(false);
        return;
    }
    // The views are made again with every change of category, so they are looked up each frame.
    m_TargetShopCategory = shop->CategoryView(target->Division());
    m_TargetShopItem = shop->EntryView(target);
    // Selection is tested before category, so once the goal is selected the buy button glows
    // whichever tab is active. Otherwise the ring leads first to the tab, then to the entry.
    if (selected == target) {
        ActivateDinamicHighLight(false);
        ActivateBuyShopButtonsHighlights(true);
    } else if (shop->ActiveCategory() != target->Division()) {
        PointAt(m_TargetShopCategory.Get());
        ActivateBuyShopButtonsHighlights(false);
    } else {
        PointAt(m_TargetShopItem.Get());
        ActivateBuyShopButtonsHighlights(false);
    }
}

void PresentationConfig::Configuration::Describe(Engine::Fields& fields) {
    fields.Add("alphaCurve", &Configuration::alphaCurve)
        .Add("animationSpeed", &Configuration::animationSpeed)
        .Add("axis", &Configuration::axis)
        .Add("deltaPosition", &Configuration::deltaPosition);
}

void PresentationConfig::Describe(Engine::Fields& fields) { fields.Add("config", &PresentationConfig::config); }

// The result is not clamped. At speed 4 a frame of 0.016 s adds 0.064, so going from 0 to 1 takes
// about a quarter of a second.
float PresentationConfig::IncreaseAnimationProgress(float progress, float delta) const {
    return progress + delta * config.animationSpeed;
}
float PresentationConfig::DecreaseAnimationProgress(float progress, float delta) const {
    return progress - delta * config.animationSpeed;
}

void PresentationUIComponent::Describe(Engine::Fields& fields) {
    fields.Add("m_AnimationTarget", &PresentationUIComponent::m_AnimationTarget)
        .Add("m_Config", &PresentationUIComponent::m_Config);
}

void PresentationUIComponent::OnEnable() {
    if (!m_AnimationTarget) m_AnimationTarget = Owner().Get<Engine::Ui::CanvasGroup>();
    m_AnimationProgress = 0;
    // Enabling clears the delay, so SetActivationDelay has an effect only when called after the
    // element is enabled.
    m_Delay = 0;
    if (auto* group = m_AnimationTarget.Get()) group->Alpha = 0;
    // The resting place is read only the first time; a later enabling could find the element still
    // shifted by an unfinished slide.
    if (auto* rect = Owner().Get<Engine::Ui::RectTransform>(); rect && !homeKnown) {
        home = rect->Position;
        homeKnown = true;
    }
}

void PresentationUIComponent::OnFrame() {
    PresentationConfig* config = m_Config.Get();
    auto* group = m_AnimationTarget.Get();
    if (!config || !group) return;
    float dt = Engine::Time::UnscaledDelta();
    if (m_Delay > 0) {
        m_Delay -= dt;
        group->Alpha = 0;
        return;
    }
    // Progress must go past 1 before the work stops. The step that crosses it is drawn as exactly
    // 1, so the element ends on the curve's last value.
    if (m_AnimationProgress > 1) return;
    m_AnimationProgress = config->IncreaseAnimationProgress(m_AnimationProgress, dt);
    float a = config->EvaluateAnimation(std::min(m_AnimationProgress, 1.0f));
    group->Alpha = a;
    if (auto* rect = Owner().Get<Engine::Ui::RectTransform>()) {
        // The fade value also drives the slide: with a distance of -40 and an alpha of 0.25 the
        // element sits -30 from home, and at alpha 1 it is home.
        float offset = (1 - a) * config->DeltaPosition();
        rect->Position = home + (config->Axis() == PresentationConfig::MoveAxis::X ? Engine::Vec2(offset, 0)
                                                                                   : Engine::Vec2(0, offset));
    }
}

} // namespace Game
