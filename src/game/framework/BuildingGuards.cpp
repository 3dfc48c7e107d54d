#include "game/framework/BuildingGuards.h"

#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Game {

static const bool buildingGuardsRegistered =
    Engine::Register<DontGoTrowBuilding>() &&
    Engine::Register<ActivateOnTriggerStayHack>({.PlacedBy = Engine::Placement::Code});

void DontGoTrowBuilding::OnTriggerEnter(Engine::Collider& other) {
    Engine::SceneObject& player = other.Owner();
    if (!player.CompareTag("Player")) return;
    Engine::Random& random = Engine::Random::Shared(Engine::RandomStream::Combat);
    Engine::Vec3 at = player.GetTransform().Position();
    // Each try wanders 5 to 9 m on from the last; the first that finds walkable ground below wins. A try whose
    // ray finds nothing only uses itself up, and with no ground found at all the player stays where it is.
    for (int i = 0; i < Tries; ++i) {
        float angle = random.Range(0.0f, 2 * Engine::Math::Pi);
        float step = float(random.Range(5, 10));
        at += Engine::Vec3(std::cos(angle), 0, std::sin(angle)) * step;
        Engine::RaycastHit hit;
        if (!Engine::Physics::Raycast(at + Engine::Vec3(0, CastHeight, 0), Engine::Math::Down, hit,
                                      Engine::Physics::NoLimit, Engine::LayerMask::All(),
                                      Engine::TriggerInteraction::Ignore))
            continue;
        Engine::SceneObject* ground = hit.Object();
        if (!ground || ground->Layer() != WalkableLayer) continue;
        player.GetTransform().SetPosition(hit.Point + Engine::Vec3(0, 1, 0));
        return;
    }
}

} // namespace Game
