// The tasks of fighting: collect what enemies of a faction drop, reach a kill combo, a massacre with one weapon.

#include "engine/core/TypeName.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/combat/EntityManager.h"
#include "game/combat/FactionsManager.h"
#include "game/combat/npc/BaseNPC.h"
#include "game/combat/npc/StatusNPC.h"
#include "game/combat/pickups/PickUp.h"
#include "game/combat/weapons/Weapon.h"
#include "game/combat/weapons/WeaponController.h"
#include "game/framework/pools/PoolManager.h"
#include "game/interface/quests/SearchProcessing.h"
#include "game/interface/shop/GameItem.h"
#include "game/interface/shop/ItemsManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerManager.h"
#include "game/player/combo/ComboManager.h"
#include "game/quests/GameEventManager.h"
#include "game/quests/Qwest.h"
#include "game/quests/tasks/QuestTasks.h"
#include "game/traffic/TrafficManager.h"
#include "game/vehicles/VehicleStatus.h"

#include <random>

namespace Game {

using Character::ComboManager;

namespace {

/// While a timed quest runs, only its own tasks make progress.
bool ProgressAllowed(const BaseTask& task) {
    GameEventManager* hub = GameEventManager::Instance();
    // Without a hub, or with no timed quest running, any task may progress. Otherwise the task's
    // quest must be the very same object as the timed one.
    return !hub || !hub->CurrentTimeQwest || hub->CurrentTimeQwest == task.CurrentQwest;
}

// An NPC without a status component counts as having no faction, so faction filters can call this
// on any NPC.
Faction FactionOf(BaseNPC& npc) { return npc.StatusNpc ? npc.StatusNpc->Faction : Faction::NoneFaction; }

// The square root spreads the points evenly over the disc. A draw of 0.25 becomes radius 0.5, and
// the disc of half the radius holds a quarter of the area; without the root the points would crowd
// at the centre. The generator is shared by all calls and has a fixed seed, so each run of the
// program gives the same sequence.
Engine::Vec2 InsideUnitCircle() {
    static std::mt19937 random(20261229u);
    std::uniform_real_distribution<float> angle(0, 2 * Engine::Math::Pi), radius(0, 1);
    float a = angle(random), r = std::sqrt(radius(random));
    return {r * std::cos(a), r * std::sin(a)};
}

// Null when the manager, the player or the controller is missing, so callers test this one result.
WeaponController* PlayerWeapons() {
    Character::PlayerManager* players = Character::PlayerManager::Instance();
    Character::Player* player = players ? players->Player.Get() : nullptr;
    return player ? player->Get<WeaponController>() : nullptr;
}

// Null for an unknown id and also for an item that is not a weapon, since the cast checks the real
// type.
GameItemWeapon* WeaponItem(int id) {
    ItemsManager* items = ItemsManager::Instance();
    return items ? dynamic_cast<GameItemWeapon*>(items->GetItem(id)) : nullptr;
}

} // namespace

// Collect what enemies drop.

void CollectItemsTask::Describe(Engine::Fields& fields) {
    // The base's fields come in through this explicit call, because the derived Describe hides the
    // base one.
    BaseTask::Describe(fields);
    fields.Add("InitialCountToCollect", &CollectItemsTask::InitialCountToCollect)
        .Add("PickupType", &CollectItemsTask::PickupType)
        .Add("TargetFaction", &CollectItemsTask::TargetFaction)
        .Add("MarksCount", &CollectItemsTask::MarksCount)
        .Add("MarksTypeNPC", &CollectItemsTask::MarksTypeNPC)
        .Add("MarksTypePickUp", &CollectItemsTask::MarksTypePickUp);
}
const Engine::Fields& CollectItemsTask::FieldList() const { return Engine::FieldsOf<CollectItemsTask>(); }

void CollectItemsTask::TaskStart() {
    Engine::SceneObject& search = MakeSearch();
    // The filters get copies of the two settings instead of a pointer to the task, so a search
    // that outlives the task still reads valid values.
    QwestPickupType type = PickupType;
    Faction faction = TargetFaction;
    SearchProcessing::Start<QuestPickUp>(search, MarksCount, MarksTypePickUp,
                                         [type](QuestPickUp& pickup) { return pickup.type == type; });
    SearchProcessing::Start<BaseNPC>(search, MarksCount, MarksTypeNPC,
                                     [faction](BaseNPC& npc) { return FactionOf(npc) == faction; });
    BaseTask::TaskStart();
    itemsCollected = 0;
}

// Each victim of the target faction leaves one drop, whoever killed it. The drop comes from the
// pool, is tied to this task and is counted later in PickedQwestItemEvent.
void CollectItemsTask::NpcKilledEvent(Engine::Vec3 position, Faction victimFaction, HitEntity*, HitEntity*) {
    if (victimFaction != TargetFaction || !PoolManager::Exists()) return;
    GameEventManager& hub = GameEventManager::Required();
    QuestPickUp* prefab = nullptr;
    // The first pickup of the wanted type serves as the prefab; with none of that type in the hub,
    // the kill leaves nothing.
    for (auto& candidate : hub.questPickUps)
        if (candidate && candidate->type == PickupType) {
            prefab = candidate.Get();
            break;
        }
    if (!prefab) return;
    PoolManager& pools = PoolManager::Instance();
    Engine::Vec2 spread = InsideUnitCircle();
    // The flat spread goes to x and z, up to one unit from the victim, while the height gets a
    // fixed offset.
    Engine::Vec3 at = position + Engine::Vec3(spread.x, QuestPickUp::QuestItemSpawnY, spread.y);
    QuestPickUp* drop = pools.GetFromPool(*prefab, at);
    if (!drop) return;
    Engine::Ref<QuestPickUp> held(drop);
    // Lets the pickup clean itself up before the pool takes it back. The reference is resolved
    // when the callback runs, so a pickup already gone is skipped.
    pools.AddBeforeReturnEvent(&drop->Owner(), hub, [held](Engine::SceneObject&) {
        if (QuestPickUp* pickup = held.Get()) pickup->DeInit();
    });
    drop->GetTransform().SetParent(&hub.GetTransform());
    // Set again after the parent, so the drop ends at the chosen point whatever the reparenting
    // did to it.
    drop->GetTransform().SetPosition(at);
    // This link is what marks the drop as this task's own. It requires the task to be owned by a
    // shared_ptr.
    drop->RelatedTask = shared_from_this();
}

void CollectItemsTask::PickedQwestItemEvent(Engine::Vec3, QwestPickupType type, BaseTask* task) {
    // Two tasks may want the same type of pickup; comparing the task keeps one from counting the
    // other's drops. With 3 items to collect, the third matching pickup satisfies the task.
    if (task != this || type != PickupType) return;
    if (++itemsCollected >= InitialCountToCollect) Satisfied();
}

void CollectItemsTask::PlayerDeadEvent(DethType) {
    itemsCollected = 0;
    Spoiled();
}

std::string CollectItemsTask::TaskStatus() const {
    return TaskText + "\nItem collected " + std::to_string(itemsCollected) + "/" +
           std::to_string(InitialCountToCollect);
}

void CollectItemsTask::Finished() {
    DropSearch();
    BaseTask::Finished();
}

// Reach a kill combo.

void ComboTask::Describe(Engine::Fields& fields) {
    BaseTask::Describe(fields);
    fields.Add("WeaponDependent", &ComboTask::WeaponDependent)
        .Add("RequiredWeapon", &ComboTask::RequiredWeapon)
        .Add("RequiredComboCount", &ComboTask::RequiredComboCount);
}
const Engine::Fields& ComboTask::FieldList() const { return Engine::FieldsOf<ComboTask>(); }

void ComboTask::TaskStart() {
    BaseTask::TaskStart();
    ComboManager* combos = ComboManager::Instance();
    // The flag keeps a second start from subscribing twice, which would handle each combo twice.
    if (!combos || listening) return;
    // The weak pointer lets the event hold the handler without keeping the task alive; once the
    // task is gone the handler does nothing.
    std::weak_ptr<BaseTask> self = weak_from_this();
    auto hear = [self](const ComboManager::ComboInfo& combo) {
        if (auto task = std::static_pointer_cast<ComboTask>(self.lock()))
            task->CheckForComplite(combo.WeaponNameInList, combo.ComboMultiplier);
    };
    listener = WeaponDependent ? combos->WeaponComboEvent.Add(hear) : combos->OverallComboEvent.Add(hear);
    listening = true;
}

void ComboTask::CheckForComplite(WeaponNameList weapon, int comboMultiplier) {
    if (!ProgressAllowed(*this)) return;
    ComboManager* combos = ComboManager::Instance();
    // A weapon-bound task accepts any weapon if RequiredWeapon is Any. Otherwise a combo with
    // another weapon clears the meter and leaves the best result as it was.
    if (WeaponDependent && RequiredWeapon != WeaponNameList::Any && weapon != RequiredWeapon) {
        if (combos) combos->UpdateComboMeter(0, "", true);
        return;
    }
    if (combos) combos->UpdateComboMeter(comboMultiplier, std::string(Engine::EnumName(weapon)), false);
    maxComboAchieved = std::max(maxComboAchieved, comboMultiplier);
    // A combo past the target counts too, and the best one is only for the status line.
    if (comboMultiplier >= RequiredComboCount) Satisfied();
}

void ComboTask::Finished() {
    BaseTask::Finished();
    if (ComboManager* combos = ComboManager::Instance()) {
        if (listening) {
            combos->WeaponComboEvent.Remove(listener);
            combos->OverallComboEvent.Remove(listener);
        }
        combos->UpdateComboMeter(0, "", true);
    }
    // Cleared even when there is no combo manager, so that a later TaskStart can subscribe again.
    listening = false;
}

std::string ComboTask::TaskStatus() const {
    return TaskText + "\nMax combo achieved with " + std::string(Engine::EnumName(RequiredWeapon)) + ": X" +
           std::to_string(maxComboAchieved) + "/" + std::to_string(RequiredComboCount);
}

// A massacre with one weapon.

void MassacreTask::Describe(Engine::Fields& fields) {
    BaseTask::Describe(fields);
    fields.Add("WeaponItemID", &MassacreTask::WeaponItemID)
        .Add("RequiredVictimsCount", &MassacreTask::RequiredVictimsCount)
        .Add("MarksTypeNPC", &MassacreTask::MarksTypeNPC)
        .Add("MarksCount", &MassacreTask::MarksCount);
}
const Engine::Fields& MassacreTask::FieldList() const { return Engine::FieldsOf<MassacreTask>(); }

void MassacreTask::TaskStart() {
    Character::PlayerManager* players = Character::PlayerManager::Instance();
    // If the player is not the default one, nothing starts: no base start, no weapon change and no
    // subscription. Finished relies on the two flags to tell how far the start got.
    if (!players || !players->PlayerIsDefault()) return;
    BaseTask::TaskStart();
    GameEventManager::Required().MassacreTaskActive = true;
    replacedWeapon = false;
    if (GameItemWeapon* item = WeaponItem(WeaponItemID); item && item->Weapon)
        if (WeaponController* weapons = PlayerWeapons()) {
            int slot = weapons->WeaponSet.FirstSlotOfType(WeaponController::GetTargetSlot(*item->Weapon));
            // The result is the id of the weapon that was in the slot, kept so Finished can put it
            // back. A negative value, also used when no slot fits, means there is nothing to
            // restore, and the set is then not locked.
            int previous = slot >= 0 ? weapons->EquipWeapon(*item, slot, true) : -1;
            if (previous >= 0) {
                defaultWeaponID = previous;
                replacedWeapon = true;
                weapons->ChooseSlot(slot);
                weapons->LockWeponSet();
            }
        }
    std::weak_ptr<BaseTask> self = weak_from_this();
    listener = EntityManager::Instance().PlayerKill.Add([self](HitEntity* enemy) {
        if (auto task = std::static_pointer_cast<MassacreTask>(self.lock())) task->CheckForComplite(enemy);
    });
    started = true;
    // No filter is given, so NPCs of any faction can be marked, as any of them counts.
    SearchProcessing::Start<BaseNPC>(MakeSearch(), MarksCount, MarksTypeNPC);
}

void MassacreTask::CheckForComplite(HitEntity* enemy) {
    // Destroyed vehicles raise the same kill event but are not counted as victims.
    if (!started || !ProgressAllowed(*this) || dynamic_cast<Vehicle::VehicleStatus*>(enemy)) return;
    // The count goes up before the test, so with 10 required the tenth kill passes and the first
    // nine return here.
    if (++currVictimsCount < RequiredVictimsCount) return;
    Satisfied();
    FactionsManager& factions = FactionsManager::Instance();
    // Asks for a change equal and opposite to the present value, to cancel it: at -4 the change
    // passed is 4. The massacre's effect on the police ends with the task, and the calls below
    // calm the pursuit and restore the living ragdolls within 100 of the player.
    factions.ChangePlayerRelations(Faction::Police, -factions.GetPlayerRelationsValue(Faction::Police));
    if (TrafficManager* traffic = TrafficManager::Instance()) traffic->CalmDownCops();
    if (Character::PlayerManager* players = Character::PlayerManager::Instance())
        if (Character::Player* player = players->Player.Get())
            EntityManager::Instance().ReturnAllLivingRagdollsAroundPoint(player->GetTransform().Position(), 100);
}

void MassacreTask::Finished() {
    BaseTask::Finished();
    // Uses the optional lookup, unlike TaskStart, so the task can finish after the hub is gone.
    if (GameEventManager* hub = GameEventManager::Instance()) hub->MassacreTaskActive = false;
    GameItemWeapon* item = WeaponItem(WeaponItemID);
    if (replacedWeapon && item && item->Weapon)
        if (WeaponController* weapons = PlayerWeapons()) {
            // Undoes the lock from TaskStart before the slot is touched. The slot is found again
            // by the same rule, the task's weapon is taken out and the player's own put back; if
            // its id no longer gives a weapon, the slot stays empty.
            weapons->UnlockWeponSet();
            int slot = weapons->WeaponSet.FirstSlotOfType(WeaponController::GetTargetSlot(*item->Weapon));
            if (slot >= 0) {
                weapons->UnEquipWeapon(slot);
                if (GameItemWeapon* own = WeaponItem(defaultWeaponID)) weapons->EquipWeapon(*own, slot, false);
            }
        }
    replacedWeapon = false;
    // TaskStart does not reset the count, so it has to be zeroed here for the next run.
    currVictimsCount = 0;
    // Finished can run for a task whose start was refused; the listener holds a subscription only
    // if started is set.
    if (started) EntityManager::Instance().PlayerKill.Remove(listener);
    started = false;
    DropSearch();
}

std::string MassacreTask::TaskStatus() const {
    return TaskText + "\nKilled  " + std::to_string(currVictimsCount) + "/" + std::to_string(RequiredVictimsCount);
}

} // namespace Game
