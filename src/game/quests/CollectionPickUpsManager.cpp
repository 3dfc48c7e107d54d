/*
 * Remembers which collectibles of the three sets have been taken and triggers a set's reward when
 * it is complete. On waking it gathers the respawners under the container, restores one flag for
 * each from the profile and counts the sets. Later OnPickupCreate links a placed pick-up to its
 * respawner, and ElementWasTaken follows that link back to set the flag, recount and announce.
 * collectinBools and collectionRespauners run in parallel by index, so the order in which the
 * respawners are found is part of the saved format.
 */
#include "game/quests/CollectionPickUpsManager.h"

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/SceneObject.h"
#include "game/combat/pickups/PickUp.h"
#include "game/framework/GameManager.h"
#include "game/framework/Registered.h"
#include "game/framework/profile/BaseProfile.h"
#include "game/framework/stash/ObjectRespawner.h"
#include "game/interface/InGameLogManager.h"
#include "game/quests/GameEventManager.h"

#include <algorithm>

namespace Game {

static const bool collectionPickUpsManagerRegistered = Engine::Register<CollectionPickUpsManager>({.WakeOrder = -60});

void CollectionPickUpsManager::Describe(Engine::Fields& fields) {
    fields.Add("restart", &CollectionPickUpsManager::restart)
        .Add("collectionsContainer", &CollectionPickUpsManager::collectionsContainer);
}

std::string CollectionPickUpsManager::Name(CollectionTypes type) {
    switch (type) {
    case CollectionTypes::Vardel:
        return "Vardel";
    case CollectionTypes::Gorvanti:
        return "Gorvanti";
    case CollectionTypes::Quorvel:
        return "Quorvel";
    }
    // Reached by a value outside the three sets, which is possible because ElementWasTaken casts
    // the type from an int.
    return {};
}

CollectionPickUpsManager* CollectionPickUpsManager::Instance() { return RegisteredOrFound<CollectionPickUpsManager>(); }

void CollectionPickUpsManager::OnWake() {
    // The first manager to wake keeps the registration; a later one still initialises itself but
    // does not take its place.
    if (!Registered<CollectionPickUpsManager>()) Registered<CollectionPickUpsManager>() = this;
    Initialize();
}

void CollectionPickUpsManager::OnDestroy() {
    // A manager that was not the registered one must not clear the other's registration.
    if (Registered<CollectionPickUpsManager>().Get() == this) Registered<CollectionPickUpsManager>().Reset();
}

/// The set of a respawner's collectible, or none when its template is no collectible.
static const CollectionPickup* CollectibleOf(const ObjectRespawner& respawner) {
    // Reads the template and not the placed copy, so a collectible still counts in its set when no
    // copy of it is in the scene.
    return respawner.ObjectPrefab ? respawner.ObjectPrefab->Get<CollectionPickup>() : nullptr;
}

// The respawners wake after this (they order later), so each finds its taken flag before it places a copy.
void CollectionPickUpsManager::Initialize() {
    // AddRevard appends to RewardList, so a second run would make each reward fire twice.
    if (initialized) return;
    initialized = true;
    collectionRespauners.clear();
    if (collectionsContainer)
        for (ObjectRespawner* respawner : collectionsContainer->Owner().GetAllInChildren<ObjectRespawner>())
            collectionRespauners.emplace_back(respawner);
    collectinBools.assign(collectionRespauners.size(), false);
    // Without a profile (tools, tests) every collectible counts as not taken and nothing is stored.
    if (Engine::Prefs::HasStore()) {
        // The reset writes cleared flags to the profile, so the load right after it reads every
        // collectible as not taken.
        if (restart) ResetCollections();
        LoadCollections();
    }
    for (size_t i = 0; i < collectionRespauners.size(); ++i) {
        collectionRespauners[i]->SetCollectionRespawner();
        collectionRespauners[i]->SetIsTaken(collectinBools[i]);
    }
    RefreshAmmount();
    // The rewards copy the totals, so the count has to come first. A reward created with a total
    // of 0 would not match the first pick-up, which brings the count to 1.
    AddRevard();
    OnManagerInitAction.Raise();
}

void CollectionPickUpsManager::SaveCollections() const { BaseProfile::StoreArray(collectinBools, SaveKey); }

void CollectionPickUpsManager::ResetCollections() const {
    BaseProfile::StoreArray(std::vector<bool>(collectionRespauners.size(), false), SaveKey);
}

// A stored array of another length (collectibles added or removed since) starts every collectible afresh.
void CollectionPickUpsManager::LoadCollections() {
    std::optional<std::vector<bool>> stored;
    try {
        stored = BaseProfile::ResolveArray<bool>(SaveKey);
    } catch (const std::exception&) {
        stored.reset();
    }
    // Flags are matched by position alone. With 10 stored flags and 11 respawners, flag 4 may now
    // stand for a different collectible, so none of them can be used.
    if (!stored || stored->size() != collectionRespauners.size()) {
        ResetCollections();
        stored = std::vector<bool>(collectionRespauners.size(), false);
    }
    collectinBools = *stored;
}

void CollectionPickUpsManager::RefreshAmmount() {
    for (CollectionTypes type : AllTypes) {
        int total = 0, taken = 0;
        for (size_t i = 0; i < collectionRespauners.size(); ++i) {
            ObjectRespawner* respawner = collectionRespauners[i].Get();
            if (!respawner) continue;
            // Only true is passed on, so a respawner that is already marked as taken is not set
            // back by a false flag. The count below asks the respawner, not the flag.
            if (collectinBools[i]) respawner->SetIsTaken(true);
            const CollectionPickup* collectible = CollectibleOf(*respawner);
            // A respawner whose template is no collectible keeps its index and its flag but counts
            // in no set.
            if (!collectible || collectible->CollectionType != int(type)) continue;
            ++total;
            if (respawner->IsTaken()) ++taken;
        }
        totalAmmount[type] = total;
        countAmmount[type] = taken;
    }
}

void CollectionPickUpsManager::AddRevard() {
    // Each set's reward comes with its last element: the hub tells the set's achievement.
    auto completed = [](const char* set) {
        // The hub is looked up when the reward fires, so it need not exist yet when the rewards
        // are created.
        if (GameEventManager* events = GameEventManager::Instance()) events->Event.PickUpCollectionEvent(set);
    };
    RewardList.emplace_back(CollectionTypes::Quorvel, totalAmmount[CollectionTypes::Quorvel],
                            [completed] { completed("Quorvel"); });
    RewardList.emplace_back(CollectionTypes::Vardel, totalAmmount[CollectionTypes::Vardel], [completed] {
        if (GameManager::ShowDebugs()) Engine::Log::Debug("You Have Collected All Vardel.");
        completed("Vardel");
    });
    RewardList.emplace_back(CollectionTypes::Gorvanti, totalAmmount[CollectionTypes::Gorvanti],
                            [completed] { completed("Gorvanti"); });
}

uint64_t CollectionPickUpsManager::Key(const Engine::Object& object) {
    Engine::Handle handle = object.GetHandle();
    // Index 3 with generation 2 gives 0x300000002. The generation tells a new object in a reused
    // slot from the old one, and the widening comes before the shift because shifting a 32-bit
    // value by 32 is undefined.
    return (uint64_t(handle.Index) << 32) | handle.Generation;
}

void CollectionPickUpsManager::OnPickupCreate(ObjectRespawner& respawner, Engine::SceneObject* pickupObject) {
    if (!pickupObject) return;
    // A respawner can place several pick-ups over time. Its older links are removed so that only
    // the newest object leads back to it; the opposite map needs no such step, as its entry is
    // overwritten.
    std::erase_if(pickUpRespawnerDict, [&](const auto& entry) { return entry.second.Get() == &respawner; });
    pickUpRespawnerDict[Key(*pickupObject)] = &respawner;
    respawnerPickUpDict[Key(respawner)] = pickupObject;
}

ObjectRespawner* CollectionPickUpsManager::RespawnerOf(const Engine::SceneObject& pickupObject) const {
    auto found = pickUpRespawnerDict.find(Key(pickupObject));
    // An entry can outlive its respawner, so a found key may still give null.
    return found == pickUpRespawnerDict.end() ? nullptr : found->second.Get();
}

Engine::SceneObject* CollectionPickUpsManager::PickupOf(const ObjectRespawner& respawner) const {
    auto found = respawnerPickUpDict.find(Key(respawner));
    return found == respawnerPickUpDict.end() ? nullptr : found->second.Get();
}

void CollectionPickUpsManager::ElementWasTaken(const Engine::SceneObject& pickupObject) {
    // An ordinary pick-up that no collectible's respawner placed is none of ours.
    ObjectRespawner* respawner = RespawnerOf(pickupObject);
    if (!respawner) return;
    auto index = std::find_if(collectionRespauners.begin(), collectionRespauners.end(),
                              [&](const auto& r) { return r.Get() == respawner; });
    // Sets the flag in memory only; SaveCollections is what writes it to the profile.
    if (index != collectionRespauners.end()) collectinBools[size_t(index - collectionRespauners.begin())] = true;
    // Passes the new flag to the respawner and recounts, which the message and the reward check
    // below depend on.
    RefreshAmmount();
    const CollectionPickup* collectible = CollectibleOf(*respawner);
    if (!collectible) return;
    const auto type = CollectionTypes(collectible->CollectionType);
    const std::string name = collectible->m_ShowedName.empty() ? Name(type) : collectible->m_ShowedName;
    if (InGameLogManager* feed = InGameLogManager::Instance())
        feed->RegisterNewMessage(MessageType::Collect, "You have collected " + std::to_string(countAmmount[type]) +
                                                           " / " + std::to_string(totalAmmount[type]) + " of " + name);
    OnElementTakenEvent.Raise(type);
    // The count has to equal the total exactly: in a set of 5 the fourth pick-up compares 4 with 5
    // and gives nothing, the fifth fires the reward.
    for (const Reward& reward : RewardList)
        if (reward.collectionType == type && reward.count == countAmmount[type] && reward.Action) reward.Action();
}

} // namespace Game
