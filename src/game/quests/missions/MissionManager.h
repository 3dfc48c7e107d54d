#pragma once
// The flow of a boss mission, one state machine for the scene. Each mission's start point in the city carries
// a map mark and a trigger; walking in opens the start window. On confirmation the hero is put on the
// teleport platform in the arena, the arena's scene is loaded beside the city and the boss is made. Killing
// the boss pays the rewards, counts the win and brings the hero back; dying in the fight ends the mission
// with the defeat window. The screens hear of all this through five shared events.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/framework/GameEvent.h"
#include "game/quests/missions/MissionConfig.h"

namespace Game {

class MissionManager : public Engine::Component {
public:
    static constexpr const char* SceneNotUnloadedError = "Last Mission level not unload!!! Fix TI!!!!!";
    static constexpr float TriggerResetDistance = 5; ///< metres the hero walks off before a start opens again
    static constexpr float StartUpTime = 3;          ///< seconds from the teleport to the fight's set-up
    static constexpr float PreplayTime = 1;          ///< seconds of set-up before the fight counts
    static constexpr float EndTime = 3;              ///< seconds from the return to the city to the clean-up

    static void Describe(Engine::Fields& fields);

    Engine::Ref<GameEvent> OnMissionSelected, OnMissionComplete, OnMissionDefeate, OnMissionStarted, OnMissionEnded;
    Engine::Ref<MarkForMiniMap> m_MarkObject;
    Engine::Ref<TriggerPoint> m_TriggerPointObject;
    Engine::Ref<Engine::Transform> m_TriggerHolder, m_MarkHolder;
    Engine::Ref<MissionList> m_MissionsConfigs;
    Engine::Ref<MissionManagerVariables> m_Variables;
    Engine::Ref<Engine::SceneObject> m_TeleportPlatform;
    Engine::Ref<Engine::Transform> m_PlayerPosition;
    Engine::Ref<Engine::Scene> m_CurrenScene;
    MissionState m_State = MissionState::Inactive;
    float m_TransitionTime = 0;
    MissionState m_NextState = MissionState::Inactive;

    MissionState State() const { return m_State; }
    /// A fight is being set up or fought (the win's way home is no longer one).
    bool Fighting() const;
    void SetState(MissionState state) { m_State = state; }
    void SetTimedTransition(MissionState next, float seconds);

    /// The hero walked into the start of mission `index`.
    void PlayerStartMissionTriggerHandler(int index);
    void UserConfirmMission();
    void UserRejectMission();
    /// The hero died: a fight under way is lost, unless the boss already fell.
    void UserDieHadler();
    void MissionDefeatHandler();
    /// The boss died.
    void MissionCompleteHandler();
    /// Opens the selected start again once the hero has walked away from it.
    void RestartMissionTrigger();
    bool VictoryRunning() const { return victoryRunning; }

    void TeleportPlayerToMission();
    void TeleportPlayerToCity();
    void LoadLevelMission();
    void UnloadLevelMission();
    void LoadBoss();
    void UnloadBoss();
    void ActivateTeleportPlatform(bool active);
    /// Turns and tilts the view so the crosshair's mark at rest lies on the boss's chest.
    void LookAtBoss();

private:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnDestroy() override;

    void SetUpMissions();
    void MissionDefeat();
    void PlayerDied(float);
    static void Raise(const Engine::Ref<GameEvent>& event);
    Engine::Routine MissionComplete();
    Engine::Routine WaitToResetTrigger(Engine::Ref<TriggerPoint> trigger);
    Engine::Routine TeleportPlayer(MissionPoint point);

    bool victoryRunning = false;
    bool listeningToDeaths = false;
    Engine::RoutineHandle teleport;
};

} // namespace Game
