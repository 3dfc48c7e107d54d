/*
 * Keeps an achievement's progress in the profile and carries out its completion. The achievement's
 * name is the storage key, so two with the same name would share one record, and a renamed one
 * starts without its old progress.
 */
#include "game/quests/Achievement.h"

#include "game/framework/profile/BaseProfile.h"
#include "game/interface/menus/UIGame.h"
#include "game/interface/quests/AchievmentPanel.h"
#include "game/quests/GameEventManager.h"

#include <algorithm>

namespace Game {

void Achievement::SaveLoadAchievmentStruct::Describe(Engine::Fields& fields) {
    fields.Add("isDone", &SaveLoadAchievmentStruct::isDone)
        .Add("achiveCounter", &SaveLoadAchievmentStruct::achiveCounter)
        .Add("achiveTarget", &SaveLoadAchievmentStruct::achiveTarget);
}

void Achievement::Describe(Engine::Fields& fields) {
    fields.Add("achievementName", &Achievement::achievementName)
        .Add("achievementDiscription", &Achievement::achievementDiscription)
        .Add("achievementPicture", &Achievement::achievementPicture)
        .Add("achiveParams", &Achievement::achiveParams)
        .Add("Rewards", &Achievement::Rewards);
}

void Achievement::Init() { achiveParams = SaveLoadAchievmentStruct(false, 0, 0); }

void Achievement::SaveAchiev() { BaseProfile::StoreValue(achiveParams, achievementName); }

void Achievement::LoadAchiev() {
    if (!BaseProfile::HasKey(achievementName)) {
        // The first load stores the parameters as they currently stand, including authored ones,
        // whereas an unreadable record below is replaced with zeros.
        SaveAchiev();
        return;
    }
    try {
        if (auto stored = BaseProfile::ResolveValueWitoutDefault<SaveLoadAchievmentStruct>(achievementName))
            achiveParams = *stored;
    } catch (const ProfileReadError&) {
        Init();
        SaveAchiev();
    }
}

void Achievement::AchievComplite() {
    achiveParams.isDone = true;
    // Matches by address, so another achievement with the same name stays active. The removal can
    // invalidate iterators, so a loop over activeAchievements must not carry one across this call.
    if (GameEventManager* hub = GameEventManager::Instance())
        std::erase_if(hub->activeAchievements, [this](const Engine::Ref<Achievement>& a) { return a.Get() == this; });
    SaveAchiev();
    Rewards.GiveReward();
    // The screen and its panel are optional; without them the reward has already been given and
    // just the announcement is missing.
    if (UI::UIGame* game = UI::UIGame::Instance(); game && game->achievmentUI)
        if (auto* panel = game->achievmentUI->Get<UI::AchievmentCompleteViewController>())
            panel->Show(achievementPicture, achievementName, Rewards);
}

} // namespace Game
