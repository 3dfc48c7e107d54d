/*
 * Feeds the small number badges on menu buttons and animates them. A view polls its counter asset
 * at the asset's own interval; the asset finds its manager, counts, and answers whether to show
 * and with what text. Between polls the view just moves its progress towards shown or hidden. A
 * missing manager counts as zero, which hides the badge.
 */
#include "game/quests/CountScriptable.h"

#include "engine/scene/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/quests/Achievement.h"
#include "game/quests/GameEventManager.h"

#include <algorithm>

namespace Game {

static const bool countScriptableRegistered =
    Engine::RegisterAsset<QuestCount>() && Engine::RegisterAsset<AchievmentCount>() &&
    Engine::RegisterAsset<UpgradeCount>() && Engine::Register<SimpleCountView>();

GameEventManager* HubCount::Hub() {
    if (!manager) manager = GameEventManager::Instance();
    return manager.Get();
}

bool HubCount::NeedShow() {
    GameEventManager* hub = Hub();
    return hub && Count(*hub) > 0;
}

std::string HubCount::GetValue() {
    GameEventManager* hub = Hub();
    return std::to_string(hub ? Count(*hub) : 0);
}

int QuestCount::Count(GameEventManager& hub) { return int(hub.ActiveQwests.size()); }

int AchievmentCount::Count(GameEventManager& hub) {
    // Empty references are skipped: one done, one open and one destroyed achievement give 1.
    return int(std::count_if(hub.allAchievements.begin(), hub.allAchievements.end(),
                             [](const Engine::Ref<Achievement>& a) { return a && !a->achiveParams.isDone; }));
}

Character::PlayerInfoManager* UpgradeCount::Manager() {
    // Existence is asked first because Instance returns a reference, which cannot say "none".
    if (!manager && Character::PlayerInfoManager::Exists()) manager = &Character::PlayerInfoManager::Instance();
    return manager.Get();
}

bool UpgradeCount::NeedShow() {
    Character::PlayerInfoManager* values = Manager();
    return values && values->GetInfoValue(InfoType) > 0;
}

std::string UpgradeCount::GetValue() {
    Character::PlayerInfoManager* values = Manager();
    return std::to_string(values ? values->GetInfoValue(InfoType) : 0);
}

void SimpleCountView::Describe(Engine::Fields& fields) {
    fields.Add("m_Counter", &SimpleCountView::m_Counter)
        .Add("m_CountLabel", &SimpleCountView::m_CountLabel)
        .Add("m_CanvasGroup", &SimpleCountView::m_CanvasGroup)
        .Add("m_ViewHolder", &SimpleCountView::m_ViewHolder)
        .Add("m_AlphaCurve", &SimpleCountView::m_AlphaCurve)
        .Add("m_AnimationSpeed", &SimpleCountView::m_AnimationSpeed);
}

void SimpleCountView::OnEnable() {
    m_AnimaitonProgress = 0;
    if (m_CanvasGroup) m_CanvasGroup->Alpha = 0;
    visible = false;
    // The first query waits one full delay, so the badge starts hidden each time it is enabled.
    lastUpdate = Engine::Time::Unscaled() + (m_Counter ? m_Counter->UpdateDelay() : 0);
}

void SimpleCountView::OnFrame() {
    double now = Engine::Time::Unscaled();
    if (now > lastUpdate) {
        CountScriptable* counter = m_Counter.Get();
        // Without a counter it looks again after a second.
        lastUpdate = now + (counter ? counter->UpdateDelay() : 1);
        visible = counter && counter->NeedShow();
        if (counter && m_CountLabel) m_CountLabel->SetText(counter->GetValue());
    }
    // Unscaled time keeps the badge moving while the game is paused. At speed 1 a frame of 0.02 s
    // adds 0.02, a full fade in 50 frames.
    float step = m_AnimationSpeed * Engine::Time::UnscaledDelta();
    if (visible && m_AnimaitonProgress <= 1)
        m_AnimaitonProgress = std::min(m_AnimaitonProgress + step, 1.0f);
    else if (!visible && m_AnimaitonProgress >= 0)
        m_AnimaitonProgress = std::max(m_AnimaitonProgress - step, 0.0f);
    float a = m_AlphaCurve.Evaluate(m_AnimaitonProgress);
    if (m_CanvasGroup) m_CanvasGroup->Alpha = std::clamp(a, 0.0f, 1.0f);
    // Uses the curve value before clamping: 0.25 puts the holder at 37.5, 1 at 0.
    if (m_ViewHolder) m_ViewHolder->Position = Engine::Vec2(50 * (1 - a), 0);
}

} // namespace Game
