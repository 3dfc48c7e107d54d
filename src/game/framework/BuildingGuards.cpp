#include "game/framework/BuildingGuards.h"

#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <optional>

namespace Game {

static const bool buildingGuardsRegistered =
    Engine::Register<DontGoTrowBuilding>() &&
    Engine::Register<ActivateOnTriggerStayHack>({.PlacedBy = Engine::Placement::Code});

void DontGoTrowBuilding::OnTriggerEnter(Engine::Collider& other) {
    Engine::SceneObject& player = other.Owner();
    if (!player.CompareTag("Player")) return;
    Engine::Random& random = Engine::Random::Shared(Engine::RandomStream::Combat);
    Engine::Vec3 at = player.GetTransform().Position();
    // Each try wanders 5 to 9 m on from the last and looks straight down; the first that finds walkable ground
    // ends the search. The player goes 1 m above the last point a ray met: that ground, or else the last
    // surface any try found. A try whose ray finds nothing only uses itself up, and with nothing found at all
    // the player stays where it is.
    std::optional<Engine::Vec3> landing;
    for (int i = 0; i < Tries; ++i) {
        float angle = random.Range(0.0f, 2 * Engine::Math::Pi);
        float step = float(random.Range(5, 10));
        at += Engine::Vec3(std::cos(angle), 0, std::sin(angle)) * step;
        Engine::RaycastHit hit;
        if (!Engine::Physics::Raycast(at + Engine::Vec3(0, CastHeight, 0), Engine::Math::Down, hit,
                                      Engine::Physics::NoLimit, Engine::LayerMask::All(),
                                      Engine::TriggerInteraction::Ignore))
            continue;
        landing = hit.Point;
        Engine::SceneObject* ground = hit.Object();
        if (ground && ground->Layer() == WalkableLayer) break;
    }
    if (landing) player.GetTransform().SetPosition(*landing + Engine::Vec3(0, 1, 0));
}

} // namespace Game
