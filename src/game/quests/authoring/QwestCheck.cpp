/*
 * Checks quests against what the game really contains, and writes the stored quest list from the
 * story template. QwestWorld::FromAssets gathers the known items, vehicle models and factions plus
 * a test for places; CheckQwestList holds quests and their tasks against that world and collects
 * faults instead of stopping at the first. BuildStory makes the quests from the template.
 * WriteQwestList stores them only when there are no faults, while the registered checker reads the
 * stored list, checks it and compares its text with a fresh build.
 */
#include "game/quests/authoring/QwestCheck.h"

#include "art/city/CityDescription.h"
#include "art/city/CityLayout.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Templates.h"
#include "engine/core/JsonFull.h"
#include "engine/core/TypeName.h"
#include "engine/scene/SceneObject.h"
#include "game/combat/npc/BaseNPC.h"
#include "game/combat/npc/StatusNPC.h"
#include "game/framework/stash/ObjectRespawner.h"
#include "game/interface/shop/GameItem.h"
#include "game/quests/BaseTask.h"
#include "game/quests/DialogManager.h"
#include "game/quests/Qwest.h"
#include "game/quests/QwestSerializer.h"
#include "game/quests/authoring/QwestNodes.h"
#include "game/quests/tasks/QuestTasks.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/VehicleSpecific.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <set>

namespace Game {

namespace {

const std::string StoryTemplate = "quests/Story";
// Named without its extension; ".json" is added wherever the file is read, written or mentioned.
const std::string ListPath = "quests/Qwests";
constexpr float MaxHeightAboveGround = 2.5f, MaxDepthBelowGround = 0.5f; ///< metres

bool Has(const std::vector<int>& list, int value) { return std::find(list.begin(), list.end(), value) != list.end(); }

std::optional<Art::City::CityLayout>& Layout() {
    static std::optional<Art::City::CityLayout> layout;
    // A layout that was built is kept for the rest of the run, since many places are tested
    // against it. A failed load leaves the optional empty, so the next call tries again.
    if (!layout) {
        Art::City::CityDescription description;
        if (Art::City::CityDescription::Load("city/Island", description)) layout = Art::City::BuildLayout(description);
    }
    return layout;
}

/// The nearest point on open ground, for the fault's hint.
std::string NearestClear(const Art::City::CityLayout& layout, Engine::Vec2 from) {
    // Searches rings 2 m apart out to 60 m, 16 directions on each, and takes the first hit. The
    // answer is therefore nearest only to within the ring spacing, and a gap between two
    // directions can be missed.
    for (float radius = 2; radius <= 60; radius += 2)
        for (int step = 0; step < 16; ++step) {
            // Steps of 22.5 degrees: step 4 gives a quarter turn.
            float angle = float(step) / 16 * 2 * Engine::Math::Pi;
            Engine::Vec2 at = from + radius * Engine::Vec2(std::cos(angle), std::sin(angle));
            if (layout.OnLand(at) && !layout.BuildingAt(at, 3))
                return fmt::format(" (open ground at {:.0f}, {:.2f}, {:.0f})", at.x, layout.GroundHeight(at), at.y);
        }
    // Nothing found within 60 m leaves the fault without a hint.
    return {};
}

std::string CityPlaceFault(float x, float y, float z) {
    std::optional<Art::City::CityLayout>& layout = Layout();
    if (!layout) return "the city cannot be laid out";
    // The layout is flat, so the world's z becomes the y of the 2D point; the height is judged
    // separately.
    Engine::Vec2 at(x, z);
    // An empty result means the place is good. Water is tested first, then buildings, and the
    // ground height only for a point on land and outside every building.
    if (!layout->OnLand(at)) return "lies in the water" + NearestClear(*layout, at);
    float ground = layout->GroundHeight(at);
    if (const Art::City::Building* building = layout->BuildingAt(at)) {
        // With a base at 4 and a height of 20 the roof is at 24, so a y from 21.5 to 26.5 passes
        // as standing on it. Any other height over that footprint is a fault.
        float roof = building->Base + building->Height;
        if (std::abs(y - roof) <= MaxHeightAboveGround) return {}; // a roof is a place to stand
        return fmt::format("lies inside a building (its roof at {:.2f}){}", roof, NearestClear(*layout, at));
    }
    // The band is uneven: on ground at 4 a y from 3.5 to 6.5 passes, while 7 is reported as 3.00 m
    // off the ground.
    if (y > ground + MaxHeightAboveGround || y < ground - MaxDepthBelowGround)
        return fmt::format("stands {:.2f} m off the ground (ground at {:.2f})", y - ground, ground);
    return {};
}

/// The templates that a JSON tree embeds as "template": "vehicles/...".
void CollectTemplates(const Engine::Json& json, const std::string& prefix, std::set<std::string>& out) {
    if (json.is_object()) {
        // A matching value is recorded and the walk still goes down into every member, so
        // templates nested inside other objects are found too. The set keeps a name once however
        // often it occurs.
        for (auto& [key, value] : json.items()) {
            if (key == "template" && value.is_string() && value.get<std::string>().starts_with(prefix))
                out.insert(value.get<std::string>());
            CollectTemplates(value, prefix, out);
        }
    } else if (json.is_array())
        for (const Engine::Json& value : json) CollectTemplates(value, prefix, out);
}

void CheckDialog(const std::string& text, const std::string& where, std::set<std::string>& names,
                 std::vector<std::string>& faults) {
    // A text this short counts as no dialogue at all, so an empty field is not a fault.
    if (text.size() <= size_t(Qwest::MinCharDialogLength)) return;
    try {
        Dialog dialog = Dialog::Parse(text);
        if (dialog.Replics.empty()) faults.push_back(where + ": dialogue \"" + dialog.DialogName + "\" has no lines");
        for (const Dialog::DialogReplica& line : dialog.Replics)
            if (line.Replica.empty())
                faults.push_back(where + ": dialogue \"" + dialog.DialogName + "\" has an empty line");
        // The same dialogue may open a task and close another; a name stands for one text.
        names.insert(dialog.DialogName);
    } catch (const std::runtime_error& fault) {
        // A text that cannot be parsed becomes one more fault, and the check goes on with the
        // next.
        faults.push_back(where + ": " + fault.what());
    }
}

void CheckPlace(const QwestWorld& world, Engine::Vec3 at, const std::string& where, std::vector<std::string>& faults) {
    // A world without a place test accepts every place, which lets the other checks run without a
    // city layout.
    if (!world.PlaceFault) return;
    std::string fault = world.PlaceFault(at.x, at.y, at.z);
    if (!fault.empty())
        faults.push_back(where + ": the place (" + std::to_string(int(at.x)) + ", " + std::to_string(int(at.z)) + ") " +
                         fault);
}

void CheckVehicle(const QwestWorld& world, Vehicle::VehicleList model, const std::string& where,
                  std::vector<std::string>& faults) {
    // None means that no particular model is asked for, so it passes.
    if (model != Vehicle::VehicleList::None && !Has(world.VehicleModels, int(model)))
        faults.push_back(where + ": names the vehicle " + std::string(Engine::EnumName(model)) +
                         ", which never spawns in the city");
}

void CheckTask(const BaseTask& task, const std::string& where, const QwestWorld& world,
               std::vector<std::string>& faults) {
    // The casts are separate tests rather than one else chain, and a task of a kind not named here
    // passes without a fault.
    if (auto* reach = dynamic_cast<const ReachPointTask*>(&task))
        CheckPlace(world, reach->PointPosition, where, faults);
    if (auto* drive = dynamic_cast<const DriveToPointTask*>(&task)) {
        CheckPlace(world, drive->PointPosition, where, faults);
        CheckVehicle(world, drive->SpecificVehicleName, where, faults);
        // The rule is about structure, not the world: without PrevTask there is no step to fall
        // back on.
        if (!drive->PrevTask) faults.push_back(where + ": a vehicle task needs a previous task to go back to");
    }
    if (auto* steal = dynamic_cast<const StealAVehicleTask*>(&task))
        CheckVehicle(world, steal->SpecificVehicleName, where, faults);
    if (auto* collect = dynamic_cast<const CollectItemsTask*>(&task)) {
        if (!Has(world.Factions, int(collect->TargetFaction)))
            faults.push_back(where + ": names the faction " + std::string(Engine::EnumName(collect->TargetFaction)) +
                             ", whose people never walk the city");
        if (!collect->PrevTask) faults.push_back(where + ": a collect task needs a previous task to go back to");
    }
    // Unlike the weapon below, an item ID of 0 gets no exemption here and must exist like any
    // other.
    if (auto* buy = dynamic_cast<const BuyGameItemTask*>(&task); buy && !Has(world.Items, buy->ItemID))
        faults.push_back(where + ": names the missing item " + std::to_string(buy->ItemID));
    // A WeaponItemID of 0 is let through as naming no weapon; any other must be a weapon, not just
    // a known item.
    if (auto* massacre = dynamic_cast<const MassacreTask*>(&task);
        massacre && massacre->WeaponItemID != 0 && !Has(world.WeaponItems, massacre->WeaponItemID))
        faults.push_back(where + ": names the missing weapon item " + std::to_string(massacre->WeaponItemID));
    if (auto* counter = dynamic_cast<const CounterTask*>(&task); counter && !counter->ReturnTask)
        faults.push_back(where + ": a counter needs a task to return to");
    if (auto* teleport = dynamic_cast<const TeleportPlayerToPositionTask*>(&task))
        CheckPlace(world, teleport->targetPosition, where, faults);
}

} // namespace

QwestWorld QwestWorld::FromAssets() {
    QwestWorld world;
    if (Engine::SceneObject* items = Engine::Templates::Get("shop/Items"))
        for (GameItem* item : items->GetAllInChildren<GameItem>(true)) {
            // The lists may hold an ID twice, which does no harm, as they are only searched for
            // presence.
            world.Items.push_back(item->ID);
            if (dynamic_cast<GameItemWeapon*>(item)) world.WeaponItems.push_back(item->ID);
        }
    // List gives paths under "templates/" while Templates::Get wants them without it:
    // "templates/weapons/items/X" is looked up as "weapons/items/X".
    for (const std::string& weapon : Engine::Assets::List("templates/weapons/items"))
        if (Engine::SceneObject* item = Engine::Templates::Get(weapon.substr(std::string("templates/").size())))
            if (auto* offer = item->Get<GameItemWeapon>()) {
                world.Items.push_back(offer->ID);
                world.WeaponItems.push_back(offer->ID);
            }
    // Names are gathered from the spawners' raw JSON first, and only then are the templates
    // opened, each once.
    std::set<std::string> vehicles;
    for (const char* spawner : {"templates/traffic/Traffic", "templates/vehicles/Vehicles", "scenes/Game"})
        if (const Engine::Json* json = Engine::Assets::ReadJson(spawner))
            CollectTemplates(*json, "vehicles/", vehicles);
    for (const std::string& name : vehicles)
        if (Engine::SceneObject* vehicle = Engine::Templates::Get(name)) {
            // Covers a model placed directly in the vehicle's own tree, inactive parts included.
            for (Vehicle::VehicleSpecific* specific : vehicle->GetAllInChildren<Vehicle::VehicleSpecific>(true))
                world.VehicleModels.push_back(int(specific->Name));
            // Most vehicles name their model through a template of its own.
            for (Vehicle::DrivableVehicle* drivable : vehicle->GetAllInChildren<Vehicle::DrivableVehicle>(true))
                if (Vehicle::VehicleSpecific* specific = drivable->VehicleSpecificPrefab.Get())
                    world.VehicleModels.push_back(int(specific->Name));
        }
    // Models a vehicle builds as its detailed part are named in its own template.
    for (const std::string& name : vehicles)
        if (Engine::SceneObject* specific = Engine::Assets::ReadText("templates/" + name + "Specific.json")
                                                ? Engine::Templates::Get(name + "Specific")
                                                : nullptr)
            if (auto* detail = specific->Get<Vehicle::VehicleSpecific>())
                world.VehicleModels.push_back(int(detail->Name));
    // Added without looking it up, so civilians are valid targets even if the population template
    // is missing.
    world.Factions.push_back(int(Faction::Civilian));
    // The other factions are those of the people the respawners bring in; a respawner with no
    // prefab, or a prefab without a BaseStatusNPC, adds nothing.
    if (Engine::SceneObject* population = Engine::Templates::Get("npc/Population"))
        for (ObjectRespawner* respawner : population->GetAllInChildren<ObjectRespawner>(true))
            if (Engine::SceneObject* prefab = respawner->ObjectPrefab.Get())
                if (auto* status = prefab->GetInChildren<BaseStatusNPC>(true))
                    world.Factions.push_back(int(status->Faction));
    world.PlaceFault = &CityPlaceFault;
    return world;
}

std::vector<std::string> CheckQwestList(const std::vector<std::shared_ptr<Qwest>>& qwests, const QwestWorld& world) {
    std::vector<std::string> faults;
    std::set<std::string> names, dialogs;
    for (const auto& qwest : qwests) {
        const std::string& where = qwest->Name;
        // A repeated name is reported from its second use on, and the quest is still checked in
        // full.
        if (!names.insert(qwest->Name).second) faults.push_back(where + ": a second quest of this name");
        CheckPlace(world, qwest->StartPosition, where, faults);
        // An ItemRewardID of 0 stands for no item reward.
        if (qwest->Rewards.ItemRewardID != 0 && !Has(world.Items, qwest->Rewards.ItemRewardID))
            faults.push_back(where + ": its reward names the missing item " +
                             std::to_string(qwest->Rewards.ItemRewardID));
        CheckDialog(qwest->StartDialog, where, dialogs, faults);
        CheckDialog(qwest->EndDialog, where, dialogs, faults);
        // Looks only at the last task, and only if it is a ReachPointTask; a point 4.9 m from the
        // start is a fault, one at exactly 5 m is not.
        if (qwest->RepeatableQuest && !qwest->TasksList.empty())
            if (auto* last = dynamic_cast<const ReachPointTask*>(qwest->TasksList.back().get());
                last && Engine::Math::Distance(last->PointPosition, qwest->StartPosition) < 5)
                faults.push_back(where + ": a repeatable quest must not end on its own start");
        for (size_t i = 0; i < qwest->TasksList.size(); ++i) {
            const BaseTask& task = *qwest->TasksList[i];
            // Tasks are numbered from 1 in the messages, so index 0 reads as "task 1".
            std::string at = where + " task " + std::to_string(i + 1);
            CheckTask(task, at, world, faults);
            CheckDialog(task.DialogData, at, dialogs, faults);
            CheckDialog(task.EndDialogData, at, dialogs, faults);
        }
    }
    return faults;
}

std::vector<std::string> BuildStory(std::vector<std::shared_ptr<Qwest>>& out) {
    std::vector<std::string> faults;
    Engine::SceneObject* story = Engine::Templates::Get(StoryTemplate);
    QwestMaker* maker = story ? story->GetInChildren<QwestMaker>(true) : nullptr;
    // Without a maker `out` is left as it came in; the caller has to go by the returned faults.
    if (!maker) {
        faults.push_back(fmt::format("no QwestMaker in the template {}", StoryTemplate));
        return faults;
    }
    QwestMaker::Result built = maker->Rebuild();
    // The quests are handed over even when the build has faults, so that they can be checked as
    // well and all faults shown together.
    out = built.Qwests;
    return built.Faults;
}

bool WriteQwestList() {
    std::vector<std::shared_ptr<Qwest>> qwests;
    std::vector<std::string> faults = BuildStory(qwests);
    std::vector<std::string> checked = CheckQwestList(qwests, QwestWorld::FromAssets());
    faults.insert(faults.end(), checked.begin(), checked.end());
    for (const std::string& fault : faults) std::printf("fault: %s\n", fault.c_str());
    // Opening the file empties it, so this return must come first: with any fault the stored list
    // stays as it was.
    if (!faults.empty()) return false;
    // Binary mode keeps "\n" from being turned into "\r\n" on Windows, which matters because the
    // checker compares the text exactly.
    std::ofstream file(Engine::Assets::Root() / (ListPath + ".json"), std::ios::binary);
    file << QwestSerializer::Write(qwests) << "\n";
    std::printf("%zu quests written to %s.json\n", qwests.size(), ListPath.c_str());
    return bool(file);
}

namespace {
// The stored list must be the story's build, and both must name only what the game has.
std::vector<std::string> CheckQwests() {
    std::vector<std::string> faults;
    std::vector<std::shared_ptr<Qwest>> built;
    // Faults of the story are collected here, and the stored list is still examined after them.
    for (const std::string& fault : BuildStory(built)) faults.push_back(StoryTemplate + ": " + fault);
    std::optional<std::string> stored = Engine::Assets::ReadText(ListPath + ".json");
    if (!stored) {
        faults.push_back(ListPath + ".json is missing: run meridian-dev quests");
        return faults;
    }
    try {
        // The list is checked as read from disk, not as built, so a file edited by hand is tested
        // for what it says.
        std::vector<std::shared_ptr<Qwest>> list = QwestSerializer::Read(*stored);
        for (const std::string& fault : CheckQwestList(list, QwestWorld::FromAssets()))
            faults.push_back(ListPath + ": " + fault);
    } catch (const QwestSerializer::ReadError& fault) {
        faults.push_back(ListPath + ": " + fault.what());
    }
    // The comparison is byte for byte, with the same final newline that WriteQwestList adds; the
    // two must change together. It is made only when nothing else is wrong, since a list with
    // faults needs those mended before its age matters.
    if (faults.empty() && QwestSerializer::Write(built) + "\n" != *stored)
        faults.push_back(ListPath + ".json is older than " + StoryTemplate + ": run meridian-dev quests");
    return faults;
}

// As the constant is initialised, the checker is added under the name "quests"; the comma makes
// the value true whatever AddChecker returns.
const bool qwestCheckAdded = (Engine::Assets::AddChecker("quests", CheckQwests), true);
} // namespace

} // namespace Game
