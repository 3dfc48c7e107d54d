#pragma once
// The twelve things that happen in the game and that quests and achievements listen for. Gameplay raises
// them through the hub's Event; the hub passes them on to every active quest's current task and to every
// active achievement, both of which implement this interface too.

#include "engine/core/Math.h"
#include "game/combat/Faction.h"

#include <string>

namespace Game {

class HitEntity;
class GameItem;
class BaseTask;
namespace Vehicle {
class DrivableVehicle;
}

/// How the player died, for the achievements that count deaths.
enum class DethType { None = 0, Drowing = 1, Falling = 2, Explosion = 3, CarAccident = 4, Shooting = 5 };

/// The kinds of quest item an enemy can drop.
enum class QwestPickupType {
    Phone,
    Drug,
    Alcohol,
    Ball,
    Book,
    CameraItem,
    Case,
    Cigars,
    CrossItem,
    DocumentsFolder,
    Dynamics,
    FlashCard,
    Hamster,
    KeyCard,
    Nipple,
    Note_book,
    Paper
};

class IEvent {
public:
    virtual ~IEvent() = default;

    virtual void PlayerDeadEvent(DethType /*cause*/) {}
    /// `killer` may be null.
    virtual void NpcKilledEvent(Engine::Vec3 /*position*/, Faction /*victimFaction*/, HitEntity* /*victim*/,
                                HitEntity* /*killer*/) {}
    virtual void PickedQwestItemEvent(Engine::Vec3 /*position*/, QwestPickupType /*type*/, BaseTask* /*task*/) {}
    virtual void PointReachedEvent(Engine::Vec3 /*position*/, BaseTask* /*task*/) {}
    virtual void PointReachedByVehicleEvent(Engine::Vec3 /*position*/, BaseTask* /*task*/,
                                            Vehicle::DrivableVehicle* /*vehicle*/) {}
    virtual void GetIntoVehicleEvent(Vehicle::DrivableVehicle* /*vehicle*/) {}
    virtual void GetOutVehicleEvent(Vehicle::DrivableVehicle* /*vehicle*/) {}
    virtual void PickUpCollectionEvent(const std::string& /*collection*/) {}
    virtual void GetLevelEvent(int /*level*/) {}
    virtual void GetShopEvent() {}
    virtual void VehicleDrawingEvent(Vehicle::DrivableVehicle* /*vehicle*/) {}
    virtual void BuyItemEvent(GameItem* /*item*/) {}
};

} // namespace Game
