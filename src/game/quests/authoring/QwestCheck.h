#pragma once
// The checks of the quest list that `meridian-dev check` runs, and the step that writes the list from the
// authored story.

#include <memory>
#include <string>
#include <vector>

namespace Game {

class Qwest;

/// What the quest list may name: the catalogue's items (and which of them are weapons), the vehicle models that
/// spawn, the factions whose people walk the city, and the dialogues' names seen so far.
struct QwestWorld {
    std::vector<int> Items, WeaponItems;
    std::vector<int> VehicleModels; ///< VehicleList values
    std::vector<int> Factions;      ///< Faction values
    /// Whether a player can stand at a point: on land, out of buildings, near the ground; the fault otherwise.
    std::string (*PlaceFault)(float x, float y, float z) = nullptr;

    /// Gathered from the assets: the item catalogue, traffic and parked vehicles, the city's people and layout.
    static QwestWorld FromAssets();
};

std::vector<std::string> CheckQwestList(const std::vector<std::shared_ptr<Qwest>>& qwests, const QwestWorld& world);

/// Builds the list from the story's nodes (template "quests/Story"); the faults of the build, if any.
std::vector<std::string> BuildStory(std::vector<std::shared_ptr<Qwest>>& out);
/// Writes the built list to assets/quests/Qwests.json; false with the faults printed when it cannot.
bool WriteQwestList();

} // namespace Game
