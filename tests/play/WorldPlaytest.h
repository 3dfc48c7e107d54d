#pragma once
// The start that most play tests share: a returning player's launch straight into the world, run until the
// hero stands on the ground and the stored settings have applied behind their waiting panel; and the steps
// that several of them take there: standing by a vehicle and getting in, holding a weapon, playing a quest.

#include "support/Playtest.h"

#include "engine/assets/Templates.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"
#include "game/camera/CameraManager.h"
#include "game/camera/modes/CameraMode.h"
#include "game/combat/npc/BaseNPC.h"
#include "game/combat/weapons/Weapon.h"
#include "game/combat/weapons/WeaponController.h"
#include "game/framework/GameplayUtils.h"
#include "game/framework/pools/PoolManager.h"
#include "game/framework/quality/WaitingPanelController.h"
#include "game/framework/scenes/SceneController.h"
#include "game/interface/map/MapTouch.h"
#include "game/interface/map/MiniMap.h"
#include "game/interface/menus/UIGame.h"
#include "game/interface/quests/QwestCompleteViewController.h"
#include "game/interface/shop/GameItem.h"
#include "game/player/Player.h"
#include "game/player/PlayerManager.h"
#include "game/player/controller/AnimationController.h"
#include "game/player/interactions/PlayerInteractionsManager.h"
#include "game/quests/BaseTask.h"
#include "game/quests/DialogManager.h"
#include "game/quests/GameEventManager.h"
#include "game/quests/Qwest.h"
#include "game/traffic/TrafficManager.h"
#include "game/vehicles/CarController.h"
#include "game/vehicles/DrivableVehicle.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace Testing {

class WorldPlaytest : public Playtest {
protected:
    /// Boots into "Game" at `size` and runs until the hero stands on the ground, `settle` seconds of the level
    /// have passed and `ready` (when given) holds. Fails the test after 30 s of game time.
    void StartInWorld(Engine::IVec2 size = {1280, 720}, double settle = 1, const std::function<bool()>& ready = {}) {
        Start("Game", size);
        WaitUntilInWorld(settle, ready);
    }
    /// Runs until the hero of the world being loaded stands on the ground in the open world, as StartInWorld does
    /// (an unmeasured device's check replaces the world it found first). Until the settings' waiting panel has
    /// gone it covers the controls, and a tap does not reach them.
    void WaitUntilInWorld(double settle = 1, const std::function<bool()>& ready = {}) {
        ASSERT_TRUE(RunUntil(
            [&] {
                Game::Character::PlayerManager* players = Game::Character::PlayerManager::Instance();
                player = players ? players->Player.Get() : nullptr;
                Game::WaitingPanelController* waiting = Game::WaitingPanelController::Instance();
                return Game::SceneController::WorldOpen() && player && player->AnimController() &&
                       player->AnimController()->AnimOnGround() && Engine::Time::LevelTime() > settle &&
                       !(waiting && waiting->PanelWaiting && waiting->PanelWaiting->ActiveInHierarchy()) &&
                       (!ready || ready());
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

    /// Stands the hero `metres` before the object, facing it, on the object's ground.
    void StandBefore(const Engine::Transform& target, float metres) {
        Engine::Vec3 at = target.Position();
        Engine::Vec3 away = player->GetTransform().Position() - at;
        away.y = 0;
        away = Engine::Math::Length(away) > 0.1f ? Engine::Math::Normalize(away) : Engine::Vec3(1, 0, 0);
        Engine::Vec3 stand = at + away * metres;
        player->GetTransform().SetPose({stand.x, at.y + 0.05f, stand.z},
                                       Engine::Math::LookRotation(Engine::Vec3(-away.x, 0, -away.z), Engine::Math::Up));
        player->Get<Engine::RigidBody>()->SetVelocity(Engine::Vec3(0));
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
    /// One frame's press of a driver holding `kmh` by the throttle key: W down below it, up at it. `throttle`
    /// keeps whether W is down from frame to frame.
    void HoldSpeed(const Game::Vehicle::CarController& controller, float kmh, bool& throttle) {
        const bool want = controller.Speed() < kmh;
        if (want != throttle) want ? PressKey("W") : ReleaseKey("W");
        throttle = want;
    }
    /// Steps up to the vehicle's door, `metres` out from it, taps the get-in button and waits until the hero sits
    /// in it. Closer in where another vehicle stands by, so that this one is the nearest.
    void GetInto(Game::Vehicle::DrivableVehicle& vehicle, float metres = 3) {
        StandBeside(vehicle, metres);
        auto* hub = Game::Character::PlayerInteractionsManager::Instance();
        ASSERT_TRUE(hub);
        ASSERT_TRUE(RunUntil([&] { return hub->GetInVehicleButton->ActiveInHierarchy(); }, std::chrono::seconds(2)))
            << "no get-in button beside the vehicle";
        Frames(1); // the new button is laid out in the next frame
        Tap("GetInButton");
        ASSERT_TRUE(RunUntil([&] { return SeatedIn(vehicle); }, std::chrono::seconds(10)))
            << "the hero never sat in the vehicle";
    }

    /// Each pair of shown buttons of play whose round drawings overlap, as "A overlaps B": a thumb could not
    /// tell them apart.
    std::vector<std::string> OverlappingButtonsOfPlay() {
        std::vector<Engine::Ui::Button*> shown;
        for (Engine::Ui::Button* button : Game().GetWorld().FindAll<Engine::Ui::Button>())
            if (button->Owner().ActiveInHierarchy() && button->Owner().Path().starts_with("UI/Canvas/Game/Controls/"))
                shown.push_back(button);
        auto radius = [](const Engine::PixelRect& r) { return std::min(r.Size().x, r.Size().y) / 2; };
        std::vector<std::string> overlaps;
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j) {
                const Engine::PixelRect &a = shown[i]->ScreenRect(), &b = shown[j]->ScreenRect();
                if (glm::distance(a.Center(), b.Center()) < radius(a) + radius(b) - 0.5f)
                    overlaps.push_back(shown[i]->Owner().Path() + " overlaps " + shown[j]->Owner().Path());
            }
        return overlaps;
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

    /// The touch area of the open map panel (the full map or the metro's).
    Game::TouchPadForUserMark* OpenMap() {
        auto* pad = Engine::World::Current().Find<Game::TouchPadForUserMark>();
        EXPECT_NE(pad, nullptr) << "no map panel is open";
        return pad;
    }
    /// The screen point of the open map's image that shows this world point.
    Engine::Vec2 MapPointOf(Engine::Vec3 world) {
        auto* pad = OpenMap();
        if (!pad) return {};
        const auto& rect = pad->Owner().Get<Engine::Ui::Widget>()->ScreenRect();
        Engine::Camera& camera = *Game::MiniMap::Instance()->MiniMapCamera;
        Engine::Vec3 offset = world - camera.GetTransform().Position();
        return rect.Center() + Engine::Vec2(offset.x, offset.z) / (2 * camera.OrthographicSize) * rect.Size();
    }

    /// The quests' hub.
    static Game::GameEventManager& Hub() { return *Game::GameEventManager::Instance(); }
    Game::Qwest& Quest(const std::string& name) {
        Game::Qwest* qwest = Hub().FindQwest(name);
        EXPECT_NE(qwest, nullptr) << name;
        return *qwest;
    }
    /// Whether a point lies within `metres` of the start of a quest on offer, where a hero put there would start it.
    static bool NearQuestStart(Engine::Vec3 at, float metres = 8) {
        for (const Game::Qwest* qwest : Hub().availableQwests)
            if (Engine::Math::Distance(qwest->StartPosition, at) < metres) return true;
        return false;
    }
    /// Empties the streets and keeps them empty: the traffic's cars and people go back to their pools and no
    /// more come, and the people placed about the city are sent away. For tests of how the hero's own ride or
    /// run behaves, which passers-by would only get in the way of, so that what they happen to do cannot
    /// decide them.
    void EmptyStreets() {
        if (Engine::SceneObject* square = Engine::World::Current().FindObject("NpcPopulation"))
            square->SetActive(false);
        Game::TrafficManager* traffic = Game::TrafficManager::Instance();
        ASSERT_TRUE(traffic);
        // The traffic's start sets its caps from the quality settings: emptied before it, the streets filled again.
        ASSERT_TRUE(RunUntil([&] { return traffic->Awaked(); }, std::chrono::seconds(15)))
            << "the traffic never started";
        traffic->ChangeTrafficDensity(0);
        Game::PoolManager& pools = Game::PoolManager::Instance();
        for (const Engine::Ref<Game::Vehicle::DrivableVehicle>& car : std::vector(traffic->SpawnedVehicles()))
            if (car && !player->GetTransform().IsChildOf(car->GetTransform())) pools.ReturnToPool(&car->Owner());
        for (const Engine::Ref<Game::BaseNPC>& npc : std::vector(traffic->SpawnedNpcs()))
            if (npc) pools.ReturnToPool(&npc->Owner());
        Frames(2);
    }
    /// Puts the hero on the ground at a point, at rest.
    void PutHeroAt(Engine::Vec3 at) {
        player->GetTransform().SetPosition(OnGround(at) + Engine::Vec3(0, 0.1f, 0));
        player->Get<Engine::RigidBody>()->SetVelocity(Engine::Vec3(0));
        Frames(3);
    }
    /// Where someone put down by the game sees at once where he is: no wall within 15 m ahead of `at` nor 3 m to
    /// its sides. Names the wall it finds.
    static std::string WallAround(const Engine::Transform& at) {
        const std::pair<Engine::Vec3, float> rays[] = {{at.Forward(), 15.0f}, {at.Right(), 3.0f}, {-at.Right(), 3.0f}};
        for (const auto& [direction, reach] : rays) {
            Engine::RaycastHit wall;
            if (Engine::Physics::Raycast(at.Position() + Engine::Vec3(0, 1.5f, 0), direction, wall, reach,
                                         Engine::Layers::Mask({"SimpleStaticObject", "ComplexStaticObject"}),
                                         Engine::TriggerInteraction::Ignore))
                return "a wall " + std::to_string(wall.Distance) + " m away, within " + std::to_string(reach) + " m";
        }
        return "";
    }
    /// Turns the hero to look at a point, the camera straight behind him.
    void Face(Engine::Vec3 at) {
        Engine::Vec3 to = at - player->GetTransform().Position();
        player->GetTransform().SetRotation(
            Engine::Math::LookRotation(Engine::Math::Normalize(Engine::Vec3(to.x, 0, to.z))));
        Game::Character::CameraManager::Instance()->GetCurrentCameraMode()->Reset();
    }
    /// Stands the hero at the start looking east-north-east down its street, past the first quest's light on
    /// his left rather than into it: the way the runs, drives and fights laid out from the start go.
    void FaceDownTheStartStreet() {
        const Engine::Vec3 start(-20, 0, 40);
        PutHeroAt(start);
        Face(start + Engine::Vec3(std::sin(65 * Engine::Math::Deg2Rad), 0, std::cos(65 * Engine::Math::Deg2Rad)));
        Frames(1);
    }
    /// Walks the hero into a quest's start, or stands him in it, and waits for its dialogue.
    void EnterStart(Game::Qwest& qwest) {
        PutHeroAt(qwest.StartPosition);
        ASSERT_TRUE(RunUntil([&] { return Hub().IsActive(qwest); }, std::chrono::seconds(3)))
            << qwest.Name << " never started";
    }
    /// Taps through a showing dialogue: a tap completes the line being typed, the next moves on.
    void TapThroughDialogue() {
        Game::DialogManager& dialogs = Game::DialogManager::Instance();
        Frames(2); // the panel is laid out in the frame after it opens
        for (int taps = 0; dialogs.Showing() && taps < 40; ++taps) Tap("DialogTap");
        ASSERT_FALSE(dialogs.Showing()) << "the dialogue never ended";
    }
    /// Stands the hero on the current task's point until the task moves on.
    void ReachTarget(Game::Qwest& qwest) {
        Game::BaseTask* task = qwest.GetCurrentTask();
        Engine::Transform* target = qwest.GetQwestTarget();
        ASSERT_NE(target, nullptr) << qwest.Name << ": the task has no point";
        PutHeroAt(target->Position());
        ASSERT_TRUE(
            RunUntil([&] { return qwest.GetCurrentTask() != task || !Hub().IsActive(qwest); }, std::chrono::seconds(3)))
            << qwest.Name << ": reaching \"" << task->TaskText << "\" did nothing";
    }
    /// Confirms the quest-complete panel with a tap.
    void ConfirmCompletePanel() {
        auto* panel = Game::UI::UIGame::Instance()->questCompleteUI->Get<Game::UI::QwestCompleteViewController>();
        // It comes up on the frame after the closing dialogue ends.
        ASSERT_TRUE(RunUntil([&] { return panel->Shown(); }, std::chrono::seconds(1))) << "no quest-complete panel";
        Frames(1); // the panel takes the pause over from the dialogue that ended
        EXPECT_TRUE(Game::GameplayUtils::OnPause()) << "the complete panel pauses the game";
        Tap("QuestConfirm");
        EXPECT_FALSE(panel->Shown());
        EXPECT_FALSE(Game::GameplayUtils::OnPause()) << "confirming resumes the game it paused";
    }

    Engine::Ref<Game::Character::Player> player;
};

} // namespace Testing
