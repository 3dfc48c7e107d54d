#include "game/quests/CountScriptable.h"

#include "engine/scene/Time.h"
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
    return int(std::count_if(hub.allAchievements.begin(), hub.allAchievements.end(),
                             [](const Engine::Ref<Achievement>& a) { return a && !a->achiveParams.isDone; }));
}

Character::PlayerInfoManager* UpgradeCount::Manager() {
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
    fields.Add("Counter", &SimpleCountView::Counter)
        .Add("Label", &SimpleCountView::Label)
        .Add("Group", &SimpleCountView::Group)
        .Add("FadeSpeed", &SimpleCountView::FadeSpeed);
}

void SimpleCountView::OnEnable() {
    untilQuery = 0;
    Query();
    if (Group) Group->Alpha = show ? 1.0f : 0.0f;
}

void SimpleCountView::Query() {
    CountScriptable* counter = Counter.Get();
    show = counter && counter->NeedShow();
    if (counter && Label) Label->SetText(counter->GetValue());
    untilQuery = counter ? counter->UpdateDelay() : 1;
}

void SimpleCountView::OnFrame() {
    untilQuery -= Engine::Time::UnscaledDelta();
    if (untilQuery <= 0) Query();
    if (Engine::Ui::CanvasGroup* group = Group.Get()) {
        float step = FadeSpeed * Engine::Time::UnscaledDelta();
        group->Alpha = std::clamp(group->Alpha + (show ? step : -step), 0.0f, 1.0f);
    }
}

} // namespace Game
