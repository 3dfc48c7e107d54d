/*
 * Checks the goals placed in the hub template before the game is run and returns the faults as
 * readable lines, an empty list meaning none. CheckAchievements works on any hub and world it is
 * handed; CheckHubAchievements feeds it the real template and the world gathered from the assets,
 * and is registered as the "achievements" checker at static initialisation.
 */
#include "game/quests/authoring/AchievementCheck.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Templates.h"
#include "engine/core/TypeName.h"
#include "engine/scene/SceneObject.h"
#include "game/quests/achievements/AchievementKinds.h"
#include "game/quests/authoring/QwestCheck.h"

#include <algorithm>
#include <set>

namespace Game {

namespace {
const std::string HubTemplate = "quests/Hub";
const std::string Unnamed = "NoNameAchievment"; ///< what a goal reads when nothing is authored

/// Active itself and in every object up to the hub, as the hub's wake will find it.
bool ActiveUnder(const Engine::SceneObject& object, const Engine::SceneObject& hub) {
    // The hub's own active flag is not looked at; the walk ends on reaching it, or at the top of
    // the tree.
    for (const Engine::SceneObject* at = &object; at && at != &hub; at = at->ParentObject())
        if (!at->ActiveSelf()) return false;
    return true;
}
} // namespace

std::vector<std::string> CheckAchievements(const Engine::SceneObject& hub, const QwestWorld& world) {
    std::vector<std::string> faults;
    std::set<std::string> names;
    // Inactive goals are asked for as well, since the first test below exists to report them.
    for (Achievement* goal : hub.GetAllInChildren<Achievement>(true)) {
        const std::string where = goal->Owner().Name() + " (" + goal->achievementName + ")";
        if (!ActiveUnder(goal->Owner(), hub)) faults.push_back(where + ": inactive, so the hub never gathers it");
        // insert fails on a name already seen, so of two goals sharing a name the second is
        // reported. The placeholder is caught first and never enters the set.
        if (goal->achievementName == Unnamed || !names.insert(goal->achievementName).second)
            faults.push_back(where + ": needs a name of its own, under which it is saved");
        if (goal->achievementDiscription == Unnamed || goal->achievementDiscription.empty())
            faults.push_back(where + ": has no description");
        if (!goal->achievementPicture) faults.push_back(where + ": has no picture");
        if (!goal->Rewards.IsHaveReward()) faults.push_back(where + ": pays nothing, so no panel announces it");
        // Only this kind names vehicle models; a model the city lacks could never be ticked off
        // its list. Each such entry gets a fault of its own.
        if (auto* thief = dynamic_cast<CarThiefAchievement*>(goal))
            for (Vehicle::VehicleList model : thief->carsYouNeed)
                if (std::find(world.VehicleModels.begin(), world.VehicleModels.end(), int(model)) ==
                    world.VehicleModels.end())
                    faults.push_back(where + ": asks for the model " + std::string(Engine::EnumName(model)) +
                                     ", which the city never spawns");
    }
    return faults;
}

namespace {
std::vector<std::string> CheckHubAchievements() {
    Engine::SceneObject* hub = Engine::Templates::Get(HubTemplate);
    if (!hub) return {HubTemplate + " is missing"};
    std::vector<std::string> faults;
    for (const std::string& fault : CheckAchievements(*hub, QwestWorld::FromAssets()))
        faults.push_back(HubTemplate + ": " + fault);
    return faults;
}

// The comma drops AddChecker's result and yields true; the constant exists only so that the call
// runs at start-up.
const bool achievementCheckAdded = (Engine::Assets::AddChecker("achievements", CheckHubAchievements), true);
} // namespace

} // namespace Game
