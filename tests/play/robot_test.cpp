#include "WorldPlaytest.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/World.h"
#include "game/camera/CameraManager.h"
#include "game/camera/modes/CameraMode.h"
#include "game/combat/npc/BaseNPC.h"
#include "game/combat/npc/SmartHumanoidController.h"
#include "game/controls/panels/ControlsPanelManager.h"
#include "game/framework/pools/PoolManager.h"
#include "game/framework/sectors/SectorManager.h"
#include "game/framework/sound/PointSoundManager.h"
#include "game/interface/shop/ItemsManager.h"
#include "game/interface/shop/ShopManager.h"
#include "game/player/abilities/superkick/SuperKick.h"
#include "game/player/values/PlayerInfoManager.h"
#include "game/traffic/Autopilot.h"
#include "game/traffic/FastSpawnArea.h"
#include "game/traffic/TrafficManager.h"
#include "game/vehicles/VehicleStatus.h"
#include "game/vehicles/robot/Transformer.h"

using namespace Engine;
using namespace Testing;
using namespace std::chrono_literals;
using Game::ShopManager;
using Game::Character::PlayerInfoManager;
using Game::Character::PlayerInteractionsManager;
using Game::Character::PlayerManager;
using Game::Vehicle::Transformer;
using Game::Vehicle::TransformerForm;

namespace {

constexpr int RoadRobot = 800; ///< the shop's robot body

class RobotPlaytest : public WorldPlaytest {
protected:
    Game::GameItem& Item(int id) {
        Game::GameItem* item = Game::ItemsManager::Instance()->GetItem(id);
        EXPECT_NE(item, nullptr) << id;
        return *item;
    }
    /// Buys the robot in the shop and puts it on.
    void BecomeRobot() {
        ASSERT_TRUE(RunUntil([] { return ShopManager::Instance() && ShopManager::Instance()->Inited(); }, 5s));
        ShopManager& shop = *ShopManager::Instance();
        PlayerInfoManager::SetMoney(ShopManager::SalePrice(Item(RoadRobot)) + 100);
        Tap("OpenShop");
        ASSERT_TRUE(RunUntil([&] { return shop.IsOpen(); }, 2s));
        Seconds(0.4);
        shop.ChangeCategory(Item(RoadRobot).Division());
        Frames(1);
        shop.SelectItem(&Item(RoadRobot));
        Frames(2);
        Tap("Buy");
        Seconds(0.4);
        ASSERT_TRUE(ShopManager::BoughtAlredy(RoadRobot));
        if (!PlayerManager::Instance()->IsOriginalPlayer()) return; // bought and put on at once
        Tap("Equip");
        Frames(2);
        TapKey("Escape");
        Frames(2);
    }
    bool Active(const std::string& path) const {
        SceneObject* found = World::Current().FindObject(path);
        return found && found->ActiveSelf();
    }
    SceneObject* CarPanelChild(const std::string& name) const {
        Transform* panel = Game::UI::ControlsPanelManager::Instance()->GetControlPanel(Game::UI::ControlsType::Car);
        return panel ? panel->Owner().Find(name) : nullptr;
    }
    /// Whether a point sound of that kind is playing now.
    bool Sounding(Game::TypeOfSound type) const {
        auto* sounds = Game::PointSoundManager::Instance();
        for (const auto& entry : sounds->AudioClips)
            if (entry.type == type)
                for (AudioSource* source : World::Current().FindAll<AudioSource>())
                    if (source->IsPlaying() && source->Clip.Get() == entry.clip.Get()) return true;
        return false;
    }
    /// Presses the change key once it may be pressed again, and gives the time it was pressed.
    double PressAction() {
        Seconds(1.05);
        double at = Time::LevelTime();
        TapKey("T");
        return at;
    }
    /// Whether the kick button shows within half a second of a loose box put in reach before the body.
    bool KickOffered() {
        auto* kick = player->GetInChildren<Game::Character::SuperKick>();
        if (!kick || !kick->SuperKickButton) return false;
        player->stats.stamina.Set(player->stats.stamina.Max);
        SceneObject& box = SceneObject::Create("KickableBox");
        box.SetLayer(Layers::FromName("SmallDynamic"));
        box.Add<BoxCollider>().SetSize({0.6f, 0.6f, 0.6f});
        box.Add<RigidBody>().SetKinematic(true);
        const Transform& body = player->GetTransform();
        box.GetTransform().SetPosition(body.Position() + body.Forward() * 1.2f + Vec3(0, 0.5f, 0));
        bool shown = false;
        for (int frame = 0; frame < 30 && !shown; ++frame) {
            Frames(1);
            shown = kick->SuperKickButton->ActiveInHierarchy();
        }
        Destroy(box);
        Frames(1);
        return shown;
    }
    Transformer* robot = nullptr;
};

// The round of a robot body: bought in the shop it replaces the hero, with the change button in place of
// get-in; the change key folds it into its car in 3.84 s, which drives and shares the robot's health; 3.54 s
// takes it back; under a low roof it only sounds its failure; and giving the body back restores the hero.
TEST_F(RobotPlaytest, TheRoadRobotDrivesAsACarSharingItsHealthAndGivesTheHeroBack) {
    StartInWorld({1280, 720}, 3.5);
    PlayerManager* players = PlayerManager::Instance();
    Game::Character::Player* hero = players->Player.Get();
    // Down the open street east of the start, whichever way the game started him facing.
    hero->GetTransform().SetEuler({0, 90, 0});
    Game::Character::CameraManager::Instance()->ResetCameraMode();
    Frames(2);
    Vec3 start = hero->GetTransform().Position();
    BecomeRobot();
    ASSERT_FALSE(players->IsOriginalPlayer()) << "the robot body replaces the hero";
    Ref<SceneObject> first = &players->Player->Owner();
    Ref<SceneObject> firstRagdoll = players->PlayerRagdoll();
    players->SwitchPlayer(*Templates::Get("player/Robot"));
    Frames(2);
    EXPECT_FALSE(first) << "a second switch destroys the first switched-in body";
    EXPECT_FALSE(firstRagdoll) << "and its ragdoll";
    ASSERT_TRUE(hero && players->DefaulPlayer() == hero) << "the default body is kept";
    player = players->Player.Get();
    robot = player->Get<Transformer>();
    ASSERT_NE(robot, nullptr);
    EXPECT_FALSE(hero->Owner().ActiveSelf()) << "the hero's body waits, inactive";
    EXPECT_LT(Math::Distance(player->GetTransform().Position(), start), 3.0f) << "the robot stands where he stood";
    EXPECT_TRUE(Active("UI/Canvas/Game/Controls/Character/OnGroundControls/Transformation"));
    EXPECT_FALSE(Active("UI/Canvas/Game/Controls/Character/OnGroundControls/GetInButton"));
    ASSERT_TRUE(CarPanelChild("Transformation") && CarPanelChild("GetOutButton"));
    EXPECT_TRUE(CarPanelChild("Transformation")->ActiveSelf());
    EXPECT_FALSE(CarPanelChild("GetOutButton")->ActiveSelf());

    // Open ground for the car: the street before the hero's start is clear.
    ASSERT_TRUE(RunUntil([&] { return player->AnimController()->AnimOnGround(); }, 3s));
    ASSERT_TRUE(robot->EnoughSpaceForCar()) << "no room for the car where the robot stands";
    Seconds(0.5);
    Screenshot("robot-standing");

    float health = player->Health.Current;
    double pressed = PressAction();
    Seconds(2);
    EXPECT_TRUE(robot->transformating);
    EXPECT_TRUE(robot->transformationModel->ActiveSelf()) << "the change model plays in the robot's place";
    EXPECT_FALSE(robot->robotModel->ActiveSelf());
    EXPECT_FALSE(KickOffered()) << "no kick in the middle of the change";
    Screenshot("robot-mid-change");
    auto* hub = PlayerInteractionsManager::Instance();
    ASSERT_TRUE(RunUntil([&] { return hub->IsInVehicle(); }, 4s)) << "the robot never drove off as a car";
    EXPECT_NEAR(Time::LevelTime() - pressed, 3.84, 0.1) << "0.3 s to stand still, then the 3.54 s clip";
    SceneObject* car = robot->Car();
    ASSERT_NE(car, nullptr);
    auto* status = car->GetInChildren<Game::Vehicle::VehicleStatus>();
    ASSERT_NE(status, nullptr);

    Vec3 from = car->GetTransform().Position();
    HoldKey("W", 2);
    EXPECT_GT(Math::Distance(car->GetTransform().Position(), from), 5.0f) << "the car form drives";
    Screenshot("robot-car-form");
    HoldKey("S", 1.5);
    status->OnHit(Game::DamageType::Explosion, nullptr, 40, car->GetTransform().Position(), Vec3(0), 0);
    EXPECT_NEAR(player->Health.Current, health - 40 * (1 - player->Defence.GetValue(Game::DamageType::Explosion)),
                0.01f)
        << "the car's damage is the robot's";
    health = player->Health.Current;

    // Held deep under the street, the car form drowns its driver at 10 a second.
    auto* body = car->Get<RigidBody>();
    Vec3 street = car->GetTransform().Position();
    body->SetKinematic(true);
    car->GetTransform().SetPosition(street + Vec3(0, -30, 0));
    Seconds(1);
    EXPECT_NEAR(health - player->Health.Current, 10, 1) << "below -14 the car form drowns its driver";
    car->GetTransform().SetPosition(street);
    body->SetKinematic(false);
    Seconds(0.5);
    health = player->Health.Current;

    pressed = PressAction();
    ASSERT_TRUE(RunUntil([&] { return !robot->transformating && robot->currentForm == TransformerForm::Robot; }, 5s));
    EXPECT_NEAR(Time::LevelTime() - pressed, 3.54, 0.1);
    EXPECT_FALSE(hub->IsInVehicle());
    EXPECT_TRUE(robot->robotModel->ActiveSelf());
    Seconds(3.1); // the last kick's lock-out, had there been one
    EXPECT_TRUE(KickOffered()) << "the standing robot may kick what is in reach";
    EXPECT_FALSE(status->SharesHealth()) << "the car went back with a health of its own";
    EXPECT_FLOAT_EQ(player->Health.Current, health);

    // Under a roof 3 m up the car stays a car, and only the failure sounds.
    PressAction();
    ASSERT_TRUE(RunUntil([&] { return hub->IsInVehicle(); }, 5s));
    Seconds(1.5);
    SceneObject& roof = SceneObject::Create("LowRoof");
    roof.SetLayer(Layers::FromName("SimpleStaticObject"));
    roof.Add<BoxCollider>().SetSize({8, 0.3f, 8});
    roof.GetTransform().SetPosition(robot->Car()->GetTransform().Position() + Vec3(0, 3, 0));
    PressAction();
    Frames(2);
    EXPECT_TRUE(Sounding(Game::TypeOfSound::Fail));
    EXPECT_FALSE(Sounding(Game::TypeOfSound::TransformationMain));
    EXPECT_FALSE(robot->transformating);
    EXPECT_EQ(robot->currentForm, TransformerForm::Car);
    Destroy(roof);

    // Giving the body back, even from the car form, brings the hero with his own buttons.
    static_cast<Game::GameItemPowerUp&>(Item(RoadRobot)).Deactivate();
    Frames(2);
    EXPECT_TRUE(players->IsOriginalPlayer());
    EXPECT_EQ(players->Player.Get(), hero);
    EXPECT_TRUE(hero->Owner().ActiveSelf());
    EXPECT_FALSE(hub->IsInVehicle());
    EXPECT_FALSE(Active("UI/Canvas/Game/Controls/Character/OnGroundControls/Transformation"));
    EXPECT_TRUE(Active("UI/Canvas/Game/Controls/Character/OnGroundControls/GetInButton"));
    EXPECT_FALSE(CarPanelChild("Transformation")->ActiveSelf());
    EXPECT_TRUE(CarPanelChild("GetOutButton")->ActiveSelf());
    Seconds(1);
    EXPECT_TRUE(hero->AnimController()->AnimOnGround()) << "the hero stands where the robot was";
    Screenshot("robot-hero-back");
    players->ResetPlayer();
    Frames(1);
    EXPECT_EQ(players->Player.Get(), hero) << "resetting the default body changes nothing";
    EXPECT_TRUE(hero->Owner().ActiveSelf());
}

// Robot cars of the city: they come only while the hero stands in a fast spawn area (by the lighthouse, far from
// where a new hero starts), never more than three, chase him, and the one that catches him up stands up as a
// robot in 3.54 s and goes for him. The robot holds the robot-car slot that its car gave back.
TEST_F(RobotPlaytest, RobotCarsComeToTheFastSpawnAreaAndTheOneThatCatchesTheHeroStandsUpToFightHim) {
    StartInWorld({1280, 720}, 0.5);
    Game::TrafficManager& traffic = *Game::TrafficManager::Instance();
    // Outside every fast spawn area the authored pause keeps them away: also on the pavement by Downtown's spire,
    // the landmark that a new hero sees from the start and walks to first.
    ASSERT_TRUE(RunUntil([&] { return traffic.Awaked(); }, 15s));
    const int pavement = traffic.FindClosestPedestrianPointFullSearch({70, 0, 45});
    ASSERT_GE(pavement, 0);
    PutHeroAt((*traffic.m_RoadMapPedestrian)[pavement].Point);
    Seconds(4);
    EXPECT_FALSE(Game::FastSpawnArea::PlayerInArea()) << "robot cars gather where a new hero walks";
    EXPECT_EQ(traffic.currentTransformersCount, 0) << "a robot car came outside a fast spawn area";

    SceneObject* area = World::Current().FindObject("Traffic/FastSpawnAreas/Lighthouse");
    ASSERT_NE(area, nullptr);
    // On the street that runs through the area, where the robot cars' way over the streets ends.
    const int street = traffic.FindClosestRoadPointFullSearch(area->GetTransform().Position());
    ASSERT_GE(street, 0);
    player->GetTransform().SetPosition(OnGround((*traffic.m_RoadMapCars)[street].Point) + Vec3(0, 0.05f, 0));
    player->Get<RigidBody>()->SetVelocity(Vec3(0));
    ASSERT_TRUE(RunUntil([] { return Game::FastSpawnArea::PlayerInArea(); }, 2s));

    auto robotCars = [&] {
        std::vector<Game::TransformerAutopilot*> found;
        for (const auto& car : traffic.SpawnedVehicles())
            if (auto* pilot = car ? car->Owner().GetInChildren<Game::TransformerAutopilot>(true) : nullptr;
                pilot && pilot->IsWorking())
                found.push_back(pilot);
        return found;
    };
    int most = 0;
    auto watchCount = [&] {
        most = std::max(most, traffic.currentTransformersCount);
        for (Game::TransformerAutopilot* found : robotCars()) {
            EXPECT_EQ(found->Vehicle()->GetVehicleStatus()->Faction, Game::Faction::Transformer) << "no police are due";
            EXPECT_FALSE(found->Vehicle()->IsAbleToEnter()) << "a robot car lets nobody in";
        }
    };
    // One on its way, truly moving, and already inside the blocks round the hero, as a car that catches him up
    // always is: one dropped further off, before the blocks have followed the hero to it, goes back with its robot.
    const Game::SectorManager& sectors = Game::SectorManager::Instance();
    Ref<Game::TransformerAutopilot> pilot;
    for (int look = 0; look < 120 && !pilot; ++look) {
        std::vector<std::pair<Ref<Game::TransformerAutopilot>, Vec3>> seen;
        for (Game::TransformerAutopilot* found : robotCars())
            seen.emplace_back(found, found->Vehicle()->GetTransform().Position());
        Seconds(0.5);
        watchCount();
        for (auto& [found, at] : seen)
            if (found && found->IsWorking() && Math::Distance(found->Vehicle()->GetTransform().Position(), at) > 5 &&
                sectors.IsInActiveSector(found->Vehicle()->GetTransform().Position()))
                pilot = found;
    }
    ASSERT_TRUE(pilot) << "no robot car came to the fast spawn area";
    // It has caught up with the hero, who stands still beside it: it lets its robot out.
    const Transform& hull = pilot->Vehicle()->GetTransform();
    player->GetTransform().SetPosition(OnGround(hull.Position() + hull.Right() * -6.0f) + Vec3(0, 0.05f, 0));
    player->Get<RigidBody>()->SetVelocity(Vec3(0));
    Ref<Game::Vehicle::DrivableVehicle> car(pilot->Vehicle());
    // The rest of the traffic goes and no more comes: another car at full speed would knock the robot down as
    // it stands up, which is fair in play but not what is tried here.
    traffic.ChangeTrafficDensity(0);
    for (const Ref<Game::Vehicle::DrivableVehicle>& other : std::vector(traffic.SpawnedVehicles()))
        if (other && other != car) Game::PoolManager::Instance().ReturnToPool(&other->Owner());
    Frames(2);
    const int slots = traffic.currentTransformersCount;
    pilot->DropPassangers();
    ASSERT_NE(pilot->Transformer(), nullptr) << "no robot got out of the robot car";
    Ref<SceneObject> standing(pilot->Transformer());
    pilot->DropPassangers();
    EXPECT_EQ(pilot->Transformer(), standing.Get()) << "a second drop let a second robot out";
    EXPECT_FALSE(car && car->Owner().ActiveSelf()) << "the car stayed as the robot stood up";
    EXPECT_EQ(traffic.currentTransformersCount, slots) << "the robot holds the slot its car gave back";
    EXPECT_LE(most, 3);
    EXPECT_LE(traffic.currentTransformersCount, 3);
    auto* change = standing->Get<Transformer>();
    ASSERT_NE(change, nullptr);
    const double began = Time::LevelTime();
    EXPECT_TRUE(change->transformating);
    EXPECT_EQ(change->Car(), nullptr) << "the car went back to its pool as the robot stood up";
    EXPECT_LT(Math::Distance(standing->GetTransform().Position(), player->GetTransform().Position()), 25.0f);
    Seconds(1.5);
    EXPECT_TRUE(change->transformationModel->ActiveSelf());
    Vec3 to = standing->GetTransform().Position() - player->GetTransform().Position();
    player->GetTransform().SetRotation(Math::LookRotation(Math::Normalize(Vec3(to.x, 0, to.z))));
    Game::Character::CameraManager::Instance()->GetCurrentCameraMode()->Reset();
    Frames(2);
    Screenshot("robot-car-standing-up");

    ASSERT_TRUE(RunUntil([&] { return standing && !change->transformating; }, 4s));
    EXPECT_NEAR(Time::LevelTime() - began, 3.54, 0.15);
    EXPECT_EQ(change->currentForm, TransformerForm::Robot);
    EXPECT_TRUE(change->robotModel->ActiveSelf());
    auto* npc = standing->Get<Game::BaseNPC>();
    ASSERT_NE(npc, nullptr);
    auto* fighter = dynamic_cast<Game::SmartHumanoidController*>(npc->CurrentController());
    ASSERT_NE(fighter, nullptr) << "the robot does not fight";
    EXPECT_TRUE(
        RunUntil([&] { return standing && fighter->EnemyTarget() == PlayerManager::Instance()->PlayerAsTarget(); }, 3s))
        << "the robot does not go for the hero";
    Screenshot("robot-car-robot-attacks");
    EXPECT_GE(traffic.currentTransformersCount, 1) << "the standing robot holds a robot-car slot";
    EXPECT_LE(traffic.currentTransformersCount, 3);

    // Back in its pool the robot frees its slot.
    const int before = traffic.currentTransformersCount;
    ASSERT_TRUE(Game::PoolManager::Instance().ReturnToPool(standing.Get()));
    EXPECT_EQ(traffic.currentTransformersCount, before - 1);
    EXPECT_FALSE(change->transformating);
}

} // namespace
