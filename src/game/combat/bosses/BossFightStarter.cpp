#include "game/combat/bosses/BossFightStarter.h"

#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "game/combat/bosses/BossManager.h"

namespace Game {

static const bool registered = Engine::Register<BossFightStarter>();

void BossFightStarter::Describe(Engine::Fields& fields) {
    fields.Add("Boss", &BossFightStarter::Boss).Add("WayPoints", &BossFightStarter::WayPoints);
}

void BossFightStarter::Begin() {
    if (started || !Boss) return;
    started = true;
    Boss->Setup(WayPoints);
}

void BossFightStarter::OnTriggerEnter(Engine::Collider& other) {
    if (other.Owner().CompareTag("Player")) Begin();
}

} // namespace Game
