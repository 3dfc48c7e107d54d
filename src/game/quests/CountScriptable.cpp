#include "game/quests/CountScriptable.h"

#include "engine/scene/Time.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/quests/Achievement.h"
#include "game/quests/GameEventManager.h"

#include <algorithm>

namespace Game {

static const bool registered = Engine::RegisterAsset<QuestCount>() && Engine::RegisterAsset<AchievmentCount>() &&
                               Engine::RegisterAsset<UpgradeCount>() && Engine::Register<SimpleCountView>();

namespace {
GameEventManager* Hub(Engine::Ref<GameEventManager>& cached) {
    if (!cached) cached = GameEventManager::Instance();
    return cached.Get();
}
} // namespace

int QuestCount::Count() {
    GameEventManager* hub = Hub(manager);
    return hub ? int(hub->ActiveQwests.size()) : 0;
}

bool QuestCount::NeedShow() { return Hub(manager) && Count() > 0; }
std::string QuestCount::GetValue() { return std::to_string(Count()); }

int AchievmentCount::Count() {
    GameEventManager* hub = Hub(manager);
    if (!hub) return 0;
    return int(std::count_if(hub->allAchievements.begin(), hub->allAchievements.end(),
                             [](const Engine::Ref<Achievement>& a) { return a && !a->achiveParams.isDone; }));
}

bool AchievmentCount::NeedShow() { return Hub(manager) && Count() > 0; }
std::string AchievmentCount::GetValue() { return std::to_string(Count()); }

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
