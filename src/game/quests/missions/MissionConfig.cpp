/*
 * Implements the data and small behaviours that the mission flow is built from: rewards that pay
 * the hero, missions that keep a completion count, start triggers, and the shared list tying each
 * mission to its mark and trigger. `MissionManager` fills that list, and each trigger it makes
 * calls back with the mission's index in it. A trigger spent by an entry stays spent until
 * something calls `Reset`, which the manager does once the hero has moved away. A win raises the
 * mission's count first and then awards its rewards one by one.
 */
#include "game/quests/missions/MissionConfig.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/SceneObject.h"
#include "game/framework/tools/StringsUtility.h"
#include "game/interface/InGameLogManager.h"
#include "game/player/interactions/PlayerInteractionsManager.h"

namespace Game {

// The `&&` chain registers in this order and stops at the first call that yields false.
static const bool missionConfigRegistered =
    Engine::RegisterAsset<SimpleReward>() && Engine::RegisterAsset<SimpleMission>() &&
    Engine::RegisterAsset<MissionList>() && Engine::RegisterAsset<MissionManagerVariables>() &&
    Engine::Register<TriggerPoint>();

// Rewards.

void MissionReward::Describe(Engine::Fields& fields) {
    fields.Add("icon", &MissionReward::icon)
        .Add("iconColor", &MissionReward::iconColor)
        .Add("title", &MissionReward::title);
}

void SimpleReward::Describe(Engine::Fields& fields) {
    // The base's fields are added by this explicit call; without it a reward's icon, colour and
    // title would be missing from the description.
    MissionReward::Describe(fields);
    fields.Add("amount", &SimpleReward::amount)
        .Add("rewardType", &SimpleReward::rewardType)
        .Add("useVipMultiply", &SimpleReward::useVipMultiply);
}

void SimpleReward::Award() {
    // Without the manager nothing is paid or announced. `MissionManager::MissionComplete` gets no
    // result back and goes on to the next reward.
    if (!Character::PlayerInfoManager::Exists()) {
        Engine::Log::Error("{}", NoManagerError);
        return;
    }
    Character::PlayerInfoManager::Instance().ChangeInfoValue(rewardType, amount, useVipMultiply);
    InGameLogManager* feed = InGameLogManager::Instance();
    // The value has already changed by here, so a missing feed costs only the message.
    if (!feed) return;
    if (rewardType == Character::PlayerInfoType::Gems)
        feed->RegisterNewMessage(MessageType::Gems, StringsUtility::FormatNumber(amount));
    else
        feed->RegisterNewMessage(MessageType::Money, "+" + StringsUtility::FormatNumber(amount));
}

// Missions.

void MissionConfigBase::Describe(Engine::Fields& fields) {
    // `CompleteCount` is left out because it comes from the device's store through `Load`, not
    // from the asset's own fields.
    fields.Add("missionId", &MissionConfigBase::missionId)
        .Add("title", &MissionConfigBase::title)
        .Add("definition", &MissionConfigBase::definition)
        .Add("objective", &MissionConfigBase::objective)
        .Add("icon", &MissionConfigBase::icon)
        .Add("sceneName", &MissionConfigBase::sceneName)
        .Add("startPosition", &MissionConfigBase::startPosition)
        .Add("teleportPosition", &MissionConfigBase::teleportPosition)
        .Add("exitPosition", &MissionConfigBase::exitPosition)
        .Add("bossSpawnPosition", &MissionConfigBase::bossSpawnPosition)
        .Add("bossObject", &MissionConfigBase::bossObject)
        .Add("m_MarkMapConfig", &MissionConfigBase::m_MarkMapConfig)
        .Add("m_RewardList", &MissionConfigBase::m_RewardList)
        .Add("m_LevelPoints", &MissionConfigBase::m_LevelPoints);
}

// The counter lives in the device's store under the bare mission id, outside the profile.
void MissionConfigBase::Load() {
    CompleteCount = Engine::Prefs::HasStore() ? int(Engine::Prefs::Store().GetInt(missionId, 0)) : 0;
}

void MissionConfigBase::Save() const {
    // Without a store the count lives only in memory, and the next `Load` sets it back to 0.
    if (Engine::Prefs::HasStore()) Engine::Prefs::Store().SetInt(missionId, CompleteCount);
}

void MissionConfigBase::IncreaseComleteCount() {
    ++CompleteCount;
    // Saved at once, so the win is handed to the store before the rewards, which are paid over
    // several seconds.
    Save();
}

MissionConfigBase* MissionList::GetDefinition(const std::string& id) const {
    for (const auto& mission : m_Details)
        if (mission && mission->missionId == id) return mission.Get();
    return nullptr;
}

// The start trigger.

void TriggerPoint::Describe(Engine::Fields& fields) {
    fields.Add("m_Once", &TriggerPoint::m_Once)
        .Add("m_OnCharacterEnter", &TriggerPoint::m_OnCharacterEnter)
        .Add("m_OnTriggerReset", &TriggerPoint::m_OnTriggerReset)
        .Add("m_Collider", &TriggerPoint::m_Collider);
    fields.Operation("Reset", &TriggerPoint::Reset);
}

void TriggerPoint::OnEnable() {
    // A collider assigned in the fields wins; the object's own is only the fallback.
    if (!m_Collider) m_Collider = Owner().Get<Engine::Collider>();
}

void TriggerPoint::OnTriggerEnter(Engine::Collider& other) {
    // The hero's body carries the sensor that looks for vehicles; a seated hero's sensor is off.
    if (other.Owner().GetInChildren<Character::CharacterSensor>()) CharacterEntered();
}

// With `m_Once` on, the first entry fires and later ones do nothing until `Reset`. With it off
// every entry fires, and `triggered` merely alternates: true after the first, false after the
// second, true after the third.
void TriggerPoint::CharacterEntered() {
    if (triggered) {
        if (m_Once) return;
        triggered = false;
        m_OnCharacterEnter.Invoke();
        return;
    }
    triggered = true;
    // Switched off before the calls are invoked, so that a `Reset` made from within one of them
    // leaves the collider on. In the other order this line would close the trigger again.
    if (m_Once && m_Collider) m_Collider->SetEnabled(false);
    m_OnCharacterEnter.Invoke();
}

// Does not check whether the trigger was spent: the reset calls run each time.
void TriggerPoint::Reset() {
    triggered = false;
    if (m_Collider) m_Collider->SetEnabled(true);
    m_OnTriggerReset.Invoke();
}

// Shared state.

void MissionManagerVariables::Clear() {
    // Drops the references only; the mark and trigger objects stay in the scene. The selected
    // index and the current boss are not touched, so `MissionManager::OnDestroy` resets those
    // itself.
    m_Missions.clear();
    m_CurrentMission = nullptr;
}

// Reopens the triggers at once, wherever the hero stands, unlike the manager's
// `WaitToResetTrigger`, which waits for him to move off.
void MissionManagerVariables::ResetStartTriggers() {
    for (MissionContainer& container : m_Missions)
        if (container.startPointTrigger) container.startPointTrigger->Reset();
}

void MissionManagerVariables::SetActiveStartTriggers(bool active) {
    for (MissionContainer& container : m_Missions) {
        // Only the object's activity changes, not `triggered` or the collider's own switch, so a
        // trigger spent before being hidden is still spent when shown again.
        if (container.startPointTrigger) container.startPointTrigger->Owner().SetActive(active);
        if (container.markStartPoint) {
            if (active)
                container.markStartPoint->ShowIcon();
            else
                container.markStartPoint->HideIcon();
        }
    }
}

} // namespace Game
