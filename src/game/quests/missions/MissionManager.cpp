#include "game/quests/missions/MissionManager.h"

#include "engine/assets/SceneLoading.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/camera/CameraManager.h"
#include "game/combat/bosses/BossManager.h"
#include "game/framework/GameEvent.h"
#include "game/player/PlayerDieManager.h"
#include "game/player/aiming/TargetManager.h"
#include "game/player/interactions/PlayerInteractionsManager.h"

#include <cmath>

namespace Game {

static const bool missionManagerRegistered = Engine::Register<MissionManager>();

void MissionManager::Describe(Engine::Fields& fields) {
    fields.Add("OnMissionSelected", &MissionManager::OnMissionSelected)
        .Add("OnMissionComplete", &MissionManager::OnMissionComplete)
        .Add("OnMissionDefeate", &MissionManager::OnMissionDefeate)
        .Add("OnMissionStarted", &MissionManager::OnMissionStarted)
        .Add("OnMissionEnded", &MissionManager::OnMissionEnded)
        .Add("m_MarkObject", &MissionManager::m_MarkObject)
        .Add("m_TriggerPointObject", &MissionManager::m_TriggerPointObject)
        .Add("m_TriggerHolder", &MissionManager::m_TriggerHolder)
        .Add("m_MarkHolder", &MissionManager::m_MarkHolder)
        .Add("m_MissionsConfigs", &MissionManager::m_MissionsConfigs)
        .Add("m_Variables", &MissionManager::m_Variables)
        .Add("m_TeleportPlatform", &MissionManager::m_TeleportPlatform)
        .Add("m_PlayerPosition", &MissionManager::m_PlayerPosition);
    fields.Operation("PlayerStartMissionTriggerHandler", &MissionManager::PlayerStartMissionTriggerHandler)
        .Operation("UserConfirmMission", &MissionManager::UserConfirmMission)
        .Operation("UserRejectMission", &MissionManager::UserRejectMission)
        .Operation("UserDieHadler", &MissionManager::UserDieHadler)
        .Operation("MissionDefeatHandler", &MissionManager::MissionDefeatHandler)
        .Operation("MissionCompleteHandler", &MissionManager::MissionCompleteHandler)
        .Operation("RestartMissionTrigger", &MissionManager::RestartMissionTrigger)
        .Operation("ActivateTeleportPlatform", &MissionManager::ActivateTeleportPlatform);
}

// Set-up.

void MissionManager::OnStart() {
    m_State = MissionState::Inactive;
    SetUpMissions();
    // The hero's death ends a fight; the death manager is woken by now.
    if (Character::PlayerDieManager* deaths = Character::PlayerDieManager::Instance()) {
        deaths->PlayerDiedEvent.Add(this, &MissionManager::PlayerDied);
        listeningToDeaths = true;
    }
}

void MissionManager::SetUpMissions() {
    if (!m_Variables) return;
    MissionManagerVariables& variables = *m_Variables;
    variables.Instance = this;
    variables.Clear();
    if (!m_MissionsConfigs) return;
    MissionList& list = *m_MissionsConfigs;
    for (int i = 0; i < list.Count(); ++i) {
        MissionConfigBase* mission = list[i].Get();
        if (!mission) continue;
        MissionContainer container;
        container.mission = mission;
        Engine::Vec3 at = mission->startPosition.position;
        if (m_MarkObject) {
            m_MarkObject->Setup(mission->m_MarkMapConfig);
            Engine::SceneObject& mark = Engine::Instantiate(m_MarkObject->Owner(), m_MarkHolder.Get());
            mark.GetTransform().SetPosition(at);
            container.markStartPoint = mark.Get<MarkForMiniMap>();
            container.markStartPoint->ShowIcon();
        }
        if (m_TriggerPointObject) {
            Engine::SceneObject& trigger = Engine::Instantiate(m_TriggerPointObject->Owner(), m_TriggerHolder.Get());
            trigger.GetTransform().SetPose(at, mission->startPosition.rotation);
            TriggerPoint* point = trigger.Get<TriggerPoint>();
            point->m_OnCharacterEnter.Calls.push_back({&Owner(), "PlayerStartMissionTriggerHandler", i});
            container.startPointTrigger = point;
        }
        variables.Add(std::move(container));
    }
    if (list.Count() > 0) variables.m_CurrentMission = list[0];
}

void MissionManager::OnEnable() {
    Engine::SceneLoading::Loaded().Add(*this, [this](Engine::Scene& scene, Engine::LoadMode) {
        MissionConfigBase* mission = m_Variables ? m_Variables->m_CurrentMission.Get() : nullptr;
        if (!mission || scene.Name() != mission->sceneName) return;
        m_CurrenScene = &scene;
        // The arena's floor holds the hero now.
        ActivateTeleportPlatform(false);
    });
}

void MissionManager::OnDisable() { Engine::SceneLoading::Loaded().RemoveAll(*this); }

void MissionManager::OnDestroy() {
    if (listeningToDeaths)
        if (Character::PlayerDieManager* deaths = Character::PlayerDieManager::Instance())
            deaths->PlayerDiedEvent.RemoveAll(*this);
    // The shared state outlives the scene: a reloaded world's manager must find it empty.
    if (m_Variables && m_Variables->Instance.Get() == this) {
        m_Variables->Instance = nullptr;
        m_Variables->Clear();
        m_Variables->m_CurrentBoss = nullptr;
        m_Variables->m_SelectedMission = 0;
    }
}

// Selection and answer.

bool MissionManager::Fighting() const {
    MissionState state = m_State == MissionState::TimedTransition ? m_NextState : m_State;
    return state == MissionState::StartUp || state == MissionState::Preplay || state == MissionState::Playing;
}

void MissionManager::PlayerStartMissionTriggerHandler(int index) {
    if (!m_Variables || index < 0 || index >= m_Variables->Count()) return;
    // One fight at a time: a start reached while another fight runs offers nothing. It has spent itself on
    // the hero's entering, and with no window to answer nothing would open it again: it opens once he has
    // walked off, as after an answer, so the boss is still there to fight when this one is over.
    if (Fighting()) {
        if (Engine::Ref<TriggerPoint> trigger = (*m_Variables)[index].startPointTrigger)
            StartRoutine(WaitToResetTrigger(trigger));
        return;
    }
    m_Variables->m_SelectedMission = index;
    m_Variables->m_CurrentMission = (*m_Variables)[index].mission;
    Raise(OnMissionSelected);
}

void MissionManager::UserConfirmMission() {
    if (Fighting()) return;
    RestartMissionTrigger();
    m_State = MissionState::StartUp;
}

void MissionManager::UserRejectMission() { RestartMissionTrigger(); }

void MissionManager::RestartMissionTrigger() {
    if (!m_Variables || m_Variables->m_SelectedMission >= m_Variables->Count()) return;
    Engine::Ref<TriggerPoint> trigger = (*m_Variables)[m_Variables->m_SelectedMission].startPointTrigger;
    if (trigger) StartRoutine(WaitToResetTrigger(trigger));
}

Engine::Routine MissionManager::WaitToResetTrigger(Engine::Ref<TriggerPoint> trigger) {
    auto near = [&] {
        if (!m_PlayerPosition || !trigger) return false;
        Engine::Vec3 offset = m_PlayerPosition->Position() - trigger->GetTransform().Position();
        return Engine::Math::Dot(offset, offset) < TriggerResetDistance * TriggerResetDistance;
    };
    while (near()) co_await Engine::Wait(1);
    if (trigger) trigger->Reset();
}

// The state machine.

void MissionManager::SetTimedTransition(MissionState next, float seconds) {
    m_NextState = next;
    m_TransitionTime = seconds;
    m_State = MissionState::TimedTransition;
}

void MissionManager::OnFrame() {
    switch (m_State) {
    case MissionState::TimedTransition:
        m_TransitionTime -= Engine::Time::Delta();
        if (m_TransitionTime <= 0) m_State = m_NextState;
        break;
    case MissionState::StartUp:
        TeleportPlayerToMission();
        LoadLevelMission();
        LoadBoss();
        // An arena that is still loading keeps the platform until its floor is there.
        if (m_CurrenScene && m_CurrenScene->IsLoaded()) ActivateTeleportPlatform(false);
        SetTimedTransition(MissionState::Preplay, StartUpTime);
        break;
    case MissionState::Preplay:
        LookAtBoss();
        SetTimedTransition(MissionState::Playing, PreplayTime);
        Raise(OnMissionStarted);
        break;
    case MissionState::Playing:
        break;
    case MissionState::End:
        UnloadLevelMission();
        UnloadBoss();
        ActivateTeleportPlatform(false);
        victoryRunning = false;
        m_State = MissionState::Inactive;
        Raise(OnMissionEnded);
        break;
    case MissionState::Inactive:
        break;
    }
}

void MissionManager::Raise(const Engine::Ref<GameEvent>& event) {
    if (event) event->Raise();
}

// Moving the hero.

void MissionManager::TeleportPlayerToMission() {
    MissionConfigBase* mission = m_Variables ? m_Variables->m_CurrentMission.Get() : nullptr;
    if (!mission) return;
    if (m_TeleportPlatform) {
        m_TeleportPlatform->GetTransform().SetPose(mission->teleportPosition.position,
                                                   mission->teleportPosition.rotation);
        ActivateTeleportPlatform(true);
    }
    StopRoutine(teleport);
    teleport = StartRoutine(TeleportPlayer(mission->teleportPosition));
}

void MissionManager::TeleportPlayerToCity() {
    MissionConfigBase* mission = m_Variables ? m_Variables->m_CurrentMission.Get() : nullptr;
    if (!mission) return;
    StopRoutine(teleport);
    teleport = StartRoutine(TeleportPlayer(mission->exitPosition));
}

Engine::Routine MissionManager::TeleportPlayer(MissionPoint point) {
    for (;;) {
        auto* hub = Character::PlayerInteractionsManager::Instance();
        // Each point faces the way on (the arena's toward its boss, the city's away from the start), and the view
        // goes with it: a fight begun looking at a wall would take its first rocket from someone unseen.
        if (hub && hub->TeleportPlayerToPosition(point.position, point.rotation, true)) co_return;
        co_await Engine::NextFrame();
    }
}

void MissionManager::LookAtBoss() {
    BossManager* boss = m_Variables ? m_Variables->m_CurrentBoss.Get() : nullptr;
    auto* targets = Character::CharacterController::TargetManager::Instance();
    Character::CameraManager* cameras = Character::CameraManager::Instance();
    if (!boss || !boss->m_HitEntity || !targets || !cameras || !cameras->ViewCamera) return;
    // The arena's start faces the boss, from over the hero's shoulder and at whatever pitch the view had in the
    // city. With him 30 m and more away that leaves the crosshair's mark beside him and on the floor short of his
    // feet, and the auto-aim never takes him until the player finds the tilt. The view turns the little the
    // shoulder asks and tilts, so the mark lies on his chest.
    auto yaw = [](Engine::Vec3 v) { return std::atan2(v.x, v.z); };
    auto elevation = [](Engine::Vec3 v) { return std::atan2(v.y, std::hypot(v.x, v.z)); };
    const Engine::Ray mark = targets->GetCameraScreenPointToRay();
    const Engine::Vec3 chest = boss->GetTransform().Position() + boss->m_HitEntity->LocalShootVectorOffset();
    const Engine::Vec3 toChest = chest - mark.Origin;
    Engine::Transform& view = cameras->ViewCamera->GetTransform();
    const Engine::Vec3 ahead = view.Forward();
    const float heading = yaw(ahead) + std::remainder(yaw(toChest) - yaw(mark.Direction), 2 * Engine::Math::Pi);
    const float pitch = elevation(ahead) + elevation(toChest) - elevation(mark.Direction);
    view.SetForward(
        Engine::Vec3(std::sin(heading) * std::cos(pitch), std::sin(pitch), std::cos(heading) * std::cos(pitch)));
}

void MissionManager::ActivateTeleportPlatform(bool active) {
    if (m_TeleportPlatform) m_TeleportPlatform->SetActive(active);
}

// The arena and its boss.

void MissionManager::LoadLevelMission() {
    MissionConfigBase* mission = m_Variables ? m_Variables->m_CurrentMission.Get() : nullptr;
    if (!mission) return;
    if (m_CurrenScene && m_CurrenScene->IsLoaded() && m_CurrenScene->Name() == mission->sceneName) {
        Engine::Log::Error("{}", SceneNotUnloadedError);
        return;
    }
    Engine::SceneLoading::Load(mission->sceneName, Engine::LoadMode::Additive);
}

void MissionManager::UnloadLevelMission() {
    MissionConfigBase* mission = m_Variables ? m_Variables->m_CurrentMission.Get() : nullptr;
    if (!mission) return;
    if (Engine::World::Current().FindScene(mission->sceneName)) Engine::SceneLoading::Unload(mission->sceneName);
    m_CurrenScene = nullptr;
}

void MissionManager::LoadBoss() {
    UnloadBoss();
    MissionConfigBase* mission = m_Variables ? m_Variables->m_CurrentMission.Get() : nullptr;
    if (!mission || !mission->bossObject) return;
    Engine::SceneObject& made = Engine::Instantiate(mission->bossObject->Owner(), mission->bossSpawnPosition.position,
                                                    mission->bossSpawnPosition.rotation);
    BossManager* boss = made.Get<BossManager>();
    m_Variables->m_CurrentBoss = boss;
    boss->Setup(mission->m_LevelPoints);
    if (boss->m_HitEntity) boss->m_HitEntity->DiedEvent.Add(this, &MissionManager::MissionCompleteHandler);
}

void MissionManager::UnloadBoss() {
    if (!m_Variables) return;
    if (BossManager* boss = m_Variables->m_CurrentBoss.Get()) Engine::Destroy(boss->Owner());
    m_Variables->m_CurrentBoss = nullptr;
    // Shots still in the air go with the fight: a rocket left flying at the spot where the hero fell would meet
    // him there as he comes back to try again, and kill him before the next fight has begun.
    for (ShotWeapon* shot : Engine::World::Current().FindAll<ShotWeapon>()) Engine::Destroy(shot->Owner());
}

// The end of a fight.

void MissionManager::MissionCompleteHandler() {
    if (victoryRunning) return;
    victoryRunning = true;
    StartRoutine(MissionComplete());
}

Engine::Routine MissionManager::MissionComplete() {
    Engine::Ref<MissionConfigBase> mission = m_Variables ? m_Variables->m_CurrentMission : nullptr;
    if (!mission) co_return;
    mission->IncreaseComleteCount();
    for (const Engine::Ref<MissionReward>& reward : mission->m_RewardList) {
        if (reward) reward->Award();
        co_await Engine::Wait(1);
    }
    co_await Engine::Wait(3);
    Raise(OnMissionComplete);
    co_await Engine::Wait(1);
    TeleportPlayerToCity();
    SetTimedTransition(MissionState::End, EndTime);
}

void MissionManager::PlayerDied(float) { UserDieHadler(); }

void MissionManager::UserDieHadler() {
    // Once the boss has fallen the mission is won, whatever happens to the hero on the way out.
    if (victoryRunning) return;
    if (m_State == MissionState::Playing) MissionDefeat();
}

void MissionManager::MissionDefeatHandler() { MissionDefeat(); }

void MissionManager::MissionDefeat() {
    m_State = MissionState::End;
    Raise(OnMissionDefeate);
}

} // namespace Game
