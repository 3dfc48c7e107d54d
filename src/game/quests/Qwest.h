#pragma once
// A quest: a chain of tasks with a title, a reward, an optional countdown, a start point and dialogues at its
// start and end. Quests form trees: resolving one opens its follow-ups. The hub owns them for the life of the
// world; what is saved is only which quests are done.

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/combat/Faction.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Transform;
class Fields;
} // namespace Engine

namespace Game {

class BaseTask;
class MarkForMiniMap;

struct FactionRelationReward {
    Game::Faction Faction = Faction::NoneFaction;
    float ChangeRelationValue = 0; ///< added to the player's standing with the faction
    static void Describe(Engine::Fields& fields);
};

/// What a quest, an achievement or a mission pays.
struct UniversalReward {
    int ExperienceReward = 0;
    int MoneyReward = 0;
    bool RewardInGems = false; ///< the money amount is paid in gems
    int ItemRewardID = 0;      ///< an item of the catalogue; 0 or an unknown ID gives none
    std::vector<FactionRelationReward> RelationRewards;

    static void Describe(Engine::Fields& fields);
    void GiveReward() const;
    bool IsHaveReward() const;
};

/// Pays money (or gems) as a reward does, with its feed message; shared with the buy-item task's start money.
void GiveMoneyReward(int amount, bool inGems);

class Qwest {
public:
    static constexpr int MinCharDialogLength = 2;

    std::string Name; ///< unique; the done status is saved under it
    std::string QwestTitle;
    UniversalReward Rewards;
    bool ShowQwestCompletePanel = true;
    float TimerValue = 0; ///< seconds; timed when above 0
    bool RepeatableQuest = false;
    int MMMarkId = -1; ///< child index of the start mark under the hub's list of marks; -1 for none
    Engine::Ref<Game::MarkForMiniMap> MarkForMiniMap;
    std::vector<std::shared_ptr<BaseTask>> TasksList;
    Qwest* ParentQwest = nullptr;
    std::vector<Qwest*> QwestTree;
    Engine::Vec3 StartPosition{0};
    float AdditionalStartPointRadius = 0;
    std::string StartDialog;
    std::string EndDialog;

    void Init();
    void MoveToTask(BaseTask* next);
    static void StartSelectedDialog(const std::string& dialog);
    BaseTask* GetCurrentTask() const { return currentTask; }
    std::string GetQwestStatus() const;
    Engine::Transform* GetQwestTarget() const;
    bool IsTimeQwest() const { return TimerValue > 0; }

private:
    BaseTask* currentTask = nullptr;
};

/// The saved quest data: which quests are done, and whether the quest-target mark shows.
class QwestProfile {
public:
    static std::map<std::string, bool> QwestStatus();
    static void SetQwestStatus(const std::map<std::string, bool>& status);
    static bool QwestArrow();
    static void SetQwestArrow(bool on);
};

} // namespace Game
