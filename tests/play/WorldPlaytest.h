#pragma once
// The start that most play tests share: a returning player's launch straight into the world, run until the
// hero stands on the ground and the stored settings have applied behind their waiting panel.

#include "support/Playtest.h"

#include "engine/assets/Templates.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/combat/weapons/Weapon.h"
#include "game/combat/weapons/WeaponController.h"
#include "game/interface/shop/GameItem.h"
#include "game/player/Player.h"
#include "game/player/PlayerManager.h"
#include "game/player/controller/AnimationController.h"
#include "game/player/interactions/PlayerInteractionsManager.h"
#include "game/vehicles/DrivableVehicle.h"

#include <chrono>
#include <functional>

namespace Testing {

class WorldPlaytest : public Playtest {
protected:
    /// Boots into "Game" at `size` and runs until the hero stands on the ground, `settle` seconds of the level
    /// have passed and `ready` (when given) holds. Fails the test after 30 s of game time.
    void StartInWorld(Engine::IVec2 size = {1280, 720}, double settle = 1, const std::function<bool()>& ready = {}) {
        Start("Game", size);
        ASSERT_TRUE(RunUntil(
            [&] {
                Game::Character::PlayerManager* players = Game::Character::PlayerManager::Instance();
                player = players ? players->Player.Get() : nullptr;
                return player && player->AnimController() && player->AnimController()->AnimOnGround() &&
                       Engine::Time::LevelTime() > settle && (!ready || ready());
            },
            std::chrono::seconds(30)))
            << "the hero never stood in the world";
    }

    /// The ground under a point, or the point itself where there is none.
    static Engine::Vec3 OnGround(Engine::Vec3 at) {
        Engine::RaycastHit ground;
        if (Engine::Physics::Raycast(at + Engine::Vec3(0, 3, 0), Engine::Math::Down, ground, 8,
                                     Engine::Layers::Mask({"Terrain"}), Engine::TriggerInteraction::Ignore))
            at.y = ground.Point.y;
        return at;
    }

    /// Stands the hero `metres` out from the vehicle's first door, facing it, at rest.
    void StandBeside(Game::Vehicle::DrivableVehicle& vehicle, float metres) {
        Engine::Transform& body = vehicle.GetTransform();
        Engine::Vec3 door = vehicle.VehiclePoints.EnterPoint(0)->Position();

        Engine::Vec3 spot = door - body.Right() * metres;
        // On the ground there, whatever height the door's point has in the vehicle.
        Engine::RaycastHit ground;
        if (Engine::Physics::Raycast(spot + Engine::Vec3(0, 3, 0), Engine::Math::Down, ground, 6,
                                     Engine::Layers::Mask({"Terrain"}), Engine::TriggerInteraction::Ignore))
            spot.y = ground.Point.y;
        player->GetTransform().SetPosition(spot + Engine::Vec3(0, 0.05f, 0));
        player->GetTransform().SetRotation(Engine::Math::LookRotation(body.Right()));
        player->Get<Engine::RigidBody>()->SetVelocity(Engine::Vec3(0));
        Frames(10);
    }
    /// The hero sits in `vehicle` and drives it: seated, with its controller, the walk to the seat over.
    bool SeatedIn(const Game::Vehicle::DrivableVehicle& vehicle) const {
        auto* hub = Game::Character::PlayerInteractionsManager::Instance();
        return hub && hub->IsInVehicle() && vehicle.Controller() && !hub->MovePlayerToVehicle;
    }
    /// Steps up to the vehicle's door, taps the get-in button and waits until the hero sits in it.
    void GetInto(Game::Vehicle::DrivableVehicle& vehicle) {
        StandBeside(vehicle, 3);
        auto* hub = Game::Character::PlayerInteractionsManager::Instance();
        ASSERT_TRUE(hub);
        ASSERT_TRUE(RunUntil([&] { return hub->GetInVehicleButton->ActiveInHierarchy(); }, std::chrono::seconds(2)))
            << "no get-in button beside the vehicle";
        Frames(1); // the new button is laid out in the next frame
        Tap("GetInButton");
        ASSERT_TRUE(RunUntil([&] { return SeatedIn(vehicle); }, std::chrono::seconds(10)))
            << "the hero never sat in the vehicle";
    }

    /// Puts the catalogue's weapon into a free slot of its kind for this run and takes it in hand.
    void HoldWeapon(const std::string& weapon) {
        Engine::SceneObject* item = Engine::Templates::Get("weapons/items/" + weapon);
        ASSERT_NE(item, nullptr) << weapon;
        auto& offer = *item->Get<Game::GameItemWeapon>();
        auto* weapons = player->Get<Game::WeaponController>();
        ASSERT_NE(weapons, nullptr);
        Game::WeaponSlotTypes kind = Game::WeaponController::GetTargetSlot(*offer.Weapon);
        int slot = kind == Game::WeaponSlotTypes::None ? 0 : weapons->WeaponSet.FirstSlotOfType(kind);
        if (slot < 0) slot = 6;
        if (slot > 0) weapons->EquipWeapon(offer, slot, true);
        weapons->ChooseSlot(slot);
    }

    Engine::Ref<Game::Character::Player> player;
};

} // namespace Testing
