#pragma once
// The check of the achievements placed under the hub that `meridian-dev check` runs.

#include <string>
#include <vector>

namespace Engine {
class SceneObject;
}

namespace Game {

struct QwestWorld;

/// Each goal under the hub needs a name of its own (its save key), a description, a picture and a reward that
/// pays something, and may ask only for vehicle models that the city has.
std::vector<std::string> CheckAchievements(const Engine::SceneObject& hub, const QwestWorld& world);

} // namespace Game
