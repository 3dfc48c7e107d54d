#pragma once
// The base of the long-term goals placed under the hub: a small saved record of progress, completion with a
// one-off reward and the achievement-complete panel. The kinds derive from it and count the events they hear.

#include "engine/scene/Component.h"
#include "engine/ui/IconCode.h"
#include "game/quests/IEvent.h"
#include "game/quests/Qwest.h"

#include <string>

namespace Game {

class Achievement : public Engine::Component, public IEvent {
public:
    /// The saved progress, under the achievement's name.
    struct SaveLoadAchievmentStruct {
        bool isDone = false;
        int achiveCounter = 0;
        int achiveTarget = 0;
        SaveLoadAchievmentStruct() = default;
        SaveLoadAchievmentStruct(bool complite, int counter, int target)
            : isDone(complite), achiveCounter(counter), achiveTarget(target) {}
        static void Describe(Engine::Fields& fields);
    };

    std::string achievementName = "NoNameAchievment";
    std::string achievementDiscription = "NoNameAchievment";
    Engine::IconCode achievementPicture; ///< from the icon font; none for no picture
    SaveLoadAchievmentStruct achiveParams;
    UniversalReward Rewards;

    static void Describe(Engine::Fields& fields);

    void BuyItemEvent(GameItem*) override {}
    virtual void Init();
    virtual void SaveAchiev();
    virtual void LoadAchiev();
    virtual void AchievComplite();
};

} // namespace Game
