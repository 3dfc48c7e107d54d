#pragma once
// What a boss mission is made of: its texts and icon, its arena scene, the places it puts the hero and the
// boss, its boss, its rewards and the way points the boss walks. Also the shared state that the mission flow
// and the mission screens both read, and the trigger that opens a mission when the hero walks into it.

#include "engine/assets/Assets.h"
#include "engine/scene/CallList.h"
#include "engine/scene/Component.h"
#include "engine/ui/IconCode.h"
#include "game/combat/bosses/BossManager.h"
#include "game/framework/BaseListScriptable.h"
#include "game/interface/map/MarkForMiniMap.h"
#include "game/player/values/PlayerInfoManager.h"
#include "game/quests/MissionPoint.h"

#include <string>
#include <vector>

namespace Engine {
class Collider;
}

namespace Game {

class MissionManager;

enum class MissionState { Inactive = 0, TimedTransition = 1, StartUp = 2, Preplay = 3, Playing = 4, End = 5 };

/// Something a won mission pays.
class MissionReward : public Engine::Asset {
public:
    static void Describe(Engine::Fields& fields);

    Engine::IconCode icon;
    Engine::Color iconColor{1, 1, 1, 1};
    std::string title;

    virtual void Award() = 0;
};

/// An amount of one of the hero's values: money, gems, experience...
class SimpleReward : public MissionReward {
public:
    static constexpr const char* NoManagerError = "PlayerInfoManager.Instance - not init, can't gain Reward.";
    static void Describe(Engine::Fields& fields);

    int amount = 0;
    Character::PlayerInfoType rewardType = Character::PlayerInfoType::Money;
    bool useVipMultiply = false;

    /// Pays the amount and announces it in the feed: gems as gems, everything else as money.
    void Award() override;
};

class MissionConfigBase : public Engine::Asset {
public:
    static void Describe(Engine::Fields& fields);

    std::string missionId; ///< the completion counter's key in the device's store
    std::string title, definition, objective;
    Engine::IconCode icon;
    std::string sceneName; ///< the arena, loaded beside the city
    MissionPoint startPosition, teleportPosition, exitPosition, bossSpawnPosition;
    Engine::Ref<BossManager> bossObject;
    MarkMiniMapConfig m_MarkMapConfig;
    int CompleteCount = 0;
    std::vector<Engine::Ref<MissionReward>> m_RewardList;
    std::vector<MissionPoint> m_LevelPoints;

    /// Reads the completion counter; 0 when none is stored.
    void Load();
    void Save() const;
    void IncreaseComleteCount();
    void SetId() {}

protected:
    void OnLoaded(Engine::LoadContext&) override { Load(); }
};

class SimpleMission : public MissionConfigBase {};

class MissionList : public BaseListScriptable<Engine::Ref<MissionConfigBase>> {
public:
    /// The first mission of that id, or null.
    MissionConfigBase* GetDefinition(const std::string& id) const;
};

/// Opens something when the hero walks in; once only until it is reset, unless `m_Once` is off.
class TriggerPoint : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    bool m_Once = true;
    bool triggered = false;
    Engine::CallList m_OnCharacterEnter;
    Engine::CallList m_OnTriggerReset;
    Engine::Ref<Engine::Collider> m_Collider;

    void Reset();
    /// What the hero's entering does; the collider's callback.
    void CharacterEntered();

private:
    void OnEnable() override;
    void OnTriggerEnter(Engine::Collider& other) override;
};

struct MissionContainer {
    Engine::Ref<MissionConfigBase> mission;
    Engine::Ref<MarkForMiniMap> markStartPoint;
    Engine::Ref<TriggerPoint> startPointTrigger;
};

/// What the mission flow and the screens share. Everything in it is of this run's scene: a destroyed
/// manager, boss or trigger reads as none.
class MissionManagerVariables : public Engine::Asset {
public:
    static void Describe(Engine::Fields&) {}

    Engine::Ref<MissionManager> Instance;
    int m_SelectedMission = 0;
    Engine::Ref<BossManager> m_CurrentBoss;
    Engine::Ref<MissionConfigBase> m_CurrentMission;
    std::vector<MissionContainer> m_Missions;

    MissionContainer& operator[](int index) { return m_Missions.at(size_t(index)); }
    int Count() const { return int(m_Missions.size()); }
    /// Forgets every mission and the current one.
    void Clear();
    void Add(MissionContainer container) { m_Missions.push_back(std::move(container)); }
    void ResetStartTriggers();
    /// Shows or hides every start trigger with its mark.
    void SetActiveStartTriggers(bool active);
};

} // namespace Game
