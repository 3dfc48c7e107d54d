#include "game/combat/pickups/PickUp.h"

#include "game/framework/Registered.h"
#include "game/framework/pools/PoolManager.h"

namespace Game {

static const bool registered = Engine::Register<PickUp>() && Engine::Register<CollectionPickup>() &&
                               Engine::Register<PickUpManager>({.WakeOrder = -60});

void PickUp::Init() {
    if (PickUpManager* manager = PickUpManager::Instance()) manager->Forget(*this);
}

PickUpManager* PickUpManager::Instance() { return Registered<PickUpManager>().Get(); }

void PickUpManager::OnWake() {
    if (!Registered<PickUpManager>()) Registered<PickUpManager>() = this;
}

void PickUpManager::OnDestroy() {
    if (Registered<PickUpManager>().Get() == this) Registered<PickUpManager>().Reset();
}

uint64_t PickUpManager::Key(const Engine::Object& object) {
    Engine::Handle handle = object.GetHandle();
    return (uint64_t(handle.Index) << 32) | handle.Generation;
}

bool PickUpManager::PickupWasTaked(const PickUp& pickup) const { return taken_.contains(Key(pickup)); }

void PickUpManager::TakePickup(PickUp& pickup) {
    taken_.insert(Key(pickup));
    if (PoolManager::Exists() && PoolManager::Instance().IsInUse(pickup.Owner()))
        PoolManager::Instance().ReturnToPool(&pickup.Owner());
    else
        pickup.Owner().SetActive(false);
}

void PickUpManager::Forget(const PickUp& pickup) { taken_.erase(Key(pickup)); }

} // namespace Game
