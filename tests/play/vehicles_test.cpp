#include "WorldPlaytest.h"

#include <limits>

#include "art/city/CityBake.h"
#include "art/city/CityLayout.h"
#include "engine/animation/Animator.h"
#include "engine/navigation/NavObstacle.h"
#include "engine/navigation/Navigation.h"

#include "engine/input/InputRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWheel.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/EventQueue.h"
#include "engine/platform/PlatformEvent.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "game/camera/CameraManager.h"
#include "game/combat/EntityManager.h"
#include "game/combat/FactionsManager.h"
#include "game/combat/npc/DriverStatus.h"
#include "game/combat/projectiles/Projectile.h"
#include "game/combat/weapons/RangeWeaponProjectile.h"
#include "game/combat/weapons/RangedWeapon.h"
#include "game/controls/Controls.h"
#include "game/controls/panels/VehiclePanels.h"
#include "game/framework/pools/PoolManager.h"
#include "game/framework/profile/BaseProfile.h"
#include "game/framework/props/PdoConfiguration.h"
#include "game/framework/props/PseudoDynamicObject.h"
#include "game/framework/sound/SoundManager.h"
#include "game/framework/stash/ObjectRespawner.h"
#include "game/interface/DangerIndicator.h"
#include "game/interface/InGameLogManager.h"
#include "game/interface/shop/GameItem.h"
#include "game/interface/shop/ItemsManager.h"
#include "game/interface/shop/ShopManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerManager.h"
#include "game/player/controller/AnimationController.h"
#include "game/player/interactions/PlayerInteractionsManager.h"
#include "game/player/values/PlayerInfoManager.h"
#include "game/traffic/DummyDriver.h"
#include "game/traffic/SpawnLists.h"
#include "game/traffic/TrafficManager.h"
#include "game/vehicles/Bicycle.h"
#include "game/vehicles/CarController.h"
#include "game/vehicles/DestroyedCar.h"
#include "game/vehicles/DrivableCar.h"
#include "game/vehicles/Garage.h"
#include "game/vehicles/Helicopter.h"
#include "game/vehicles/Mech.h"
#include "game/vehicles/Motorcycle.h"
#include "game/vehicles/ParkingPlace.h"
#include "game/vehicles/PlantedFeet.h"
#include "game/vehicles/Tank.h"
#include "game/vehicles/VehicleParts.h"
#include "game/vehicles/VehicleSpecific.h"
#include "game/vehicles/VehicleStatus.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <set>

using namespace Engine;
using namespace Testing;
using namespace std::chrono_literals;
using Game::Character::Player;
using Game::Character::PlayerInteractionsManager;
using Game::Character::PlayerManager;
using Game::Vehicle::CarController;
using Game::Vehicle::DrivableCar;

namespace {

class VehiclesPlaytest : public WorldPlaytest {
protected:
    void StartInWorld() {
        WorldPlaytest::StartInWorld(
            {1280, 720}, 3.5, [&] { return Taxi() != nullptr; }); // the settings apply behind a waiting panel first
        hub = PlayerInteractionsManager::Instance();
        ASSERT_TRUE(hub);
        car = Taxi();
        ASSERT_TRUE(RunUntil([&] { return car->MainRigidbody()->IsSleeping() || Speed() < 0.05f; }, 5s))
            << "the parked taxi never came to rest";
    }
    /// The start street's taxi: the one nearest the hero, since taxis also stand at the kerbs elsewhere.
    DrivableCar* Taxi() const {
        DrivableCar* nearest = nullptr;
        float best = std::numeric_limits<float>::max();
        for (DrivableCar* found : World::Current().FindAll<DrivableCar>()) {
            if (!found->VehicleSpecificPrefab || found->VehicleSpecificPrefab->Name != Game::Vehicle::VehicleList::Taxi)
                continue;
            float metres = Math::Distance(found->GetTransform().Position(), player->GetTransform().Position());
            if (metres < best) {
                best = metres;
                nearest = found;
            }
        }
        return nearest;
    }
    float Speed() const { return Math::Length(car->MainRigidbody()->Velocity()); }
    /// The street prop in play whose name starts with `kind` that stands nearest `from`; null when none is.
    static Game::PseudoDynamicObject* NearestProp(std::string_view kind, Vec3 from) {
        Game::PseudoDynamicObject* nearest = nullptr;
        for (auto* prop : World::Current().FindAll<Game::PseudoDynamicObject>())
            if (prop->Owner().ActiveInHierarchy() && prop->Owner().Name().starts_with(kind) &&
                (!nearest || Math::Distance(prop->GetTransform().Position(), from) <
                                 Math::Distance(nearest->GetTransform().Position(), from)))
                nearest = prop;
        return nearest;
    }
    bool OnFoot() const {
        return !hub->IsInVehicle() && player->IsActiveAndEnabled() && !player->GetTransform().Parent() &&
               !player->AnimController()->IsGettingInOrOut();
    }
    /// Stands the hero `metres` out from the driver's door, facing the car.
    void StandBesideTheCar(float metres) { StandBeside(*car, metres); }
    void GetIn() { GetInto(*car); }
    /// Stands the hero at rest on `spot`, facing `toward`, and taps the get-in button once it shows.
    void TapGetInFrom(Vec3 spot, Vec3 toward) {
        player->GetTransform().SetPose(spot + Vec3(0, 0.05f, 0), Math::LookRotation(toward - spot));
        player->Get<RigidBody>()->SetVelocity(Vec3(0));
        ASSERT_TRUE(RunUntil([&] { return hub->GetInVehicleButton->ActiveInHierarchy(); }, 2s));
        Frames(1);
        Tap("GetInButton");
    }
    /// Watches for three seconds after the hero has asked to get out of `v`: the fastest he, `v` and `others`
    /// moved. His speed is taken from his place frame to frame, so that it counts while his body is kinematic too.
    void ExpectNobodyThrownOutOf(Game::Vehicle::DrivableVehicle& v, const std::vector<Ref<DrivableCar>>& others,
                                 const std::string& shot) {
        float hero = 0, own = 0, theirs = 0;
        Vec3 was = player->GetTransform().Position();
        for (int frame = 0; frame < 180; ++frame) {
            Frames(1);
            Vec3 now = player->GetTransform().Position();
            hero = std::max(hero, Math::Length(now - was) / float(Time::Delta()));
            was = now;
            own = std::max(own, Math::Length(v.MainRigidbody()->Velocity()));
            for (const Ref<DrivableCar>& other : others)
                theirs = std::max(theirs, Math::Length(other->MainRigidbody()->Velocity()));
        }
        float apart = Math::Distance(player->GetTransform().Position(), v.GetTransform().Position());
        std::printf("%s: at most hero %.1f m/s, vehicle %.1f m/s, the cars %.1f m/s; the hero %.2f m from it\n",
                    shot.c_str(), hero, own, theirs, apart);
        Screenshot(shot);
        EXPECT_FALSE(hub->IsInVehicle());
        EXPECT_FALSE(player->CurrentRagdoll());
        // A drop onto the roof is the fastest way out: some 6 m/s.
        EXPECT_LT(hero, 8.0f) << "the hero was thrown";
        EXPECT_LT(own, 2.0f) << "the vehicle was thrown";
        EXPECT_LT(theirs, 2.0f) << "a car beside it was thrown";
        EXPECT_LT(apart, 6.0f);
    }
    Ref<DrivableCar> car;
    PlayerInteractionsManager* hub = nullptr;
};

TEST_F(VehiclesPlaytest, TheGetInButtonIsOfferedWithinSixMetresAndSeatsTheHero) {
    StartInWorld();
    StandBesideTheCar(6.5f);
    Seconds(0.5);
    EXPECT_FALSE(hub->GetInVehicleButton->ActiveInHierarchy()) << "offered from too far";
    // A gun being reloaded is not put away: the car waits until it is loaded.
    HoldWeapon("ServicePistol");
    auto* gun = dynamic_cast<Game::RangedWeapon*>(player->Get<Game::WeaponController>()->CurrentWeapon());
    ASSERT_TRUE(gun);
    StandBesideTheCar(3);
    ASSERT_TRUE(RunUntil([&] { return hub->GetInVehicleButton->ActiveInHierarchy(); }, 1s));
    gun->RechargeCall();
    EXPECT_TRUE(RunUntil([&] { return !hub->GetInVehicleButton->ActiveInHierarchy(); }, 300ms))
        << "no getting in while reloading";
    EXPECT_TRUE(RunUntil([&] { return !gun->IsRecharging && hub->GetInVehicleButton->ActiveInHierarchy(); }, 2s))
        << "offered again once loaded";
    GetIn();
    const double seated = Time::Now();
    EXPECT_EQ(player->GetTransform().Parent(), &car->GetTransform());
    EXPECT_FALSE(player->IsActiveAndEnabled()) << "the avatar's own step rests while seated";
    EXPECT_TRUE(car->MainRigidbody()->Mass() > 0);
    // The way out is offered from the frame the hero can take it: never a button that does nothing, never a
    // wait at the wheel with no way out shown.
    double offered = -1, possible = -1;
    for (int frame = 0; frame < 360 && offered < 0; ++frame) {
        Frames(1);
        if (possible < 0 && hub->IsPossibleGetOut()) possible = Time::Now();
        if (hub->GetOutVehicleButton->ActiveInHierarchy()) offered = Time::Now();
        if (offered >= 0) {
            EXPECT_TRUE(hub->IsPossibleGetOut()) << "a get-out button that cannot get him out";
        }
    }
    ASSERT_GE(offered, 0) << "no get-out button in six seconds at the wheel";
    EXPECT_EQ(offered, possible) << "he could get out " << possible - seated << " s after sitting down, offered at "
                                 << offered - seated << " s";
    std::printf("get-out offered %.2f s after sitting down\n", offered - seated);
    Seconds(std::max(0.0, 2 - (Time::Now() - seated)));
    Transform* hips = player->GetHips();
    ASSERT_TRUE(hips);
    EXPECT_LT(Math::Distance(hips->Position(), car->VehiclePoints.DriverPosition->Position()), 0.15f)
        << "the hips sit on the seat";
    Screenshot("vehicle-seated");
}

// The get-in button shows only while F can get the hero in: not while he is in the air beside the car, where
// the press did nothing while the button stayed.
TEST_F(VehiclesPlaytest, TheGetInButtonIsHiddenWhileTheHeroIsInTheAir) {
    StartInWorld();
    EmptyStreets();
    StandBesideTheCar(3);
    ASSERT_TRUE(RunUntil([&] { return hub->GetInVehicleButton->ActiveInHierarchy(); }, 2s));
    player->GetTransform().SetPosition(player->GetTransform().Position() + Vec3(0, 3, 0));
    player->Get<RigidBody>()->SetVelocity(Vec3(0));
    Frames(2);
    ASSERT_FALSE(player->AnimController()->AnimOnGround());
    EXPECT_TRUE(RunUntil([&] { return !hub->GetInVehicleButton->ActiveInHierarchy(); }, 300ms)) << "offered in the air";
    ASSERT_TRUE(RunUntil([&] { return player->AnimController()->AnimOnGround(); }, 3s));
    ASSERT_TRUE(RunUntil([&] { return hub->GetInVehicleButton->ActiveInHierarchy(); }, 2s)) << "not offered again";
    Frames(1);
    TapKey("F");
    EXPECT_TRUE(RunUntil([&] { return SeatedIn(*car); }, 5s));
}

// Asked to get in, the hero walks to the door by himself. A push of the stick toward the door, as from a
// player still walking him up to it, lets him go on and sit in; a push the other way takes the walk back.
TEST_F(VehiclesPlaytest, APushTowardTheDoorKeepsTheWalkThereAndAPushAwayEndsIt) {
    StartInWorld();
    EmptyStreets();
    // The stick pushes the way the camera looks: the key of the four that leads nearest to the door, or
    // farthest from it.
    auto keyFor = [&](bool toward) {
        const Transform& view = Engine::Camera::Main()->GetTransform();
        Vec3 toDoor = player->CarToMove->Position() - player->GetTransform().Position();
        toDoor.y = 0;
        const std::pair<const char*, Vec3> keys[] = {
            {"W", view.Forward()}, {"S", -view.Forward()}, {"D", view.Right()}, {"A", -view.Right()}};
        const char* best = "W";
        float bestAlong = toward ? -2.0f : 2.0f;
        for (const auto& [key, way] : keys) {
            float along = Math::Dot(Math::Normalize(Vec3(way.x, 0, way.z)), Math::Normalize(toDoor));
            if (toward ? along > bestAlong : along < bestAlong) best = key, bestAlong = along;
        }
        return best;
    };
    for (bool toward : {false, true}) {
        SCOPED_TRACE(toward ? "toward the door" : "away from it");
        StandBesideTheCar(3);
        ASSERT_TRUE(RunUntil([&] { return hub->GetInVehicleButton->ActiveInHierarchy(); }, 2s));
        Frames(1);
        Tap("GetInButton");
        Frames(5);
        ASSERT_TRUE(player->MoveToCar) << "no walk to the door";
        const char* key = keyFor(toward);
        PressKey(key);
        const bool seated = RunUntil([&] { return SeatedIn(*car); }, 7s);
        ReleaseKey(key);
        EXPECT_EQ(seated, toward);
        if (!toward) {
            EXPECT_FALSE(player->MoveToCar) << "the walk went on against the stick";
        }
    }
}

// The taxi stands at the kerb of the start street: from the pavement the hero walks to the door on that side,
// and nothing on the pavement keeps him from it until his walk gives up and drops him into the seat.
TEST_F(VehiclesPlaytest, FromThePavementTheHeroWalksToTheKerbSideDoorAndSitsIn) {
    StartInWorld();
    Transform& body = car->GetTransform();
    Vec3 door = car->VehiclePoints.EnterPoint(1)->Position();                 // the right-hand door, on the pavement
    Vec3 spot = OnGround(door + body.Right() * 1.0f + body.Forward() * 3.5f); // ahead of it, coming along the pavement
    ASSERT_NO_FATAL_FAILURE(TapGetInFrom(spot, door));
    EXPECT_TRUE(RunUntil([&] { return SeatedIn(*car); }, 7s))
        << "the hero never reached the door; he stands " << Math::Distance(player->GetTransform().Position(), door)
        << " m from it";
}

// A car left at the kerb beside a litter bin, with the bin between the hero on the pavement and the door: the
// bin stands fast against a walker and is no part of the walking ground, so the walk must find its way round
// it, and well before the walk's 10 s give out.
TEST_F(VehiclesPlaytest, TheHeroWalksRoundALitterBinBetweenHimAndTheDoorAndSitsIn) {
    StartInWorld();
    EmptyStreets(); // a passing car would shove the taxi out of place
    const Vec3 near = car->GetTransform().Position();
    Game::PseudoDynamicObject* bin = nullptr;
    for (auto* prop : World::Current().FindAll<Game::PseudoDynamicObject>())
        if (prop->Owner().Name().starts_with("Bin") &&
            (!bin || Math::Distance(prop->GetTransform().Position(), near) <
                         Math::Distance(bin->GetTransform().Position(), near)))
            bin = prop;
    ASSERT_NE(bin, nullptr) << "the pavements have litter bins";
    const Vec3 base = bin->GetTransform().Position();
    const Vec3 out = bin->GetTransform().Forward(); // a kerb bin faces away from the road

    // The taxi along the kerb, its first door on the road 1.3 m from the bin and facing it.
    Transform& body = car->GetTransform();
    const float lift = body.Position().y - OnGround(body.Position()).y;
    const Vec3 doorLocal = body.InverseTransformPoint(car->VehiclePoints.EnterPoint(0)->Position());
    const Vec3 right = doorLocal.x < 0 ? -out : out; // the car's middle lies away from the bin
    const Quat turn = Math::LookRotation(Vec3(-right.z, 0, right.x));
    const Vec3 door = base - out * 1.3f;
    const Vec3 middle = door - turn * Vec3(doorLocal.x, 0, doorLocal.z);
    body.SetPose({middle.x, OnGround(middle).y + lift, middle.z}, turn);
    car->MainRigidbody()->SetVelocity(Vec3(0));
    car->MainRigidbody()->SetAngularVelocity(Vec3(0));
    Seconds(1);

    const Vec3 spot = OnGround(base + out * 1.5f);
    player->GetTransform().SetPose(spot + Vec3(0, 0.05f, 0), Math::LookRotation(-out));
    player->Get<RigidBody>()->SetVelocity(Vec3(0));
    ASSERT_TRUE(RunUntil([&] { return hub->GetInVehicleButton->ActiveInHierarchy(); }, 2s));
    Frames(1);
    Tap("GetInButton");
    const double tapped = Time::LevelTime();
    Seconds(0.6);
    Screenshot("vehicle-walk-round-bin");
    ASSERT_TRUE(RunUntil([&] { return SeatedIn(*car); }, 12s)) << "the hero never sat in the taxi";
    const double took = Time::LevelTime() - tapped;
    std::printf("seated %.1f s after the tap\n", took);
    EXPECT_LT(took, 6.0) << "the hero was held up by the bin until his walk gave up";
    EXPECT_LT(Math::Distance(bin->GetTransform().Position(), base), 0.01f) << "he went round it, not through it";
    EXPECT_EQ(bin->Owner().Get<NavObstacle>(), nullptr) << "the bin's hole in the walking ground outlived the walk";
}

// A car left with its driver's side against a wall: the gap is either cut from the walking ground or too narrow
// for a body that the ground lets in. Either way the hero cannot reach that door; he goes round to the other and
// gets in there within a few seconds, not when the walk's 10 s run out.
TEST_F(VehiclesPlaytest, AHeroWhoCannotReachTheDriversDoorGetsInByTheOther) {
    StartInWorld();
    EmptyStreets();
    Transform& body = car->GetTransform();
    const Vec3 door = car->VehiclePoints.EnterPoint(0)->Position();
    const Vec3 out = -body.Right(); // the driver's side
    struct Wall {
        const char* name;
        float gap; ///< from the door's point to the wall's face, metres
        bool cutFromTheGround;
    };
    for (Wall w : {Wall{"a wall cut from the walking ground", 0.4f, true},
                   Wall{"a gap the ground lets a body into that it cannot pass", 0.1f, false}}) {
        SCOPED_TRACE(w.name);
        SceneObject& wall = SceneObject::Create("Wall");
        wall.SetLayer(Layers::FromName("SimpleStaticObject"));
        wall.GetTransform().SetPose(OnGround(door) + out * (w.gap + 0.15f) + Vec3(0, 1.5f, 0), body.Rotation());
        wall.Add<BoxCollider>().SetSize({0.3f, 3, 6});
        if (w.cutFromTheGround) {
            auto& hole = wall.Add<NavObstacle>();
            hole.Size = {0.3f, 3, 6};
            hole.CarveOnlyStationary = false;
        }
        Vec3 spot = OnGround(door + out * 1.5f + body.Forward() * 4.5f);
        ASSERT_NO_FATAL_FAILURE(TapGetInFrom(spot, door));
        Frames(5);
        ASSERT_TRUE(player->MoveToCar) << "no walk to the door";
        EXPECT_TRUE(RunUntil([&] { return SeatedIn(*car); }, 5s))
            << "still walking " << Math::Distance(player->GetTransform().Position(), door) << " m from the door";
        ASSERT_TRUE(
            RunUntil([&] { return hub->GetOutVehicleButton->ActiveInHierarchy() && hub->IsPossibleGetOut(); }, 5s));
        Seconds(1);
        TapKey("F");
        ASSERT_TRUE(RunUntil([&] { return OnFoot(); }, 5s))
            << "the hero never got out " << hub->IsInVehicle() << player->IsActiveAndEnabled()
            << bool(player->GetTransform().Parent()) << player->AnimController()->IsGettingInOrOut();
        Engine::Destroy(wall);
        Frames(2);
    }
}

// A car with room at both doors: the hero takes the door on the side he stands on, the driver's with its get-in
// clip, the other by sliding across to the wheel, rather than walking round the car to the driver's.
TEST_F(VehiclesPlaytest, WithBothDoorsFreeTheHeroGetsInByTheDoorOnHisSide) {
    StartInWorld();
    EmptyStreets();
    Transform& body = car->GetTransform();
    for (int side : {0, 1}) {
        SCOPED_TRACE(side == 0 ? "the driver's side" : "the other side");
        const Vec3 door = car->VehiclePoints.EnterPoint(side)->Position();
        const Vec3 outward = side == 0 ? -body.Right() : body.Right();
        Vec3 spot = OnGround(door + outward * 2.0f);
        Seconds(PlayerInteractionsManager::waitingTimeForVehicleButtons + 0.3);
        ASSERT_NO_FATAL_FAILURE(TapGetInFrom(spot, door));
        // Where his walk ended: at the door he got in by.
        Vec3 walkedTo = spot;
        ASSERT_TRUE(RunUntil(
            [&] {
                if (player->MoveToCar) walkedTo = player->GetTransform().Position();
                return SeatedIn(*car);
            },
            5s))
            << "never seated";
        EXPECT_LT(Math::Distance(walkedTo, door), 1.0f) << "in by the door across the car";
        ASSERT_TRUE(RunUntil([&] { return hub->IsPossibleGetOut(); }, 5s));
        Seconds(PlayerInteractionsManager::waitingTimeForVehicleButtons + 0.3);
        TapKey("F");
        ASSERT_TRUE(RunUntil([&] { return OnFoot(); }, 5s)) << "the hero never got out";
        Seconds(1);
    }
}

// The car he walks to is taken back into its pool on the way (its street has left play) and put out again far
// off: the walk ends where it was, rather than follow the car to a place the player never chose.
TEST_F(VehiclesPlaytest, TheWalkEndsWhenTheCarGoesBackToItsPool) {
    StartInWorld();
    EmptyStreets();
    const Vec3 door = car->VehiclePoints.EnterPoint(0)->Position();
    Vec3 spot = OnGround(door - car->GetTransform().Right() * 3.0f);
    ASSERT_NO_FATAL_FAILURE(TapGetInFrom(spot, door));
    Frames(5);
    ASSERT_TRUE(player->MoveToCar) << "no walk to the door";
    SceneObject& taken = car->Owner();
    SceneObject* prefab = Game::PoolManager::Instance().PrefabOf(taken);
    ASSERT_TRUE(prefab);
    ASSERT_TRUE(Game::PoolManager::Instance().ReturnToPool(&taken));
    Frames(2);
    // Its pool hands it out again, 10 m down the street.
    SceneObject& again = Game::PoolManager::Instance().GetFromPool(*prefab, spot + Vec3(10, 0.5f, 0), Math::Identity);
    ASSERT_EQ(&again, &taken) << "the pool put out another copy";
    Seconds(1);
    EXPECT_FALSE(player->MoveToCar) << "still walking to a car "
                                    << Math::Distance(player->GetTransform().Position(),
                                                      again.GetTransform().Position())
                                    << " m off";
    EXPECT_FALSE(hub->IsInVehicle());
    EXPECT_LT(Math::Distance(player->GetTransform().Position(), spot), 2.0f);
}

// People on foot plan round a car parked at the kerb. Once it has been driven off, or taken away, their way
// across its place goes straight through; once a car stands there again, round it again.
TEST_F(VehiclesPlaytest, PeopleOnFootWalkThroughThePlaceOfACarDrivenOff) {
    StartInWorld();
    Game::Vehicle::ParkingPlace* place = nullptr;
    for (auto* found : World::Current().FindAll<Game::Vehicle::ParkingPlace>()) {
        SceneObject* parked = found->ControlledObject();
        if (!parked || !parked->ActiveInHierarchy()) continue;
        const float d = Math::Distance(found->GetTransform().Position(), player->GetTransform().Position());
        if (!place || d < Math::Distance(place->GetTransform().Position(), player->GetTransform().Position()))
            place = found;
    }
    ASSERT_TRUE(place) << "no car parked at the kerb in play";
    auto* parked = place->ControlledObject()->Get<Game::Vehicle::DrivableVehicle>();
    ASSERT_TRUE(parked);
    const Transform& at = place->GetTransform();
    // From one side of the car to the other, straight across its middle.
    const Vec3 from = at.Position() - at.Right() * 2.0f, to = at.Position() + at.Right() * 2.0f;
    const float straight = Math::Distance(from, to);
    auto wayAcross = [&] { return Navigation::FindPath(from, to, Art::City::WalkingAreas()); };
    Seconds(1);
    NavPath round = wayAcross();
    ASSERT_EQ(round.Status, NavPathStatus::Complete);
    EXPECT_GT(round.Length(), straight + 2) << "the way across a parked car does not go round it";
    EXPECT_FALSE(place->PlaceOpen());

    // Driven off: into it, and away down the street.
    GetInto(*parked, 2);
    parked->GetTransform().SetPosition(parked->GetTransform().Position() + at.Forward() * 40.0f + Vec3(0, 30, 0));
    parked->MainRigidbody()->SetVelocity(Vec3(0));
    Seconds(1);
    EXPECT_TRUE(place->PlaceOpen());
    NavPath through = wayAcross();
    ASSERT_EQ(through.Status, NavPathStatus::Complete);
    EXPECT_LT(through.Length(), straight + 0.5f) << "people still step round the empty place";

    // Brought back to its place: they go round it again.
    parked->GetTransform().SetPose(at.Position() + Vec3(0, 0.3f, 0), at.Rotation());
    parked->MainRigidbody()->SetVelocity(Vec3(0));
    Seconds(1);
    EXPECT_FALSE(place->PlaceOpen());
    EXPECT_GT(wayAcross().Length(), straight + 2) << "the way goes through a car standing in its place";
}

TEST_F(VehiclesPlaytest, TheCarAcceleratesTurnsBrakesAndReversesByInput) {
    StartInWorld();
    EmptyStreets(); // a passer-by run into on the street ahead would keep the taxi from its speed
    GetIn();
    auto* controller = dynamic_cast<CarController*>(car->Controller());
    ASSERT_TRUE(controller);
    Vec3 start = car->GetTransform().Position();
    HoldKey("W", 2);
    float forward = controller->Speed();
    std::printf("after 2 s of throttle: %.1f km/h, gear %d\n", forward, controller->CurrentGear());
    EXPECT_GT(forward, 30.0f);
    EXPECT_GT(controller->CurrentGear(), 1);
    Screenshot("vehicle-driving");
    PressKey("S");
    ASSERT_TRUE(RunUntil([&] { return controller->IsBraking(); }, 0.5s));
    EXPECT_TRUE(RunUntil([&] { return controller->Speed() < 5; }, 4s)) << "holding back brakes the car";
    EXPECT_TRUE(RunUntil([&] { return controller->Speed() < -5; }, 4s)) << "and then backs it up";
    ReleaseKey("S");
    EXPECT_GT(car->GetTransform().Up().y, 0.9f);
    // A street corner at town speed, taken from inside the crossing: from the kerb lane a full lock would
    // climb the corner's pavement into its light pole.
    PressKey("W");
    EXPECT_TRUE(RunUntil([&] { return controller->Speed() > 28; }, 5s));
    ReleaseKey("W");
    float heading = car->GetTransform().Euler().y;
    HoldKey("W", 0.3);
    HoldKey("D", 2.6);
    float turned = Math::DeltaAngle(heading, car->GetTransform().Euler().y);
    std::printf("turned %.0f degrees, now %.0f km/h, up %.2f\n", turned, controller->Speed(),
                car->GetTransform().Up().y);
    EXPECT_GT(turned, 60.0f) << "steering right turns the car right";
    EXPECT_GT(car->GetTransform().Up().y, 0.9f) << "the car stays on its wheels in the corner";
    EXPECT_GT(Math::Distance(start, car->GetTransform().Position()), 20.0f);
}

TEST_F(VehiclesPlaytest, LeavingASlowCarStepsOutAndAFastOneIsAJumpThatEndsInARagdoll) {
    StartInWorld();
    EmptyStreets(); // a passer-by on the crossing ahead would keep the taxi from its speed
    GetIn();
    Seconds(5.2);
    TapKey("F");
    EXPECT_TRUE(hub->IsInVehicle() == false);
    ASSERT_TRUE(RunUntil([&] { return OnFoot(); }, 3s)) << "the hero never stepped out";
    EXPECT_FALSE(player->CurrentRagdoll());
    EXPECT_FALSE(car->Controller());
    EXPECT_LT(Math::Distance(player->GetTransform().Position(), car->GetTransform().Position()), 3.0f);
    Screenshot("vehicle-stepped-out");

    Seconds(5.2); // the get-in button comes back after the wait
    GetIn();
    Seconds(5.2);
    PressKey("W");
    ASSERT_TRUE(RunUntil([&] { return Speed() > 16; }, 8s)) << "the car never reached 58 km/h";
    TapKey("F");
    ReleaseKey("W");
    double left = Time::Now();
    ASSERT_TRUE(RunUntil([&] { return player->CurrentRagdoll() != nullptr; }, 2s)) << "no ragdoll after the jump";
    EXPECT_NEAR(Time::Now() - left, 1.05, 0.1) << "the jump lasts its clip";
    EXPECT_FALSE(player->GetTransform().Parent());
    Screenshot("vehicle-jumped-out");
    EXPECT_TRUE(RunUntil([&] { return Speed() < 0.5f; }, 20s)) << "the empty car rolls to rest";
}

// A lamp post clipped with a corner at town speed gives way, and the car drives on past it as it came. It used to
// give way only after it had stopped the car's corner dead: the taxi came off it spinning at 170 degrees a second
// and stood turned round within a second.
class LampPostCorner : public VehiclesPlaytest, public ::testing::WithParamInterface<float> {};

TEST_P(LampPostCorner, ACarThatClipsALampPostDrivesOnPastIt) {
    const float side = GetParam(); ///< metres right of the taxi's middle line that the post stands
    StartInWorld();
    EmptyStreets();
    GetIn();
    auto* controller = dynamic_cast<CarController*>(car->Controller());
    ASSERT_TRUE(controller);
    Transform& t = car->GetTransform();
    const Vec3 ahead = Math::Normalize(Vec3(t.Forward().x, 0, t.Forward().z)), right(ahead.z, 0, -ahead.x);
    // The post nearest the taxi, stood on the road 40 m ahead of it.
    Game::PseudoDynamicObject* nearest = NearestProp("Lamp", t.Position());
    ASSERT_TRUE(nearest) << "no street lamp in play";
    Ref<Game::PseudoDynamicObject> post(nearest);
    post->GetTransform().SetPosition(OnGround(t.Position() + ahead * 40.0f + right * side));
    Frames(2);

    // Held at 50 km/h by the throttle key, as a driver does.
    bool throttle = false;
    auto cruise = [&] { HoldSpeed(*controller, 50, throttle); };
    ASSERT_TRUE(RunUntil(
        [&] {
            cruise();
            return post && post->OwnRigidbody();
        },
        10s))
        << "the taxi never knocked the post down";
    const float heading = t.Euler().y;
    for (int frame = 0; frame < 60; ++frame) {
        cruise();
        Frames(1);
    }
    const float turned = Math::DeltaAngle(heading, t.Euler().y);
    std::printf("a second after the post: %.0f km/h, turned %.0f degrees\n", controller->Speed(), turned);
    Screenshot(side > 0 ? "lamp-post-clipped-right" : "lamp-post-clipped-left");
    if (throttle) ReleaseKey("W");
    EXPECT_LT(std::abs(turned), 6.0f) << "the post swung the taxi off its line";
    EXPECT_GT(controller->Speed(), 40.0f) << "the post stopped the taxi";
}

INSTANTIATE_TEST_SUITE_P(Vehicles, LampPostCorner, ::testing::Values(-0.8f, 0.8f),
                         [](const auto& row) { return std::string(row.param < 0 ? "LeftCorner" : "RightCorner"); });

// A street prop driven into hard enough to knock it loose is shoved aside or driven over, and the car goes on: at a
// crawl across a plaza as at town speed. A bench knocked loose at 12 km/h used to end up on its back under the
// taxi, which then sat on it turning on the spot, forward or in reverse, for as long as the driver tried.
struct PropInTheWay {
    const char* Kind;
    float Speed; ///< km/h the driver holds
    float Aside; ///< metres the prop stands right of the car's middle line
    float Yaw;   ///< degrees the prop's length is turned from lying across the car's way
    friend void PrintTo(const PropInTheWay& row, std::ostream* out) {
        *out << row.Kind << " at " << row.Speed << " km/h, " << row.Aside << " m aside, turned " << row.Yaw;
    }
};

class KnockedLooseTable : public VehiclesPlaytest, public ::testing::WithParamInterface<PropInTheWay> {};

TEST_P(KnockedLooseTable, ACarThatKnocksAPropLooseDrivesOn) {
    const PropInTheWay row = GetParam();
    StartInWorld();
    EmptyStreets();
    GetIn();
    auto* controller = dynamic_cast<CarController*>(car->Controller());
    ASSERT_TRUE(controller);
    Transform& t = car->GetTransform();
    const Vec3 start = t.Position(), ahead = Math::Normalize(Vec3(t.Forward().x, 0, t.Forward().z)),
               right(ahead.z, 0, -ahead.x);
    // The prop of that kind nearest the taxi, stood on the road 25 m ahead of it.
    Game::PseudoDynamicObject* nearest = NearestProp(row.Kind, start);
    ASSERT_TRUE(nearest) << "no " << row.Kind << " in play";
    Ref<Game::PseudoDynamicObject> prop(nearest);
    const Vec3 placed = OnGround(start + ahead * 25.0f + right * row.Aside);
    prop->GetTransform().SetPose(placed, Math::LookRotation(ahead) * Math::Euler(0, row.Yaw, 0));
    Frames(2);

    // Held at its speed by the throttle key, as a driver does.
    bool throttle = false;
    auto cruise = [&] { HoldSpeed(*controller, row.Speed, throttle); };
    ASSERT_TRUE(RunUntil(
        [&] {
            cruise();
            return prop && prop->OwnRigidbody();
        },
        20s))
        << "the taxi never knocked the " << row.Kind << " loose";
    // On for as long as the way to 15 m past where the prop stood takes at the held speed, and a second more. A
    // lamp or a sign knocked over onto the bonnet lay across it and rode on with the taxi for twenty metres and
    // more: the metres it drives with the prop's weight over its body and well above where the prop stood.
    const Game::Vehicle::VehicleSpecific* specific = car->VehicleSpecificPrefab.Get();
    const float halfLength = (specific ? specific->MaxLength : 4.5f) / 2,
                halfWidth = (specific ? specific->MaxWidth : 2.0f) / 2;
    const double onFor = 15.0 / (row.Speed / 3.6) + 1;
    float carried = 0;
    for (int frame = 0; frame < int(onFor * 60); ++frame) {
        cruise();
        const Vec3 from = t.Position();
        Frames(1);
        const Vec3 weight = t.InverseTransformPoint(prop->OwnRigidbody()->WorldCenterOfMass());
        if (std::abs(weight.x) < halfWidth && std::abs(weight.z) < halfLength &&
            prop->OwnRigidbody()->WorldCenterOfMass().y > placed.y + 0.6f)
            carried += Math::Length(Vec3(t.Position().x - from.x, 0, t.Position().z - from.z));
    }
    if (throttle) ReleaseKey("W");
    const float past = Math::Dot(t.Position() - placed, ahead);
    const Vec3 up = prop->GetTransform().Up(), at = prop->GetTransform().Position();
    std::printf("%s at %.0f km/h: the taxi %.1f m past it at %.0f km/h; the prop at %.1f m along, %.1f m aside, "
                "%.2f m up, its up (%.2f, %.2f, %.2f), carried %.1f m\n",
                row.Kind, row.Speed, past, controller->Speed(), Math::Dot(at - placed, ahead),
                Math::Dot(at - placed, right), at.y - placed.y, up.x, up.y, up.z, carried);
    Screenshot(std::string("prop-knocked-loose-") + row.Kind + "-" + std::to_string(int(row.Speed)) +
               (row.Aside != 0 ? "-aside" : "") + (row.Yaw != 0 ? "-turned" : ""));
    EXPECT_GT(past, 10.0f) << "the " << row.Kind << " held the taxi back";
    EXPECT_GT(controller->Speed(), row.Speed * 0.6f) << "the taxi is not going on at its speed";
    EXPECT_LT(carried, 6.0f) << "the " << row.Kind << " rode on the taxi for " << carried << " m";
}

// The bench is met at its end, at its middle and turned, at a crawl and at town speed; the lamp and the sign, which
// fall onto the bonnet, at both town speeds and the lamp by its end too; the others at a speed that knocks them
// loose.
INSTANTIATE_TEST_SUITE_P(Vehicles, KnockedLooseTable,
                         ::testing::Values(PropInTheWay{"Bench", 15, -0.8f, 0}, PropInTheWay{"Bench", 15, 0, 0},
                                           PropInTheWay{"Bench", 15, 0, 30}, PropInTheWay{"Bench", 50, 0, 0},
                                           PropInTheWay{"Bench", 50, -0.8f, 0}, PropInTheWay{"Bin", 15, 0, 0},
                                           PropInTheWay{"Bin", 50, 0, 0}, PropInTheWay{"Lamp", 30, 0, 0},
                                           PropInTheWay{"Lamp", 50, 0, 0}, PropInTheWay{"Lamp", 50, -0.8f, 0},
                                           PropInTheWay{"Hydrant", 50, 0, 0}, PropInTheWay{"Sign", 30, 0, 0},
                                           PropInTheWay{"Sign", 50, 0, 0}),
                         [](const auto& row) {
                             return std::string(row.param.Kind) + "At" + std::to_string(int(row.param.Speed)) +
                                    (row.param.Aside != 0 ? "ByItsEnd" : "") + (row.param.Yaw != 0 ? "Turned" : "");
                         });

// Left against what stands at its door (another car, one on each side, a street lamp, a car it drove up to), the
// car lets the hero out beside it or onto its roof, and neither he nor the cars are thrown.
struct Neighbour {
    enum Where { DoorSide, FarSide, BothSides, Lamp, DrivenInto } At;
    float Gap; ///< metres between the sides; below zero the bodies are pressed together
    float Yaw; ///< degrees the other car is turned from this one's heading
    std::string Name;
    friend void PrintTo(const Neighbour& n, std::ostream* out) { *out << n.Name; }
};

class NeighbourTable : public VehiclesPlaytest, public ::testing::WithParamInterface<Neighbour> {
protected:
    float HalfWidth(const Game::Vehicle::DrivableVehicle& v) const {
        return v.GetVehicleSource()->SourceCollider()->Size().x * 0.5f;
    }
    /// Stands `other` beside the taxi, `side` 1 to its right, -1 to its left (the driver's door), at rest.
    void Beside(DrivableCar& other, float side, float gap, float yaw) {
        Transform& t = car->GetTransform();
        Vec3 at = t.Position() + t.Right() * (side * (HalfWidth(*car) + HalfWidth(other) + gap));
        other.GetTransform().SetPose(at, t.Rotation() * Math::Euler(Vec3(0, yaw, 0)));
        other.MainRigidbody()->SetVelocity(Vec3(0));
    }
};

TEST_P(NeighbourTable, GettingOutAgainstItThrowsNeitherTheHeroNorTheCars) {
    const Neighbour& n = GetParam();
    StartInWorld();
    EmptyStreets();
    GetIn();
    Seconds(PlayerInteractionsManager::waitingTimeForVehicleButtons + 0.2);
    std::vector<DrivableCar*> others;
    for (DrivableCar* found : World::Current().FindAll<DrivableCar>())
        if (found != car.Get() && found->Owner().ActiveInHierarchy()) others.push_back(found);
    ASSERT_GE(others.size(), 2u) << "no other cars in play";
    Ref<DrivableCar> near = others[0], far = others[1];
    Transform& t = car->GetTransform();
    switch (n.At) {
    case Neighbour::DoorSide:
        Beside(*near, -1, n.Gap, n.Yaw);
        break;
    case Neighbour::FarSide:
        Beside(*near, 1, n.Gap, n.Yaw);
        break;
    case Neighbour::BothSides:
        Beside(*near, -1, n.Gap, n.Yaw);
        Beside(*far, 1, n.Gap, n.Yaw);
        break;
    case Neighbour::Lamp: {
        Game::PseudoDynamicObject* lamp = nullptr;
        for (auto* prop : World::Current().FindAll<Game::PseudoDynamicObject>())
            if (prop->Owner().Name().find("Lamp") != std::string::npos &&
                (!lamp || Math::Distance(prop->GetTransform().Position(), t.Position()) <
                              Math::Distance(lamp->GetTransform().Position(), t.Position())))
                lamp = prop;
        ASSERT_TRUE(lamp) << "no street lamp in play";
        Vec3 at = lamp->GetTransform().Position() + t.Right() * (HalfWidth(*car) + n.Gap);
        t.SetPosition({at.x, t.Position().y, at.z});
        car->MainRigidbody()->SetVelocity(Vec3(0));
        break;
    }
    case Neighbour::DrivenInto: {
        // Across the road ahead; the taxi drives into it and stops there, its wheels still turning.
        Vec3 at = t.Position() + t.Forward() * 10.0f;
        near->GetTransform().SetPose(at, t.Rotation() * Math::Euler(Vec3(0, n.Yaw, 0)));
        near->MainRigidbody()->SetVelocity(Vec3(0));
        Seconds(0.5);
        HoldKey("W", 4);
        break;
    }
    }
    Seconds(0.5);
    ASSERT_LT(Speed(), 2.0f) << "the taxi should stand before the hero gets out";
    TapKey("F");
    ExpectNobodyThrownOutOf(*car, {near, far}, "vehicle-out-beside-" + n.Name);
    EXPECT_TRUE(OnFoot());
}

INSTANTIATE_TEST_SUITE_P(Vehicles, NeighbourTable,
                         ::testing::Values(Neighbour{Neighbour::DoorSide, 0.3f, 0, "DoorSide"},
                                           Neighbour{Neighbour::DoorSide, -0.1f, 0, "DoorSidePressed"},
                                           Neighbour{Neighbour::DoorSide, 0.2f, 30, "DoorSideAngled"},
                                           Neighbour{Neighbour::FarSide, 0.02f, 0, "FarSide"},
                                           Neighbour{Neighbour::BothSides, -0.1f, 0, "BothSides"},
                                           Neighbour{Neighbour::Lamp, -0.05f, 0, "Lamp"},
                                           Neighbour{Neighbour::DrivenInto, 0, 60, "DrivenInto"}),
                         [](const ::testing::TestParamInfo<Neighbour>& row) { return row.param.Name; });

// Seated, the hero's own collider is off: a hit box at the wheel takes what is meant for him and hands it on, his
// blows through the car count as his, and the box leaves the car with him.
TEST_F(VehiclesPlaytest, TheSeatedHeroIsHitThroughAHitBoxAtTheWheelThatLeavesWithHim) {
    StartInWorld();
    GetIn();
    Seconds(2);
    auto* box = dynamic_cast<Game::DriverStatus*>(car->CurrentDriver.Get());
    ASSERT_TRUE(box) << "nobody to shoot at the wheel";
    EXPECT_TRUE(box->IsPlayer);
    EXPECT_EQ(box->GetTransform().Parent(), &car->GetTransform());
    EXPECT_TRUE(box->Owner().ActiveInHierarchy());
    EXPECT_LT(Math::Distance(box->GetTransform().Position(), car->VehiclePoints.DriverPosition->Position()), 0.6f)
        << "the box sits where the driver does";
    EXPECT_TRUE(Game::EntityManager::Instance().IsPlayer(box)) << "a pedestrian run over is the hero's kill";

    const float before = player->Health.Current;
    const float bulletDefence = player->Defence.GetValue(Game::DamageType::Bullet);
    box->OnHit(Game::DamageType::Bullet, nullptr, 20, box->GetTransform().Position(), Vec3(0, 0, 1), 0);
    EXPECT_NEAR(player->Health.Current, before - 20 * (1 - bulletDefence), 0.01f) << "the shot reaches the hero";
    const float shot = player->Health.Current;
    box->Drowning(0, 1);
    EXPECT_LT(player->Health.Current, shot) << "a sinking car drowns its driver";

    player->AddHealth(1000);
    EXPECT_EQ(player->Health.Current, player->Health.Max);

    Seconds(3.5);
    TapKey("F");
    ASSERT_TRUE(RunUntil([&] { return OnFoot(); }, 3s)) << "the hero never stepped out";
    EXPECT_FALSE(car->CurrentDriver) << "an empty car has nobody at the wheel";
    EXPECT_FALSE(car->Owner().GetInChildren<Game::DriverStatus>(true)) << "the box went back to its pool";
    EXPECT_FALSE(player->InitiatedDriverStatus);
}

/// The doors of the close-up part that `car` shows now, by name: how far each stands open (degrees) and where
/// its hinge is.
std::map<std::string, std::pair<float, Vec3>> Doors(const DrivableCar& car) {
    std::map<std::string, std::pair<float, Vec3>> doors;
    auto* part = car.Owner().GetInChildren<Game::Vehicle::CarSpecific>();
    Transform* model = part ? part->GetTransform().Find("Model") : nullptr;
    for (size_t i = 0; model && i < model->ChildCount(); ++i) {
        Transform& door = model->Child(i);
        if (!door.Owner().Name().ends_with("Door")) continue;
        Quat q = door.LocalRotation();
        doors[door.Owner().Name()] = {2 * std::acos(std::min(1.0f, std::abs(q.w))) * Math::Rad2Deg,
                                      door.LocalPosition()};
    }
    return doors;
}

// A car's doors are shut while it is driven: also when the hero takes it the moment its driver's door swung
// open, and when its close-up part comes back from the pool for the next ride with the doors on their hinges.
TEST_F(VehiclesPlaytest, TheDoorsAreShutWhileTheCarIsDrivenAndOnTheNextRide) {
    StartInWorld();
    car->OpenVehicleDoor(Game::Vehicle::VehicleDoor::LeftDoor, false); // as a driver stepping out opens it
    Seconds(1);
    auto opened = Doors(*car);
    ASSERT_TRUE(opened.count("FrontLeftDoor"));
    EXPECT_GT(opened["FrontLeftDoor"].first, 30.0f) << "the door swings open";
    std::map<std::string, std::pair<float, Vec3>> firstRide;
    for (int ride = 0; ride < 2; ++ride) {
        SCOPED_TRACE(ride == 0 ? "taken with its door open" : "the next ride");
        GetIn();
        if (HasFatalFailure()) return;
        double seated = Time::Now();
        float widest = 0;
        std::map<std::string, std::pair<float, Vec3>> doors;
        HoldKey("W", 0.6);
        PressKey("S");
        // The door swings shut behind the hero as he sits; from then on it stays shut.
        RunUntil(
            [&] {
                if (Time::Now() - seated > 3.3) {
                    doors = Doors(*car);
                    for (const auto& [name, door] : doors) widest = std::max(widest, door.first);
                }
                return Time::Now() - seated > 7;
            },
            8s);
        ReleaseKey("S");
        if (widest > 1) Screenshot("vehicle-door-open");
        EXPECT_LT(widest, 1.0f) << "a door stood open while the car was driven";
        // The seat, hands and feet of the part are where they were on the first ride.
        auto* part = car->Owner().GetInChildren<Game::Vehicle::CarSpecific>();
        ASSERT_TRUE(part && part->ikTargets.SkeletonHipsTarget);
        doors["Seat"] = {0, part->ikTargets.SkeletonHipsTarget->LocalPosition()};
        if (ride == 0) firstRide = doors;
        for (const auto& [name, door] : doors)
            EXPECT_LT(Math::Distance(door.second, firstRide[name].second), 0.01f) << name << " moved";
        TapKey("F");
        ASSERT_TRUE(RunUntil([&] { return OnFoot(); }, 5s)) << "the hero never stepped out";
        Seconds(5.2); // the get-in button comes back after the wait
    }
}

// The smoke and the fire rise from the bonnet, where a driver behind the car sees them.
TEST_F(VehiclesPlaytest, AWreckedCarSmokesBurnsAndExplodesLeavingAWreck) {
    StartInWorld();
    StandBesideTheCar(10); // out of the blast's reach, the car in the picture
    Face(car->GetTransform().Position());
    Game::Vehicle::VehicleStatus* status = car->GetVehicleStatus();
    ASSERT_TRUE(status && status->SmokePoint);
    auto expectRising = [&](const char* what) {
        auto emitters = status->SmokePoint->GetAllInChildren<ParticleSystem>();
        EXPECT_FALSE(emitters.empty()) << "no " << what;
        for (const ParticleSystem* emitter : emitters)
            EXPECT_GT(emitter->GetTransform().Forward().y, 0.9f)
                << what << " " << emitter->Owner().Name() << " does not go up";
    };
    float max = status->Health.Max;
    status->OnHit(Game::DamageType::Bullet, nullptr, max * 0.5f, car->GetTransform().Position(), Math::Up, 0);
    EXPECT_EQ(status->CurrentSmokeState(), Game::Vehicle::SmokeState::Medium);
    expectRising("smoke");
    Seconds(1);
    Screenshot("vehicle-smoking");
    status->OnHit(Game::DamageType::Bullet, nullptr, max * 0.3f, car->GetTransform().Position(), Math::Up, 0);
    EXPECT_TRUE(status->IsBurning());
    expectRising("fire");
    Seconds(1);
    Screenshot("vehicle-burning");
    ASSERT_TRUE(RunUntil([&] { return !car->Owner().ActiveInHierarchy(); }, 40s)) << "the fire never finished the car";
    auto wrecks = World::Current().FindAll<Game::Vehicle::DestroyedCar>();
    ASSERT_FALSE(wrecks.empty()) << "no wreck where the car stood";
    Frames(12);
    Screenshot("vehicle-exploded");
}

// One row per kind of vehicle a player finds parked in the city: walk up, get in, drive, turn, stop, get out.
struct Ride {
    Game::Vehicle::VehicleList Model;
    std::string Parking; ///< the respawner that parks it, below the scene's "Vehicles"
    double Throttle;     ///< seconds of full throttle
    float MinSpeed;      ///< km/h reached by then
    float MinTurn;       ///< degrees turned by a second of full steer at town speed
    float Steer;         ///< 1 turns right, -1 left: toward the middle of the street
    std::string Shot;    ///< the screenshot taken while turning
    friend void PrintTo(const Ride& ride, std::ostream* out) { *out << ride.Shot; }
};

class RideTest : public VehiclesPlaytest {
protected:
    float Forward(Game::Vehicle::DrivableVehicle& v) const {
        return Math::Dot(v.MainRigidbody()->Velocity(), v.GetTransform().Forward()) * 3.6f;
    }
    /// Starts in the world, walks over to where `parking` keeps a `model`, up to it from its left, and gets in.
    Ref<Game::Vehicle::DrivableVehicle> GetOn(Game::Vehicle::VehicleList model, const std::string& parking) {
        WorldPlaytest::StartInWorld({1280, 720}, 3.5);
        return Board(model, parking);
    }
    /// Walks over to where `parking` keeps a `model`, up to it from its left, and gets in.
    Ref<Game::Vehicle::DrivableVehicle> Board(Game::Vehicle::VehicleList model, const std::string& parking) {
        return Mount(WalkUpTo(model, parking));
    }
    /// Walks over to where `parking` keeps a `model`: the vehicle parked there, once it has come into play.
    Game::Vehicle::DrivableVehicle* WalkUpTo(Game::Vehicle::VehicleList model, const std::string& parking) {
        SceneObject* spot = World::Current().FindObject("Vehicles/" + parking);
        if (!spot) {
            ADD_FAILURE() << "the city has no parking " << parking;
            return nullptr;
        }
        // A vehicle parked across town comes into play once the hero is near its spot.
        Vec3 at = spot->GetTransform().Position();
        player->GetTransform().SetPosition(at - spot->GetTransform().Right() * 6.0f + Vec3(0, 0.5f, 0));
        player->Get<RigidBody>()->SetVelocity(Vec3(0));
        EXPECT_TRUE(RunUntil([&] { return ParkedAt(model, at) != nullptr; }, 10s)) << "nothing parked at " << parking;
        return ParkedAt(model, at);
    }
    /// The `model` in play that stands on its parking spot `at`, if any.
    static Game::Vehicle::DrivableVehicle* ParkedAt(Game::Vehicle::VehicleList model, Vec3 at) {
        for (auto* found : World::Current().FindAll<Game::Vehicle::DrivableVehicle>())
            if (found->VehicleSpecificPrefab && found->VehicleSpecificPrefab->Name == model &&
                found->Owner().ActiveInHierarchy() && Math::Distance(found->GetTransform().Position(), at) < 3)
                return found;
        return nullptr;
    }
    /// A `model` from its pool put down at `at` facing `heading`, and got into once it has settled.
    Ref<Game::Vehicle::DrivableVehicle> PutDownAndMount(const std::string& model, Vec3 at, Vec3 heading) {
        SceneObject* prefab = Engine::Templates::Get("vehicles/" + model);
        if (!prefab || !prefab->Get<Game::Vehicle::DrivableVehicle>()) {
            ADD_FAILURE() << "no vehicle " << model;
            return nullptr;
        }
        Ref<Game::Vehicle::DrivableVehicle> v = Game::PoolManager::Instance().GetFromPool(
            *prefab->Get<Game::Vehicle::DrivableVehicle>(), at, Math::LookRotation(heading));
        Seconds(1);
        return Mount(v);
    }
    /// Gets into `v` from its left, as a player walks up to a vehicle that stands still.
    Ref<Game::Vehicle::DrivableVehicle> Mount(Ref<Game::Vehicle::DrivableVehicle> v) {
        hub = PlayerInteractionsManager::Instance();
        if (!hub || !v) {
            ADD_FAILURE() << "nothing parked";
            return nullptr;
        }
        EXPECT_TRUE(RunUntil([&] { return Math::Length(v->MainRigidbody()->Velocity()) < 0.05f; }, 5s))
            << "the parked vehicle never came to rest";
        EXPECT_GT(v->GetTransform().Up().y, 0.9f) << "parked upright";
        Transform& t = v->GetTransform();
        player->GetTransform().SetPosition(t.Position() - t.Right() * 3.0f + Vec3(0, 0.1f, 0));
        player->GetTransform().SetRotation(Math::LookRotation(t.Right()));
        player->Get<RigidBody>()->SetVelocity(Vec3(0));
        Frames(10);
        // Just after getting off something else, the button waits as long as the get-out button did.
        auto offered = std::chrono::duration<double>(PlayerInteractionsManager::waitingTimeForVehicleButtons + 2);
        if (!RunUntil([&] { return hub->GetInVehicleButton->ActiveInHierarchy(); }, offered)) {
            ADD_FAILURE() << "no get-in button";
            return nullptr;
        }
        Frames(1); // the new button is laid out in the next frame
        Screenshot("ride-offered");
        Tap("GetInButton");
        if (!RunUntil([&] { return hub->IsInVehicle() && v->Controller() && !hub->MovePlayerToVehicle; }, 10s)) {
            ADD_FAILURE() << "the hero never got on";
            return nullptr;
        }
        EXPECT_EQ(player->GetTransform().Parent(), &t);
        seatedAt = Time::Now();
        Seconds(2.5); // seated, and the bicycle's rider has sat down
        return v;
    }
    /// Every vehicle's panel offers its get-out button (key F) once the hero has sat for five seconds.
    void LeaveWhenOffered() {
        double wait = seatedAt + PlayerInteractionsManager::waitingTimeForVehicleButtons + 0.3 - Time::Now();
        if (wait > 0) Seconds(wait);
        EXPECT_TRUE(hub->IsPossibleGetOut());
        TapKey("F");
    }
    /// Drives `v` on full throttle for `ride.Throttle` seconds, slows it to town speed, turns it as `ride`
    /// steers, stops it and gets off once the get-out button shows.
    void DriveTurnStopAndLeave(Game::Vehicle::DrivableVehicle& v, const Ride& ride) {
        Transform& t = v.GetTransform();
        // Drive.
        Vec3 start = t.Position();
        float speed = 0;
        PressKey("W");
        for (double held = 0; held < ride.Throttle; held += 0.25) {
            Seconds(0.25);
            speed = std::max(speed, Forward(v));
        }
        ReleaseKey("W");
        // Down to town speed, then the turn.
        PressKey("S");
        RunUntil([&] { return Forward(v) < ride.MinSpeed * 0.6f; }, 3s);
        ReleaseKey("S");
        std::printf("%s: %.1f km/h after %.1f s\n", ride.Shot.c_str(), speed, ride.Throttle);
        EXPECT_GT(speed, ride.MinSpeed);
        // Turn toward the middle of the street on a light throttle.
        float heading = t.Euler().y, maxRoll = 0;
        const char* steer = ride.Steer > 0 ? "D" : "A";
        PressKey(steer);
        for (int i = 0; i < 4; ++i) {
            HoldKey("W", 0.125);
            Seconds(0.125);
            maxRoll = std::max(maxRoll, std::abs(Math::DeltaAngle(0, t.Euler().z)));
            if (i == 3) Screenshot(ride.Shot);
        }
        ReleaseKey(steer);
        float turned = ride.Steer * Math::DeltaAngle(heading, t.Euler().y);
        std::printf("%s: turned %.0f degrees, rolled up to %.0f, up %.2f\n", ride.Shot.c_str(), turned, maxRoll,
                    t.Up().y);
        EXPECT_GT(turned, ride.MinTurn) << "the vehicle turns the way it is steered";
        if (v.GetVehicleType() == Game::Vehicle::VehicleType::Motorbike) {
            EXPECT_GT(maxRoll, 5.0f) << "the motorcycle leans into the turn";
            EXPECT_LE(maxRoll, 36.0f) << "but never past its lean angle";
        } else {
            EXPECT_LT(maxRoll, 12.0f);
        }
        // Stop.
        PressKey("S");
        EXPECT_TRUE(RunUntil([&] { return std::abs(Forward(v)) < 2; }, 8s)) << "holding back stops it";
        ReleaseKey("S");
        EXPECT_TRUE(hub->IsInVehicle()) << "still riding after the stop";
        EXPECT_GT(Math::Distance(start, t.Position()), 5.0f);
        // Leave once the get-out button shows.
        LeaveWhenOffered();
        ASSERT_TRUE(RunUntil([&] { return OnFoot(); }, 4s)) << "the hero never got off";
        EXPECT_FALSE(v.Controller());
        EXPECT_FALSE(player->CurrentRagdoll()) << "a stopped vehicle is left on foot";
        EXPECT_LT(Math::Distance(player->GetTransform().Position(), t.Position()), 4.5f);
    }
    double seatedAt = 0;
};

class RideTable : public RideTest, public ::testing::WithParamInterface<Ride> {};

TEST_P(RideTable, EnterDriveTurnStopAndLeave) {
    const Ride& ride = GetParam();
    Ref<Game::Vehicle::DrivableVehicle> v = GetOn(ride.Model, ride.Parking);
    ASSERT_TRUE(v);
    EmptyStreets(); // the taxi's run ends at the crossing, where a passer-by hit would keep it from its speed
    DriveTurnStopAndLeave(*v, ride);
}

const auto RowName = [](const ::testing::TestParamInfo<Ride>& row) { return row.param.Shot.substr(5); };

// The taxi waits on the start street; the two-wheelers and the tank stand in the depot's open yard.
INSTANTIATE_TEST_SUITE_P(
    Vehicles, RideTable,
    ::testing::Values(Ride{Game::Vehicle::VehicleList::Taxi, "ParkedTaxi", 2.5, 30, 15, -1, "ride-taxi"},
                      Ride{Game::Vehicle::VehicleList::NightBike, "DepotMotorbike", 2.5, 40, 15, -1, "ride-motorbike"},
                      Ride{Game::Vehicle::VehicleList::Bike, "DepotBicycle", 3, 10, 15, 1, "ride-bicycle"},
                      Ride{Game::Vehicle::VehicleList::SteelSnake, "DepotTank", 3, 10, 10, -1, "ride-tank"},
                      Ride{Game::Vehicle::VehicleList::MotoCrosser, "HarbourMotorbike", 2.5, 40, 15, -1,
                           "ride-motocrosser"}),
    RowName);

// Every kind of vehicle left standing between two cars lets the hero out, beside it or over it, and throws
// nobody: neither him, nor the vehicle, nor the cars.
struct Hemmed {
    Game::Vehicle::VehicleList Model;
    std::string Parking;
    friend void PrintTo(const Hemmed& row, std::ostream* out) { *out << row.Parking; }
};

class HemmedTable : public RideTest, public ::testing::WithParamInterface<Hemmed> {};

TEST_P(HemmedTable, GettingOffBetweenTwoCarsThrowsNobody) {
    const Hemmed& row = GetParam();
    Ref<Game::Vehicle::DrivableVehicle> v = GetOn(row.Model, row.Parking);
    ASSERT_TRUE(v);
    EmptyStreets();
    std::vector<Ref<DrivableCar>> cars;
    for (DrivableCar* found : World::Current().FindAll<DrivableCar>())
        if (found != v.Get() && found->Owner().ActiveInHierarchy() && cars.size() < 2) cars.push_back(found);
    ASSERT_EQ(cars.size(), 2u) << "no two cars in play";
    Transform& t = v->GetTransform();
    auto halfWidth = [](const Game::Vehicle::DrivableVehicle& of) {
        if (Game::Vehicle::VehicleSource* source = of.GetVehicleSource())
            if (BoxCollider* box = source->SourceCollider()) return box->Size().x * 0.5f;
        return of.VehicleSpecificPrefab ? of.VehicleSpecificPrefab->MaxWidth * 0.5f : 1.0f;
    };
    for (int i = 0; i < 2; ++i) {
        float side = i == 0 ? -1.0f : 1.0f;
        Vec3 at = t.Position() + t.Right() * (side * (halfWidth(*v) + halfWidth(*cars[size_t(i)]) + 0.3f));
        cars[size_t(i)]->GetTransform().SetPose({at.x, t.Position().y + 0.1f, at.z}, t.Rotation());
        cars[size_t(i)]->MainRigidbody()->SetVelocity(Vec3(0));
    }
    Seconds(1);
    LeaveWhenOffered();
    ExpectNobodyThrownOutOf(*v, cars, "off-between-cars-" + row.Parking);
}

INSTANTIATE_TEST_SUITE_P(Vehicles, HemmedTable,
                         ::testing::Values(Hemmed{Game::Vehicle::VehicleList::SteelSnake, "DepotTank"},
                                           Hemmed{Game::Vehicle::VehicleList::Van, "SeafrontVan"},
                                           Hemmed{Game::Vehicle::VehicleList::Hauler, "DepotHauler"},
                                           Hemmed{Game::Vehicle::VehicleList::Bigfoot, "DepotYardMech"},
                                           Hemmed{Game::Vehicle::VehicleList::Helicopter, "HelipadHelicopter"}),
                         [](const ::testing::TestParamInfo<Hemmed>& row) { return row.param.Parking; });

/// The name of a vehicle template's model, as the feed and the quests know it.
Game::Vehicle::VehicleList ModelOf(const SceneObject& prefab) {
    auto* v = prefab.Get<Game::Vehicle::DrivableVehicle>();
    return v && v->VehicleSpecificPrefab ? v->VehicleSpecificPrefab->Name : Game::Vehicle::VehicleList::None;
}

/// The respawners that park a car in the city, by name.
std::vector<std::pair<std::string, const SceneObject*>> ParkedCars() {
    std::vector<std::pair<std::string, const SceneObject*>> cars;
    SceneObject* vehicles = World::Current().FindObject("Vehicles");
    if (!vehicles) return cars;
    Transform& all = vehicles->GetTransform();
    for (size_t i = 0; i < all.ChildCount(); ++i) {
        auto* respawner = all.Child(i).Owner().Get<Game::ObjectRespawner>();
        if (respawner && respawner->ObjectPrefab && respawner->ObjectPrefab->Get<DrivableCar>())
            cars.emplace_back(all.Child(i).Owner().Name(), respawner->ObjectPrefab.Get());
    }
    return cars;
}

// A player finds every model of the vehicle list: parked in the city, sold in the shop, or driven by the
// traffic and the police.
TEST_F(RideTest, EveryModelIsParkedInTheCitySoldOrDrivenByTheTraffic) {
    WorldPlaytest::StartInWorld({1280, 720}, 1);
    std::set<Game::Vehicle::VehicleList> found;
    SceneObject* vehicles = World::Current().FindObject("Vehicles");
    ASSERT_TRUE(vehicles);
    Transform& all = vehicles->GetTransform();
    for (size_t i = 0; i < all.ChildCount(); ++i)
        if (auto* respawner = all.Child(i).Owner().Get<Game::ObjectRespawner>(); respawner && respawner->ObjectPrefab)
            found.insert(ModelOf(*respawner->ObjectPrefab));
    for (const auto& [id, item] : Game::ItemsManager::Instance()->Items())
        if (auto* sold = dynamic_cast<Game::GameItemVehicle*>(item.Get()); sold && sold->VehiclePrefab)
            found.insert(ModelOf(*sold->VehiclePrefab));
    auto* traffic = World::Current().Find<Game::TrafficManager>();
    ASSERT_TRUE(traffic);
    std::vector<const Game::CarList*> lists{&traffic->m_CitizenSpawnVehicles.m_VehicleList};
    for (const Game::SpawnVehicleList& cops : traffic->m_CopsSpawnList.m_Details) lists.push_back(&cops.m_VehicleList);
    for (const Game::CarList* list : lists)
        for (const auto& v : list->m_Details)
            if (v) found.insert(ModelOf(v->Owner()));
    for (Game::Vehicle::VehicleList model : EnumValues<Game::Vehicle::VehicleList>()) {
        if (model == Game::Vehicle::VehicleList::None) continue;
        EXPECT_TRUE(found.count(model)) << "nowhere to find model " << EnumName(model);
    }
}

// The parked cars ridden in a few runs side by side, each run taking every so many of them.
class ParkedRideTest : public RideTest, public testing::WithParamInterface<int> {
public:
    static constexpr int Runs = 3;
};

// Every car parked in the city (saloons on the start street, vans on the seafront, trucks in the depot yard):
// walked up to, entered, driven, turned, stopped and left, one after another.
TEST_P(ParkedRideTest, EveryParkedCarIsEnteredDrivenTurnedStoppedAndLeft) {
    WorldPlaytest::StartInWorld({1280, 720}, 3.5);
    EmptyStreets(); // what is tried is each car's handling, not the luck of the road
    auto cars = ParkedCars();
    EXPECT_GT(cars.size(), 10u);
    for (size_t i = size_t(GetParam()); i < cars.size(); i += Runs) {
        const auto& [parking, prefab] = cars[i];
        SCOPED_TRACE(parking);
        Game::Vehicle::DrivableVehicle* parked = WalkUpTo(ModelOf(*prefab), parking);
        // Each car drives off as if every car before it had been ridden and put away: the one parked in front
        // of it on the start street was, and stood in its way otherwise.
        for (size_t earlier = 0; earlier < i; ++earlier)
            if (earlier % Runs != i % Runs)
                if (SceneObject* spot = World::Current().FindObject("Vehicles/" + cars[earlier].first))
                    if (auto* other = ParkedAt(ModelOf(*cars[earlier].second), spot->GetTransform().Position()))
                        Game::PoolManager::Instance().ReturnToPool(&other->Owner());
        Ref<Game::Vehicle::DrivableVehicle> v = Mount(parked);
        ASSERT_TRUE(v);
        // The camera follows from behind, clear of the body: a tall box behind the cab does not pull it in.
        Vec3 camera = v->GetTransform().InverseTransformPoint(Camera::Main()->GetTransform().Position());
        EXPECT_LT(camera.z, -2.5f) << "the camera sits inside the vehicle";
        DriveTurnStopAndLeave(*v, {ModelOf(*prefab), parking, 1.5, 10, 8, 1, "ride-" + parking});
        if (HasFatalFailure()) return;
        // Put away, so that where one ride ended stands in no later ride's way.
        Game::PoolManager::Instance().ReturnToPool(&v->Owner());
    }
}

INSTANTIATE_TEST_SUITE_P(Parked, ParkedRideTest, testing::Range(0, ParkedRideTest::Runs));

/// The car standing at a parked car's respawner in the city's kerbside lanes, if one is there.
Game::Vehicle::DrivableVehicle* KerbsideCarAt(Vec3 place) {
    SceneObject* holder = World::Current().FindObject("RootCity/ParkedCars");
    if (!holder) return nullptr;
    for (auto* car : holder->GetAllInChildren<Game::Vehicle::DrivableVehicle>())
        if (Math::Distance(Vec3(car->GetTransform().Position().x, 0, car->GetTransform().Position().z),
                           Vec3(place.x, 0, place.z)) < 1.5f)
            return car;
    return nullptr;
}

// A car parked at the kerb (the highest of them, where the avenue rises most) stands still and asleep while
// nothing touches it, is taken and driven off like any car, and once its street has gone out of play and come
// back, a car stands at its place again.
TEST_F(RideTest, AKerbsideCarStaysPutIsDrivenOffAndIsBackWhenItsStreetComesBack) {
    WorldPlaytest::StartInWorld({1280, 720}, 1);
    EmptyStreets(); // no passing car knocks it
    SceneObject* holder = World::Current().FindObject("RootCity/ParkedCars");
    ASSERT_TRUE(holder);
    Vec3 place{0};
    for (auto* respawner : holder->GetAllInChildren<Game::ObjectRespawner>())
        if (respawner->GetTransform().Position().y > place.y) place = respawner->GetTransform().Position();
    ASSERT_GT(place.y, 0.0f) << "no car is parked at a kerb";
    PutHeroAt(place + Vec3(8, 0, 0));
    ASSERT_TRUE(RunUntil([&] { return KerbsideCarAt(place) != nullptr; }, 10s)) << "no car at its place";
    Ref<Game::Vehicle::DrivableVehicle> car = KerbsideCarAt(place);
    Frames(180); // put down from above its place, it settles onto its wheels
    const Vec3 settled = car->GetTransform().Position();
    Frames(600);
    EXPECT_LT(Math::Distance(car->GetTransform().Position(), settled), 0.05f) << "it creeps down the slope";
    ASSERT_TRUE(car->MainRigidbody());
    EXPECT_TRUE(car->MainRigidbody()->IsSleeping()) << "a parked car that nothing touches sleeps";
    GetInto(*car);
    if (HasFatalFailure()) return;
    hub = PlayerInteractionsManager::Instance();
    seatedAt = Time::Now();
    PressKey("W");
    Frames(180);
    ReleaseKey("W");
    EXPECT_GT(Math::Distance(car->GetTransform().Position(), settled), 5.0f) << "it does not drive off";
    PressKey("S");
    RunUntil([&] { return std::abs(Forward(*car)) < 1; }, 6s);
    ReleaseKey("S");
    LeaveWhenOffered();
    ASSERT_TRUE(RunUntil([&] { return OnFoot(); }, 4s));
    // Far away, the taken car goes with its sectors; back again, the respawner puts a new one at the place.
    PutHeroAt(WorldPlaytest::OnGround({-250, 0, 120}));
    ASSERT_TRUE(RunUntil([&] { return !car || !car->Owner().ActiveInHierarchy(); }, 30s))
        << "the taken car stays in play far from the hero";
    PutHeroAt(place + Vec3(8, 0, 0));
    EXPECT_TRUE(RunUntil([&] { return KerbsideCarAt(place) != nullptr; }, 10s)) << "nothing is parked there again";
}

// A car parked at the kerb, asleep on its springs, run into from behind by a heavier taxi at town speed: it
// wakes and is shoved ahead, and the taxi drives on behind it rather than stopping dead as at a wall.
TEST_F(RideTest, AParkedCarRunIntoFromBehindIsShovedAhead) {
    WorldPlaytest::StartInWorld({1280, 720}, 1);
    EmptyStreets();
    SceneObject* holder = World::Current().FindObject("RootCity/ParkedCars");
    ASSERT_TRUE(holder);
    const Vec3 place = holder->GetAllInChildren<Game::ObjectRespawner>().front()->GetTransform().Position();
    PutHeroAt(place + Vec3(8, 0, 0));
    ASSERT_TRUE(RunUntil([&] { return KerbsideCarAt(place) != nullptr; }, 10s)) << "no car at its place";
    Ref<Game::Vehicle::DrivableVehicle> parked = KerbsideCarAt(place);
    Frames(180);
    ASSERT_TRUE(parked->MainRigidbody()->IsSleeping());
    const Transform& at = parked->GetTransform();
    const Vec3 settled = at.Position(), ahead = Math::Normalize(Vec3(at.Forward().x, 0, at.Forward().z));
    SceneObject* prefab = Engine::Templates::Get("vehicles/Taxi");
    ASSERT_TRUE(prefab);
    Ref<Game::Vehicle::DrivableVehicle> taxi = Game::PoolManager::Instance().GetFromPool(
        *prefab->Get<Game::Vehicle::DrivableVehicle>(), settled - ahead * 16.0f + Vec3(0, 0.6f, 0),
        Math::LookRotation(ahead));
    Seconds(1);
    taxi = Mount(taxi);
    ASSERT_TRUE(taxi);
    ASSERT_GT(taxi->MainRigidbody()->Mass(), parked->MainRigidbody()->Mass());
    PressKey("W");
    float met = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            met = Forward(*taxi);
            return Math::Distance(at.Position(), settled) > 0.05f;
        },
        6s))
        << "the taxi never reached the parked car";
    Seconds(1);
    const float moved = Math::Dot(at.Position() - settled, ahead), after = Forward(*taxi);
    ReleaseKey("W");
    Screenshot("vehicle-shove-parked");
    EXPECT_GT(met, 15.0f) << "met at town speed";
    EXPECT_GT(moved, 3.0f) << "shoved ahead in the second after the blow";
    EXPECT_GT(after, met * 0.5f) << "the taxi stopped dead against it";
}

// Every car the shop sells (the two-wheelers and the tank are driven where they park), as the garage hands it
// out: put down on the start square one after another and driven round it.
TEST_F(RideTest, EveryCarTheShopSellsIsEnteredDrivenTurnedStoppedAndLeft) {
    WorldPlaytest::StartInWorld({1280, 720}, 3.5);
    // What is tried is each car's handling, not the luck of the square: its officers took after the hero during
    // the rides, a police car came, and where it stood decided whether a later car had room to turn.
    EmptyStreets();
    std::vector<Game::GameItemVehicle*> sold;
    for (const auto& [id, item] : Game::ItemsManager::Instance()->Items())
        if (auto* car = dynamic_cast<Game::GameItemVehicle*>(item.Get());
            car && car->VehiclePrefab && car->VehiclePrefab->Get<DrivableCar>() &&
            !car->VehiclePrefab->Name().starts_with("Robot")) // the robot car changes form; robot_test drives it
            sold.push_back(car);
    EXPECT_GE(sold.size(), 5u);
    const Vec3 square(-12, 0.6f, 38); // heading west across the square
    for (Game::GameItemVehicle* item : sold) {
        SCOPED_TRACE(item->ShopVariables.Name);
        auto* prefab = item->VehiclePrefab->Get<Game::Vehicle::DrivableVehicle>();
        ASSERT_TRUE(prefab);
        Ref<Game::Vehicle::DrivableVehicle> v =
            Game::PoolManager::Instance().GetFromPool(*prefab, square, Math::LookRotation(Vec3(-1, 0, 0)));
        ASSERT_TRUE(v);
        Seconds(1);
        v = Mount(v);
        ASSERT_TRUE(v);
        std::string shot = "ride-shop-" + item->VehiclePrefab->Name();
        DriveTurnStopAndLeave(*v, {ModelOf(*item->VehiclePrefab), "", 2.5, 15, 8, 1, shot});
        if (HasFatalFailure()) return;
        Seconds(1);
        Game::PoolManager::Instance().ReturnToPool(&v->Owner());
    }
}

/// A straight stretch of kerb with open pavement behind it: its foot on the carriageway, the way along the street
/// and the way across it, onto the pavement.
struct Kerb {
    Vec3 Foot{0};
    Vec3 Along{0}, Across{0};
};

/// The straight kerb nearest `near` on level ground, part-way along a street, with no prop, building or
/// other street on the pavement where a car that climbs it at an angle comes up and turns back off it, and
/// none of the `parked` places on the way there.
std::optional<Kerb> FindStraightKerb(const Art::City::CityLayout& city, Vec3 near, const std::vector<Vec3>& parked) {
    const Art::City::RoadGraph& roads = city.Roads;
    const float pavement = city.Description.PavementWidth;
    std::optional<Kerb> best;
    float bestDistance = 1e9f;
    auto flat = [](Vec2 p) { return Vec3(p.x, 0, p.y); };
    for (const Art::City::RoadEdge& edge : roads.Edges) {
        if (edge.Bridge || roads.Length(edge) < 50) continue;
        Vec2 a = roads.Nodes[size_t(edge.A)], b = roads.Nodes[size_t(edge.B)];
        Vec2 along = Art::City::Unit2(b - a);
        for (float side : {-1.0f, 1.0f})
            for (float t = 0.25f; t <= 0.75f; t += 0.05f) {
                Vec2 across = Vec2(-along.y, along.x) * side;
                Vec2 foot = a + (b - a) * t + across * edge.HalfWidth;
                // The car runs 10 m up along the street to the kerb, climbs it over 4 m and turns back within 8.
                bool open = true;
                for (float s = -10; s <= 8 && open; s += 1)
                    for (float out = -4; out <= pavement && open; out += 0.5f) {
                        Vec2 p = foot + along * s + across * out;
                        open = city.HillHeight(p) == 0 && !city.BuildingAt(p, 0.3f) && city.OnLand(p) &&
                               (out < 0.5f || !roads.OnCarriageway(p));
                    }
                for (const Art::City::StreetProp& prop : city.Props) {
                    Vec2 at(prop.Position.x, prop.Position.z);
                    float s = glm::dot(at - foot, along), out = glm::dot(at - foot, across);
                    if (s > -4 && s < 14 && out > -1 && out < pavement + 4) open = false;
                }
                for (Vec3 car : parked) {
                    Vec2 at(car.x, car.z);
                    float s = glm::dot(at - foot, along), out = glm::dot(at - foot, across);
                    if (s > -16 && s < 14 && out > -8 && out < pavement + 3) open = false;
                }
                float distance = Math::Distance(flat(foot), Vec3(near.x, 0, near.z));
                if (open && distance < bestDistance)
                    best = Kerb{flat(foot), flat(along), flat(across)}, bestDistance = distance;
            }
    }
    return best;
}

class KerbTable : public RideTest, public ::testing::WithParamInterface<const char*> {};

// A car driven at a kerb at an angle, at town speed, climbs onto the pavement on its wheels, neither flipping
// nor stuck against the kerb's face, and drives back down onto the street: a saloon, a low sports car, a
// small car on small wheels and a heavy van.
TEST_P(KerbTable, ACarClimbsAKerbOntoThePavementAndDrivesOffItAgain) {
    const std::string model = GetParam();
    WorldPlaytest::StartInWorld({1280, 720}, 3.5);
    Art::City::CityDescription description;
    ASSERT_TRUE(Art::City::CityDescription::Load("city/Island", description));
    const Art::City::CityLayout city = Art::City::BuildLayout(description);
    std::vector<Vec3> parked;
    for (auto* v : World::Current().FindAll<Game::Vehicle::DrivableVehicle>())
        parked.push_back(v->GetTransform().Position());
    if (SceneObject* vehicles = World::Current().FindObject("Vehicles"))
        for (size_t i = 0; i < vehicles->GetTransform().ChildCount(); ++i)
            parked.push_back(vehicles->GetTransform().Child(i).Position());
    std::optional<Kerb> kerb = FindStraightKerb(city, player->GetTransform().Position(), parked);
    ASSERT_TRUE(kerb) << "the island has no straight, open kerb";
    // From the far lane, 25 degrees off the street's line, toward the kerb.
    constexpr float Approach = 25 * Math::Deg2Rad;
    Vec3 heading = kerb->Along * std::cos(Approach) + kerb->Across * std::sin(Approach);
    Vec3 start = kerb->Foot - kerb->Across * 4.5f - kerb->Along * (4.5f / std::tan(Approach));
    std::printf("kerb at (%.1f, %.1f), the car starts at (%.1f, %.1f)\n", kerb->Foot.x, kerb->Foot.z, start.x, start.z);
    player->GetTransform().SetPosition(start - kerb->Across * 3.0f + Vec3(0, 0.5f, 0));
    Seconds(1); // the district around wakes
    Ref<Game::Vehicle::DrivableVehicle> v = PutDownAndMount(model, start + Vec3(0, 0.6f, 0), heading);
    ASSERT_TRUE(v);
    Transform& t = v->GetTransform();
    const float street = t.Position().y;
    float lowest = 1;
    auto upright = [&] { lowest = std::min(lowest, t.Up().y); };
    // Up to town speed and at the kerb, holding it there: the throttle eases off above 14 km/h.
    auto cruise = [&](float kmh) {
        if (Forward(*v) < kmh)
            PressKey("W");
        else
            ReleaseKey("W");
    };
    bool up = RunUntil(
        [&] {
            cruise(14);
            upright();
            return t.Position().y > street + 0.12f &&
                   Math::Dot(t.Position() - kerb->Foot, kerb->Across) > 2.0f; // the rear wheels over it too
        },
        8s);
    float climbedAt = Forward(*v);
    Screenshot("vehicle-kerb-up-" + model);
    std::printf("on the pavement: %.2f m up, %.1f km/h, lowest up %.2f\n", t.Position().y - street, climbedAt, lowest);
    ASSERT_TRUE(up) << "the car never got onto the pavement: " << t.Position().y - street << " m up, "
                    << Math::Dot(t.Position() - kerb->Foot, kerb->Across) << " m past the kerb, " << Forward(*v)
                    << " km/h";
    EXPECT_GT(climbedAt, 5.0f) << "the kerb held the car back";
    // Off again: full lock back toward the street, down the kerb and onto the carriageway.
    const char* back = Math::Dot(t.Right(), kerb->Across) > 0 ? "A" : "D";
    PressKey(back);
    bool down = RunUntil(
        [&] {
            cruise(12);
            upright();
            Vec2 at(t.Position().x, t.Position().z);
            return std::abs(t.Position().y - street) < 0.05f && city.Roads.OnCarriageway(at, -1.0f) &&
                   Math::Dot(t.Position() - kerb->Foot, kerb->Across) < -1.5f;
        },
        10s);
    ReleaseKey(back);
    ReleaseKey("W");
    Screenshot("vehicle-kerb-off-" + model);
    std::printf("back on the street: %.2f m from its level, lowest up %.2f\n", t.Position().y - street, lowest);
    EXPECT_TRUE(down) << "the car never came back down onto the street";
    EXPECT_GT(lowest, 0.9f) << "the car tipped on the kerb";
    PressKey("S");
    EXPECT_TRUE(RunUntil([&] { return std::abs(Forward(*v)) < 2; }, 5s));
    ReleaseKey("S");
}

INSTANTIATE_TEST_SUITE_P(Vehicles, KerbTable, ::testing::Values("Taxi", "Roadster", "Compact", "Van"));

// A car that noses into a tree or a traffic light's pole at a crawl backs off it with a short reverse, as a driver
// expects; one that meets a tree at town speed stops against it instead of passing through.
struct PoleMeeting {
    Art::City::PropKind Kind;
    const char* Name;
    float Speed; ///< km/h the driver holds up to the pole
    float Aside; ///< metres the pole stands right of the car's middle line
    enum Way { Reverse, Stops } Then;
    friend void PrintTo(const PoleMeeting& row, std::ostream* out) {
        *out << row.Name << " at " << row.Speed << " km/h, " << row.Aside << " m aside, then " << int(row.Then);
    }
};

class PoleTable : public RideTest, public ::testing::WithParamInterface<PoleMeeting> {
protected:
    /// Half the taxi's footprint and then some, metres.
    static constexpr float HalfWide = 1.1f, HalfLong = 2.6f;
    /// The start of a run of `run` metres on level ground, clear of all but the pole, that ends with the car's nose
    /// at a `kind` of prop `aside` metres right of its middle line; searched for near `near` among the props of
    /// `city`, the hero moved to each to see it with the physics in play.
    std::optional<std::pair<Vec3, Vec3>> ClearRunUpTo(const Art::City::CityLayout& city, Art::City::PropKind kind,
                                                      Vec3 near, float run, float aside) {
        std::vector<Vec3> poles;
        for (const Art::City::StreetProp& prop : city.Props)
            if (prop.Kind == kind) poles.push_back(prop.Position);
        std::sort(poles.begin(), poles.end(),
                  [&](Vec3 a, Vec3 b) { return Math::Distance(a, near) < Math::Distance(b, near); });
        const LayerMask solids = Layers::Mask({"SimpleStaticObject", "SmallDynamic", "ComplexStaticObject", "Vehicle"});
        for (size_t tried = 0; tried < std::min<size_t>(poles.size(), 12); ++tried) {
            const Vec3 pole = poles[tried];
            PutHeroAt(pole + Vec3(0, 0, 3));
            Seconds(0.5);
            const Vec3 base = OnGround(pole);
            for (int k = 0; k < 16; ++k) {
                const float angle = float(k) * 22.5f * Math::Deg2Rad;
                const Vec3 heading(std::sin(angle), 0, std::cos(angle)), right(heading.z, 0, -heading.x);
                const Vec3 line = base - right * aside; // the car's middle line
                bool clear = true;
                for (float back = HalfLong + 0.3f; back <= run + HalfLong && clear; back += 1.0f) {
                    const Vec3 centre = line - heading * back;
                    for (float s : {-1.0f, 0.0f, 1.0f}) {
                        const Vec3 spot = centre + right * (s * HalfWide) + heading * (s * 0.5f * HalfLong);
                        clear = clear && std::abs(OnGround(spot).y - base.y) < 0.04f;
                    }
                    std::array<Ref<Collider>, 4> found;
                    clear = clear && Physics::OverlapBox(centre + Vec3(0, 1.0f, 0), {HalfWide, 0.7f, HalfLong},
                                                         Math::LookRotation(heading), found, solids,
                                                         TriggerInteraction::Ignore) == 0;
                }
                if (clear) return std::pair{line - heading * (run + HalfLong), heading};
            }
        }
        return std::nullopt;
    }
};

TEST_P(PoleTable, ACarAtAPoleGetsFreeOrStops) {
    const PoleMeeting row = GetParam();
    WorldPlaytest::StartInWorld({1280, 720}, 3.5);
    EmptyStreets();
    Art::City::CityDescription description;
    ASSERT_TRUE(Art::City::CityDescription::Load("city/Island", description));
    const Art::City::CityLayout city = Art::City::BuildLayout(description);
    const float run = row.Speed > 20 ? 25.0f : 6.0f;
    const auto start = ClearRunUpTo(city, row.Kind, player->GetTransform().Position(), run, row.Aside);
    ASSERT_TRUE(start) << "no " << row.Name << " with a clear run up to it";
    const auto [from, heading] = *start;
    Ref<Game::Vehicle::DrivableVehicle> v = PutDownAndMount("Taxi", from + Vec3(0, 0.4f, 0), heading);
    ASSERT_TRUE(v);
    Transform& t = v->GetTransform();
    const Vec3 pole = from + heading * (run + HalfLong) + Vec3(heading.z, 0, -heading.x) * row.Aside;
    auto cruise = [&](float kmh) {
        if (Forward(*v) < kmh)
            PressKey("W");
        else
            ReleaseKey("W");
    };
    // Up to the pole at the held speed, until it stops the car.
    float fastest = 0;
    const bool met = RunUntil(
        [&] {
            cruise(row.Speed);
            fastest = std::max(fastest, Forward(*v));
            return fastest > row.Speed * 0.7f && Forward(*v) < row.Speed * 0.3f;
        },
        10s);
    ReleaseKey("W");
    const Vec3 stopped = t.Position();
    const float along = Math::Dot(stopped - pole, heading);
    std::printf("%s: met %.1f m before the pole at %.1f km/h\n", row.Name, -along, Forward(*v));
    Screenshot(std::string("pole-met-") + row.Name);
    if (row.Then == PoleMeeting::Stops) {
        ASSERT_TRUE(met) << "the " << row.Name << " never stopped the car";
        EXPECT_TRUE(RunUntil([&] { return std::abs(Forward(*v)) < 2; }, 2s)) << "the car did not stop at it";
        EXPECT_LT(Math::Dot(t.Position() - pole, heading), -1.5f) << "the car went through the " << row.Name;
        return;
    }
    ASSERT_TRUE(met) << "the car never met the " << row.Name;
    // Then the driver reverses off it.
    PressKey("S");
    const double at = Time::Now();
    const bool free = RunUntil([&] { return Math::Distance(t.Position(), stopped) > 1.5f; }, 2s);
    ReleaseKey("S");
    std::printf("%s: free after %.1f s, %.1f m from where it stopped\n", row.Name, Time::Now() - at,
                Math::Distance(t.Position(), stopped));
    Screenshot(std::string("pole-reversed-off-") + row.Name);
    EXPECT_TRUE(free) << "the " << row.Name << " held the car";
}

INSTANTIATE_TEST_SUITE_P(
    Vehicles, PoleTable,
    ::testing::Values(PoleMeeting{Art::City::PropKind::TrafficLight, "TrafficLight", 8, 0.6f, PoleMeeting::Reverse},
                      PoleMeeting{Art::City::PropKind::Tree, "Tree", 8, -0.6f, PoleMeeting::Reverse},
                      PoleMeeting{Art::City::PropKind::Tree, "Tree", 40, 0, PoleMeeting::Stops}),
    [](const auto& row) {
        const PoleMeeting& m = row.param;
        return std::string(m.Then == PoleMeeting::Stops ? "StopsAt" : "ReversedOff") + m.Name + "At" +
               std::to_string(int(m.Speed));
    });

// Driven into the sea or a canal, a car's or a tank's engine dies and the screen's edges pulse red, and a
// motorbike's throttle does nothing; whoever sits on or in it drowns. Hauled back onto the land, the engine
// runs again and the warning goes.
struct Plunge {
    Ride Vehicle;
    Vec3 Water; ///< where it goes under
    std::string Shot;
    friend void PrintTo(const Plunge& plunge, std::ostream* out) { *out << plunge.Shot; }
};

class PlungeTable : public RideTest, public ::testing::WithParamInterface<Plunge> {};

TEST_P(PlungeTable, UnderWaterTheEngineDiesUntilItIsOutAgain) {
    const Ride& ride = GetParam().Vehicle;
    Ref<Game::Vehicle::DrivableVehicle> v = GetOn(ride.Model, ride.Parking);
    ASSERT_TRUE(v);
    Game::Vehicle::VehicleController* controller = v->Controller();
    ASSERT_TRUE(controller);
    auto* bike = dynamic_cast<Game::Vehicle::MotorcycleController*>(controller);
    auto* danger = Game::UI::DangerIndicator::Instance();
    ASSERT_TRUE(danger);
    Vec3 land = v->GetTransform().Position();
    auto moveTo = [&](Vec3 at) {
        v->MainRigidbody()->SetVelocity(Vec3(0));
        v->MainRigidbody()->SetPosition(at);
    };
    auto dead = [&] { return bike ? bike->MotorInput == 0 : !controller->EngineEnabled(); };
    if (bike) PressKey("W");
    moveTo(GetParam().Water);
    ASSERT_TRUE(RunUntil([&] { return v->DeepInWater && dead(); }, 2s));
    EXPECT_EQ(danger->IsActive(), !bike);
    if (!bike) {
        EXPECT_TRUE(ScreenShows("SINKING! GET OUT")) << "the warning tells the driver to leave";
    }
    Screenshot(GetParam().Shot);
    if (ride.Model == Game::Vehicle::VehicleList::SteelSnake) {
        Frames(30); // sinking a tank is an achievement, whose panel holds the game until confirmed
        Tap("AchievementConfirm");
    }
    // The hero in the seat drowns with it, a tenth of his health a second.
    const float health = player->Health.Current;
    Seconds(1);
    EXPECT_NEAR(health - player->Health.Current, player->Health.Max / 10, 1.5f) << "the seated hero drowns";
    moveTo(land + Vec3(0, 0.5f, 0));
    ASSERT_TRUE(RunUntil([&] { return !v->DeepInWater && !dead(); }, 2s));
    EXPECT_FALSE(danger->IsActive());
    if (bike) ReleaseKey("W");
}

// The sea south of the harbour and the canal's bed, both under a surface at -1.2.
constexpr Vec3 Sea{40, -3.5f, -360}, Canal{-136, -3.5f, 60};

INSTANTIATE_TEST_SUITE_P(
    Vehicles, PlungeTable,
    ::testing::Values(
        Plunge{Ride{Game::Vehicle::VehicleList::NightBike, "DepotMotorbike", 0, 0, 0, 0, ""}, Sea, "sea-Motorbike"},
        Plunge{Ride{Game::Vehicle::VehicleList::SteelSnake, "DepotTank", 0, 0, 0, 0, ""}, Sea, "sea-Tank"},
        Plunge{Ride{Game::Vehicle::VehicleList::Taxi, "ParkedTaxi", 0, 0, 0, 0, ""}, Sea, "sea-Taxi"},
        Plunge{Ride{Game::Vehicle::VehicleList::Taxi, "ParkedTaxi", 0, 0, 0, 0, ""}, Canal, "canal-Taxi"}),
    [](const ::testing::TestParamInfo<Plunge>& row) {
        std::string name = row.param.Shot;
        name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
        return name;
    });

/// The feed said, on getting in, a line led by the glyph of that kind of vehicle, which is not the car's.
void ExpectFeedLeadsWithGlyphOf(Game::Vehicle::VehicleType type) {
    auto* hub = PlayerInteractionsManager::Instance();
    auto* feed = Game::InGameLogManager::Instance();
    ASSERT_TRUE(hub && feed);
    const Engine::IconCode glyph = hub->GetInIcon(type);
    ASSERT_TRUE(glyph);
    EXPECT_NE(glyph, hub->GetInSprites.Car) << "the kind has a glyph of its own";
    const std::string lead = Engine::IconTag(glyph) + " ";
    const std::vector<std::string> said = feed->Lines();
    EXPECT_TRUE(std::ranges::any_of(said, [&](const std::string& line) { return line.find(lead) != line.npos; }))
        << (said.empty() ? std::string("nothing said") : said.back());
}

TEST_F(RideTest, TheTankPivotsFiresAShellAndLetsGoOfItsListenerWhenLeft) {
    Ref<Game::Vehicle::DrivableVehicle> v = GetOn(Game::Vehicle::VehicleList::SteelSnake, "DepotTank");
    ASSERT_TRUE(v);
    // The line shown on getting in names the model in words, as the shop does.
    auto* feed = Game::InGameLogManager::Instance();
    ASSERT_TRUE(feed);
    const std::vector<std::string> said = feed->Lines();
    EXPECT_TRUE(std::ranges::any_of(said, [](const std::string& line) {
        return line.find("Steel Snake") != line.npos;
    })) << (said.empty() ? std::string("nothing said") : said.back());
    ExpectFeedLeadsWithGlyphOf(Game::Vehicle::VehicleType::Tank);
    auto* tank = dynamic_cast<Game::Vehicle::DrivableTank*>(v.Get());
    ASSERT_TRUE(tank && tank->GunControll() && tank->GunControll()->Launcher());
    Ref<Game::Vehicle::TankController> controller = dynamic_cast<Game::Vehicle::TankController*>(v->Controller());
    ASSERT_TRUE(controller);
    // On the spot: the tracks turn against each other.
    Transform& t = v->GetTransform();
    Vec3 start = t.Position();
    float heading = t.Euler().y;
    PressKey("D");
    Seconds(1);
    float left = controller->LeftWheels().front()->Rpm(), right = controller->RightWheels().front()->Rpm();
    Seconds(1);
    ReleaseKey("D");
    float turned = Math::DeltaAngle(heading, t.Euler().y);
    std::printf("pivot: turned %.0f degrees, moved %.2f m, tracks %.0f and %.0f rpm\n", turned,
                Math::Distance(start, t.Position()), left, right);
    EXPECT_GT(turned, 20.0f);
    EXPECT_LT(Math::Distance(start, t.Position()), 1.5f) << "a pivot, not a drive";
    EXPECT_GT(left, 0.0f);
    EXPECT_LT(right, 0.0f) << "the right track runs backward";
    // Fire: a shell leaves the muzzle, the turret kicks back and the reload indicator runs down as it reloads.
    Seconds(1);
    Game::RangeWeaponProjectile* launcher = tank->GunControll()->Launcher();
    Engine::Ui::Image* indicator = Game::UI::TankControlPanel::Instance().ReloadIndicator.Get();
    ASSERT_TRUE(indicator);
    EXPECT_GE(launcher->GetRechargeStatus(), 1.0f) << "loaded";
    size_t shells = World::Current().FindAll<Game::Projectile>().size();
    Game().Events().Push(Engine::PlatformEvent::Button(Engine::MouseButton::Left, true));
    ASSERT_TRUE(RunUntil([&] { return launcher->GetRechargeStatus() < 0.5f; }, 1s))
        << "no shot: " << launcher->AmmoInCartridgeCount() << " loaded, recharging " << launcher->IsRecharging
        << ", cooldown " << launcher->IsOnCooldown() << ", fire held " << Game::UI::Controls::GetButton("Fire")
        << ", engine " << controller->EngineEnabled() << ", active " << launcher->IsActiveAndEnabled();
    Game().Events().Push(Engine::PlatformEvent::Button(Engine::MouseButton::Left, false));
    Frames(6);
    EXPECT_GT(World::Current().FindAll<Game::Projectile>().size(), shells) << "no shell in flight";
    EXPECT_GT(indicator->FillAmount, 0.5f);
    Screenshot("tank-firing");
    EXPECT_TRUE(RunUntil([&] { return launcher->GetRechargeStatus() >= 1; }, 3.5s)) << "the reload never finished";
    Frames(2);
    EXPECT_LT(indicator->FillAmount, 0.05f);
    // A loaded gun fires on a click as a mouse makes it: let go within the frame it came in, or 0.1 s later.
    for (int heldFrames : {0, 6}) {
        SCOPED_TRACE(heldFrames);
        ASSERT_TRUE(RunUntil([&] { return launcher->GetRechargeStatus() >= 1 && !launcher->IsOnCooldown(); }, 3.5s));
        const double from = Time::Now();
        Click(Engine::MouseButton::Left, heldFrames);
        EXPECT_GT(launcher->lastAttackTime, from) << "the click fired nothing";
    }
    // Leave: the engine no longer follows the volume, and its exhaust went back.
    LeaveWhenOffered();
    ASSERT_TRUE(RunUntil([&] { return OnFoot(); }, 4s))
        << "in " << hub->IsInVehicle() << ", active " << player->IsActiveAndEnabled() << ", parent "
        << bool(player->GetTransform().Parent()) << ", getting in or out "
        << player->AnimController()->IsGettingInOrOut();
    EXPECT_FALSE(tank->GunControll()) << "the turret gun went back to its pool";
    EXPECT_FALSE(controller->HasEffects());
    float volume = controller->CurrentVolume();
    Game::SoundManager::instance().SetSoundValue(volume * 0.5f);
    EXPECT_EQ(controller->CurrentVolume(), volume) << "the volume listener outlived the ride";
    Game::SoundManager::instance().SetSoundValue(volume);
}

// A rider of the city shot on his motorbike falls off it as a ragdoll, away from the shooter, and the empty
// bike is free to fall over; shooting him is an attack on him.
TEST_F(RideTest, ACityRiderShotOnHisMotorbikeFallsOffIt) {
    WorldPlaytest::StartInWorld({1280, 720}, 3.5);
    EmptyStreets();
    SceneObject* bikePrefab = Engine::Templates::Get("vehicles/NightBike");
    SceneObject* riderPrefab = Engine::Templates::Get("traffic/drivers/Civilian1");
    ASSERT_TRUE(bikePrefab && riderPrefab);
    Game::PoolManager& pools = Game::PoolManager::Instance();
    const Vec3 square(-12, 0.6f, 38);
    Ref<Game::Vehicle::DrivableMotorcycle> bike =
        pools.GetFromPool(*bikePrefab->Get<Game::Vehicle::DrivableMotorcycle>(), square, Math::Identity);
    ASSERT_TRUE(bike);
    SceneObject& riderObject = pools.GetFromPool(*riderPrefab, square, Math::Identity);
    riderObject.GetTransform().SetParent(&bike->GetTransform());
    Ref<Game::DummyDriver> rider = riderObject.Get<Game::DummyDriver>();
    ASSERT_TRUE(rider);
    rider->InitDriver(*bike);
    bike->ConstraintsSetup(true); // upright under its rider, as the traffic would keep it
    Seconds(0.5);
    ASSERT_TRUE(rider->HaveDriver() && rider->DriverStatus);
    auto& factions = Game::FactionsManager::Instance();
    const float police = factions.GetPlayerRelationsValue(Game::Faction::Police);

    Vec3 from = rider->DriverStatus->GetTransform().Position();
    rider->DriverStatus->OnHit(Game::DamageType::Bullet, player.Get(), 10, from, Vec3(0), 0);
    EXPECT_FALSE(rider && rider->HaveDriver()) << "he no longer sits on the bike";
    EXPECT_FALSE(bike->DummyDriver) << "the bike forgets him";
    EXPECT_EQ(bike->MainRigidbody()->Locks(), Engine::RotationLocks{}) << "the empty bike may fall over";
    EXPECT_FLOAT_EQ(factions.GetPlayerRelationsValue(Game::Faction::Police), police - 1);
}

TEST_F(RideTest, AParkedBicycleStandsWithoutARidersPoseUntilSomeoneGetsOn) {
    // Its animator poses a rider: running on a parked bicycle, it played the mount with nobody on it.
    WorldPlaytest::StartInWorld({1280, 720}, 3.5);
    Ref<Game::Vehicle::DrivableVehicle> v = WalkUpTo(Game::Vehicle::VehicleList::Bike, "DepotBicycle");
    ASSERT_TRUE(v);
    Seconds(1.5);
    auto* poser = v->Get<Engine::Animator>();
    ASSERT_TRUE(poser);
    EXPECT_FALSE(poser->IsActiveAndEnabled()) << "parked";
    ASSERT_TRUE(Mount(v));
    EXPECT_TRUE(poser->IsActiveAndEnabled()) << "ridden";
}

TEST_F(RideTest, ATiredCyclistStopsPedallingAndAJumpCostsStamina) {
    Ref<Game::Vehicle::DrivableVehicle> v = GetOn(Game::Vehicle::VehicleList::Bike, "DepotBicycle");
    ASSERT_TRUE(v);
    auto* bike = dynamic_cast<Game::Vehicle::BikeController*>(v->Controller());
    ASSERT_TRUE(bike);
    EXPECT_FALSE(bike->crashed) << "seated and ready to pedal";
    // The rider holds the bar by its grips.
    auto* grips = v->Get<Game::Vehicle::BikeGrips>();
    auto* rider = v->Get<Engine::Animator>();
    ASSERT_TRUE(grips && rider && grips->LeftGrip && grips->RightGrip);
    auto holds = [&](const char* when) {
        for (auto [hand, grip] : {std::pair{Engine::BoneRole::LeftHand, grips->LeftGrip.Get()},
                                  std::pair{Engine::BoneRole::RightHand, grips->RightGrip.Get()}}) {
            ASSERT_TRUE(rider->Bone(hand));
            EXPECT_LT(Math::Distance(rider->Bone(hand)->Position(), grip->Position()), 0.03f)
                << "a hand off its grip, " << when;
        }
    };
    holds("seated");
    Screenshot("ride-bicycle-hands");
    Game::CharacterStat& stamina = player->stats.stamina;
    stamina.Set(60);
    PressKey("W");
    Seconds(1);
    EXPECT_LT(stamina.Current, 60) << "pedalling spends stamina";
    Screenshot("ride-bicycle-pedalling");
    stamina.Set(8);
    Frames(2);
    EXPECT_EQ(bike->MotorInput, 0) << "no pedalling at 10 stamina or less";
    ReleaseKey("W");
    stamina.Set(50);
    Seconds(1);
    float before = stamina.Current, y = v->GetTransform().Position().y;
    TapKey("Space");
    Frames(1);
    EXPECT_NEAR(stamina.Current, before - 3, 0.3f) << "a jump costs three";
    float top = y;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        top = std::max(top, v->GetTransform().Position().y);
    }
    EXPECT_GT(top - y, 0.1f) << "and lifts the bicycle";
}

} // namespace

namespace {

using Game::Vehicle::DrivableHelicopter;
using Game::Vehicle::DrivableMech;
using Game::Vehicle::HelicopterController;
using Game::Vehicle::VehicleType;

/// The flying and the walking vehicle: each is found where the city parks it, entered from its door,
/// flown or walked, turned, brought to a stop and left.
class FlyingAndWalkingPlaytest : public WorldPlaytest {
protected:
    template <class T>
    T* Find() const {
        auto all = World::Current().FindAll<T>();
        return all.empty() ? nullptr : all.front();
    }
    float Heading() const { return vehicle->GetTransform().Euler().y; }
    float Height() const { return vehicle->GetTransform().Position().y; }
    bool Seated() const { return hub->IsInVehicle() && vehicle->Controller() && !hub->MovePlayerToVehicle; }
    bool OnFoot() const {
        return !hub->IsInVehicle() && player->IsActiveAndEnabled() && !player->GetTransform().Parent() &&
               !player->AnimController()->IsGettingInOrOut();
    }
    void Mouse(Engine::MouseButton button, bool down) { Game().Events().Push(PlatformEvent::Button(button, down)); }
    /// Walks the hero over from wherever the city put him to three metres out from the driver's door.
    void GetIn() {
        Vec3 door = vehicle->VehiclePoints.EnterPoint(0)->Position();
        Vec3 out = door - vehicle->GetTransform().Right() * 3.0f;
        player->GetTransform().SetPosition(out + Vec3(0, 0.3f, 0));
        player->GetTransform().SetRotation(Math::LookRotation(vehicle->GetTransform().Right()));
        player->Get<RigidBody>()->SetVelocity(Vec3(0));
        ASSERT_TRUE(RunUntil([&] { return hub->GetInVehicleButton->ActiveInHierarchy(); }, 3s))
            << "no get-in button beside the " << name;
        Screenshot(std::string(name) + "-offered");
        Tap("GetInButton");
        ASSERT_TRUE(RunUntil([&] { return Seated(); }, 12s)) << "the hero never sat in the " << name;
    }

    void FlyTheHelicopter() {
        auto* heli = dynamic_cast<DrivableHelicopter*>(vehicle.Get());
        ASSERT_TRUE(heli);
        auto* controller = dynamic_cast<HelicopterController*>(heli->Controller());
        ASSERT_TRUE(controller);
        float ground = Height();
        const Vec3 pad = vehicle->GetTransform().Position();
        double entered = Time::Now();
        PressKey("Space");
        ASSERT_TRUE(RunUntil([&] { return Height() > ground + 1; }, 25s)) << "the helicopter never lifted";
        double lifted = Time::Now() - entered;
        std::printf("a cold helicopter lifts %.1f s after the hero sat down\n", lifted);
        EXPECT_GT(lifted, 15.0) << "the cabin closes for 5 s and the rotors need 10 s to carry it";
        EXPECT_LT(lifted, 18.0);
        EXPECT_FALSE(heli->Guns()->Minigun()->lastAttackTime > entered) << "no shots were asked for yet";
        ASSERT_TRUE(RunUntil([&] { return Height() > ground + 35; }, 15s));
        ReleaseKey("Space");
        Seconds(1);
        Screenshot("helicopter-flying");

        // Both guns fire in the air; rockets leave from the two pods in turn.
        auto* guns = heli->Guns();
        ASSERT_TRUE(guns);
        double shotsFrom = Time::Now();
        Mouse(MouseButton::Left, true);
        Seconds(1.5);
        Screenshot("helicopter-firing");
        Mouse(MouseButton::Left, false);
        EXPECT_GT(guns->Minigun()->lastAttackTime, shotsFrom) << "the minigun fired";
        int pod = guns->CurrentLauncherPoint();
        Mouse(MouseButton::Right, true);
        EXPECT_TRUE(RunUntil([&] { return guns->Launcher()->lastAttackTime > shotsFrom; }, 1s)) << "no rocket left";
        Mouse(MouseButton::Right, false);
        EXPECT_NE(guns->CurrentLauncherPoint(), pod) << "the next rocket leaves from the other pod";
        // Aimed up and across the cabin, the rocket from the left pod flies on past the helicopter: it went off on
        // the hull as it left, and its blast could all but kill the pilot.
        Ref<Game::BallisticProjectile> rocket;
        for (auto* flying : World::Current().FindAll<Game::BallisticProjectile>())
            if (flying->Owner().ActiveInHierarchy()) rocket = flying;
        ASSERT_TRUE(rocket) << "the rocket is gone at once";
        Seconds(0.2);
        ASSERT_TRUE(rocket && rocket->Owner().ActiveInHierarchy()) << "the rocket went off as it left";
        EXPECT_GT(Math::Distance(rocket->GetTransform().Position(), vehicle->GetTransform().Position()), 8.0f);
        // Reloaded, a click quicker than a frame fires a rocket. (The minigun has to spin up: it wants a hold.)
        ASSERT_TRUE(RunUntil(
            [&] { return guns->Launcher()->GetRechargeStatus() >= 1 && !guns->Launcher()->IsOnCooldown(); }, 5s))
            << "never reloaded";
        shotsFrom = Time::Now();
        Click(MouseButton::Right);
        EXPECT_GT(guns->Launcher()->lastAttackTime, shotsFrom) << "a click fired no rocket";

        // Turning the camera turns the helicopter after it.
        float heading = Heading();
        Drag("LookPad", {200, 0}, 1.0);
        Seconds(3);
        float turned = std::abs(Math::DeltaAngle(heading, Heading()));
        std::printf("turned %.0f degrees after the camera\n", turned);
        EXPECT_GT(turned, 20.0f) << "the nose follows where the camera looks";

        // Forward on the stick: the nose dips, never past 30 degrees, and the helicopter travels.
        Vec3 from = vehicle->GetTransform().Position();
        float steepest = 0;
        PressKey("W");
        for (int i = 0; i < 180; ++i) {
            Frames(1);
            steepest = std::max(steepest, std::abs(controller->XTiltAngle()));
        }
        ReleaseKey("W");
        float travelled = Math::Distance(from, vehicle->GetTransform().Position());
        std::printf("3 s forward: %.0f m, steepest tilt %.1f degrees\n", travelled, steepest);
        EXPECT_GT(travelled, 15.0f);
        EXPECT_LE(steepest, 30.01f);
        EXPECT_GT(steepest, 25.0f);
        Screenshot("helicopter-forward");
        HoldKey("S", 3); // and back to a stop

        // Down onto the pad it rose from (wherever the flight ended, the yard has walls and crates to perch on)
        // and step out: the rotors run down but the body stays level. It is brought over the pad once it hovers
        // level: still leaning back from the stop, it slid 10 m on the way down, onto the pad's edge.
        ASSERT_TRUE(RunUntil(
            [&] {
                return vehicle->GetTransform().Up().y > 0.999f &&
                       Math::Length(vehicle->MainRigidbody()->Velocity()) < 0.5f;
            },
            10s))
            << "the helicopter never hovered level";
        Vec3 over = pad;
        over.y = vehicle->GetTransform().Position().y;
        vehicle->GetTransform().SetPosition(over);
        vehicle->MainRigidbody()->SetVelocity(Vec3(0));
        PressKey("Left Ctrl");
        bool landed = RunUntil([&] { return controller->IsGrounded(); }, 30s);
        if (!landed) Screenshot("helicopter-not-landed");
        ASSERT_TRUE(landed) << "the helicopter never landed, at " << Height() << " m";
        ReleaseKey("Left Ctrl");
        Seconds(1);
        EXPECT_GT(vehicle->GetTransform().Up().y, 0.95f);
        const Vec3 down = vehicle->GetTransform().Position();
        EXPECT_LT(Math::Distance(Vec3(down.x, 0, down.z), Vec3(pad.x, 0, pad.z)), 2.0f)
            << "it came down beside the pad";
    }

    /// Waits out the stand-up clip, holds forward for 3 s and gives the metres walked along the model's front,
    /// which faces away from the object's forward axis.
    float StandUpAndWalk() {
        Seconds(2);
        Vec3 from = vehicle->GetTransform().Position();
        HoldKey("W", 3);
        Seconds(0.5);
        Vec3 walked = vehicle->GetTransform().Position() - from;
        float ahead = -Math::Dot(walked, vehicle->GetTransform().Forward());
        std::printf("3 s of walking: %.1f m, %.1f of them along the model's front\n", Math::Length(walked), ahead);
        return ahead;
    }

    void WalkTheMech() {
        auto* mech = dynamic_cast<DrivableMech*>(vehicle.Get());
        ASSERT_TRUE(mech);
        EXPECT_FALSE(player->rootModel->ActiveSelf()) << "the pilot climbs in out of sight";
        EXPECT_NEAR(Math::DeltaAngle(0, Heading()), 0, 1) << "the mech stands up facing the way it was parked";
        EXPECT_GT(StandUpAndWalk(), 3.0f) << "the mech walks where it faces";
        Screenshot("mech-walking");

        // Holding the right turn button makes one quarter turn, however long it is held.
        // The turns are measured from rest.
        ASSERT_TRUE(RunUntil([&] { return std::abs(mech->MainRigidbody()->AngularVelocity().y) < 0.01f; }, 3s));
        Seconds(0.5);
        float heading = Heading();
        Hold("RotateRight", 2.5);
        Seconds(0.3);
        float quarter = Math::DeltaAngle(heading, Heading());
        std::printf("held the turn button: %.1f degrees\n", quarter);
        EXPECT_NEAR(quarter, 90, 6);
        // The keys turn it as the buttons do, struck quicker than a frame or held: E to the right, Q to the left.
        const std::pair<const char*, float> keys[] = {{"E", 90}, {"Q", -90}};
        for (auto [key, turn] : keys) {
            for (int heldFrames : {0, 6}) {
                SCOPED_TRACE(std::string(key) + " held " + std::to_string(heldFrames) + " frames");
                heading = Heading();
                PressKey(key);
                Frames(heldFrames);
                ReleaseKey(key);
                Seconds(2.8);
                float turned = Math::DeltaAngle(heading, Heading());
                std::printf("%s held %d frames: %.1f degrees\n", key, heldFrames, turned);
                EXPECT_NEAR(turned, turn, 6);
            }
        }
        // Pulling the stick right back makes one half turn.
        heading = Heading();
        HoldKey("S", 2.4);
        Seconds(0.4);
        float half = std::abs(Math::DeltaAngle(heading, Heading()));
        std::printf("stick pulled back: %.1f degrees\n", half);
        EXPECT_NEAR(half, 180, 8);

        // Standing still with the camera behind the model, the lasers fire. The turns leave the view where the
        // hero had it; the mouse brings it round behind the model, which faces against its forward axis.
        Engine::Transform& view = Game::Character::CameraManager::Instance()->ViewCamera->GetTransform();
        auto offBehind = [&] {
            const Vec3 look = view.Forward(), front = -mech->GetTransform().Forward();
            return Math::DeltaAngle(std::atan2(look.x, look.z) * Math::Rad2Deg,
                                    std::atan2(front.x, front.z) * Math::Rad2Deg);
        };
        RunUntil(
            [&] {
                Engine::InputRegistry::Current().SetAxis("Horizontal_R",
                                                         std::clamp(offBehind() * 0.002f, -0.05f, 0.05f));
                return std::abs(offBehind()) < 3;
            },
            3s);
        Engine::InputRegistry::Current().SetAxis("Horizontal_R", 0);
        auto* guns = mech->GunController();
        ASSERT_TRUE(guns);
        double shotsFrom = Time::Now();
        Mouse(MouseButton::Left, true);
        Seconds(1);
        Screenshot("mech-firing");
        Mouse(MouseButton::Left, false);
        std::printf("lasers %s\n", guns->Laser(0)->lastAttackTime > shotsFrom ? "fired" : "held");
        EXPECT_GT(guns->Laser(0)->lastAttackTime, shotsFrom) << "a laser fired inside its cone";
        // A click quicker than a frame fires the lasers, and one fires a rocket.
        Seconds(0.5);
        shotsFrom = Time::Now();
        Click(MouseButton::Left);
        EXPECT_GT(guns->Laser(0)->lastAttackTime, shotsFrom) << "a click fired no laser";
        Click(MouseButton::Right);
        EXPECT_GT(guns->Launcher()->lastAttackTime, shotsFrom) << "a click fired no rocket";
    }

    /// The spider walks where its face points, turns on the spot, keeps to the ground under it, turns its top
    /// after the camera and fires its lasers whichever way that is.
    void WalkTheSpider() {
        auto* mech = dynamic_cast<DrivableMech*>(vehicle.Get());
        ASSERT_TRUE(mech && mech->rotatedPart);
        EXPECT_FALSE(player->rootModel->ActiveSelf()) << "the pilot climbs in out of sight";
        EXPECT_GT(StandUpAndWalk(), 4.0f) << "the spider walks where it faces";
        EXPECT_GT(vehicle->GetTransform().Up().y, 0.97f) << "and stays level on the flat yard";
        Screenshot("spider-walking");

        // Turning on the spot holds the heading it reached: the body leans onto the ground it stands on and
        // keeps its yaw.
        float heading = Heading();
        HoldKey("D", 2);
        Seconds(0.5);
        float turned = Math::DeltaAngle(heading, Heading());
        std::printf("2 s of turning right: %.1f degrees\n", turned);
        EXPECT_GT(turned, 40.0f);
        Seconds(1);
        EXPECT_NEAR(Math::DeltaAngle(heading, Heading()), turned, 3) << "the heading holds when the stick is let go";

        // The top looks where the camera looks, through its face.
        Drag("LookPad", {260, 0}, 1.0);
        Seconds(0.5);
        Engine::Transform* camera = &Game::Character::CameraManager::Instance()->ViewCamera->GetTransform();
        Vec3 view = Math::Normalize(Vec3(camera->Forward().x, 0, camera->Forward().z));
        Vec3 face = -mech->rotatedPart->Forward();
        face = Math::Normalize(Vec3(face.x, 0, face.z));
        std::printf("top against the view: %.0f degrees\n",
                    std::acos(std::clamp(Math::Dot(face, view), -1.0f, 1.0f)) * Math::Rad2Deg);
        EXPECT_GT(Math::Dot(face, view), 0.97f);
        EXPECT_LT(Math::Dot(-vehicle->GetTransform().Forward(), view), 0.9f) << "while the body faces elsewhere";

        // The lasers are not held to a cone: they fire to the side the top faces.
        auto* guns = mech->GunController();
        ASSERT_TRUE(guns);
        double shotsFrom = Time::Now();
        Mouse(MouseButton::Left, true);
        Seconds(1);
        Screenshot("spider-firing");
        Mouse(MouseButton::Left, false);
        EXPECT_GT(guns->Laser(0)->lastAttackTime, shotsFrom) << "a laser fired";
        // Walking on, a foot that has come down stays where it came down until it lifts again.
        auto* feet = vehicle->Get<Game::Vehicle::PlantedFeet>();
        ASSERT_TRUE(feet && feet->Shins.size() == 8);
        std::vector<std::optional<Vec3>> landed(feet->Shins.size());
        float slide = 0;
        int steps = 0;
        PressKey("W");
        for (int frame = 0; frame < 150; ++frame) {
            Frames(1);
            if (frame == 36) Screenshot("spider-stride");
            for (size_t leg = 0; leg < landed.size(); ++leg) {
                Vec3 tip = feet->Tip(leg);
                RaycastHit ground;
                bool down = Physics::Raycast(tip + Vec3(0, 1.5f, 0), Math::Down, ground, 1.5f + feet->DownHeight,
                                             feet->GroundMask, TriggerInteraction::Ignore);
                if (!down) {
                    landed[leg].reset();
                } else if (!landed[leg]) {
                    landed[leg] = tip, ++steps;
                } else {
                    slide =
                        std::max(slide, Math::Distance(Vec3(tip.x, 0, tip.z), Vec3(landed[leg]->x, 0, landed[leg]->z)));
                }
            }
        }
        ReleaseKey("W");
        std::printf("spider: %d feet came down in 2.5 s, the farthest slid %.3f m\n", steps, slide);
        EXPECT_GT(steps, 8) << "the legs stepped";
        EXPECT_LT(slide, 0.03f) << "a foot slid along the ground";
    }

    Ref<Game::Vehicle::DrivableVehicle> vehicle;
    PlayerInteractionsManager* hub = nullptr;
    const char* name = "";
};

// Destroyed where it stands in the yard, Bigfoot leaves a wreck that faces the way the machine faced and has
// sat down: it rests upright, far lower than the machine stood.
TEST_F(FlyingAndWalkingPlaytest, BigfootsWreckSitsDownWhereTheMachineStoodFacingTheSameWay) {
    StartInWorld({1280, 720}, 3.5);
    SceneObject* parking = World::Current().FindObject("Vehicles/DepotYardMech");
    ASSERT_TRUE(parking);
    Vec3 yard = parking->GetTransform().Position();
    player->GetTransform().SetPosition(yard + Vec3(-10, 1, 0));
    auto mech = [&]() -> Game::Vehicle::DrivableVehicle* {
        for (auto* v : World::Current().FindAll<Game::Vehicle::DrivableVehicle>())
            if (v->VehicleSpecificPrefab && v->VehicleSpecificPrefab->Name == Game::Vehicle::VehicleList::Bigfoot &&
                v->Owner().ActiveInHierarchy() && Math::Distance(v->GetTransform().Position(), yard) < 12)
                return v;
        return nullptr;
    };
    ASSERT_TRUE(RunUntil([&] { return mech() != nullptr; }, 20s)) << "no Bigfoot in the yard";
    vehicle = mech();
    ASSERT_TRUE(RunUntil([&] { return Math::Length(vehicle->MainRigidbody()->Velocity()) < 0.1f; }, 5s));
    Transform* model = vehicle->GetTransform().Find("Model");
    ASSERT_TRUE(model);
    const Vec3 facing = model->Forward(), stood = vehicle->GetTransform().Position();
    Game::Vehicle::VehicleStatus* status = vehicle->GetVehicleStatus();
    ASSERT_TRUE(status);
    status->OnHit(Game::DamageType::Bullet, nullptr, status->Health.Max * 2, stood, Math::Up, 0);
    ASSERT_TRUE(RunUntil([&] { return !vehicle || !vehicle->Owner().ActiveInHierarchy(); }, 40s))
        << "Bigfoot never blew up";
    Game::Vehicle::DestroyedCar* wreck = nullptr;
    for (auto* found : World::Current().FindAll<Game::Vehicle::DestroyedCar>())
        if (Math::Distance(found->GetTransform().Position(), stood) < 4) wreck = found;
    ASSERT_TRUE(wreck) << "no wreck where Bigfoot stood";
    Ref<Game::Vehicle::DestroyedCar> kept = wreck;
    Seconds(2.5); // it drops onto its hull and settles
    ASSERT_TRUE(kept) << "the wreck went before it settled";
    Transform& t = kept->GetTransform();
    Transform* drawn = t.Find("Model");
    ASSERT_TRUE(drawn);
    std::printf("Bigfoot's wreck: %.2f m below where it stood, up %.2f, facing %.2f\n", stood.y - t.Position().y,
                t.Up().y, Math::Dot(drawn->Forward(), facing));
    Screenshot("bigfoot-wreck");
    // The blast may slew it round a little; a wreck drawn the other way round faces back at the machine.
    EXPECT_GT(Math::Dot(drawn->Forward(), facing), 0.5f) << "the wreck turned round";
    EXPECT_GT(t.Up().y, 0.9f) << "the wreck rolled over";
    EXPECT_GT(stood.y - t.Position().y, 1.5f) << "the wreck still stands on its legs";
}

// A mech the hero turned round and left stands up facing the way he left it when he climbs back in, and the
// spider lifted off the ground under it levels out on that heading too, rather than swinging round to face north.
// The mech's rockets show their reload on the dial the way the other war machines do.
TEST_F(FlyingAndWalkingPlaytest, AMechKeepsItsHeadingWhenClimbedIntoAndOffTheGroundAndItsRocketDialRunsDown) {
    const std::pair<const char*, const char*> cases[] = {{"spider", "Vehicles/DepotYardSpider"},
                                                         {"mech", "Vehicles/DepotYardMech"}};
    StartInWorld({1280, 720}, 3.5);
    EmptyStreets();
    hub = PlayerInteractionsManager::Instance();
    ASSERT_TRUE(hub);
    for (const auto& [kind, parkedAt] : cases) {
        SCOPED_TRACE(kind);
        name = kind;
        SceneObject* parking = World::Current().FindObject(parkedAt);
        ASSERT_TRUE(parking);
        const Vec3 yard = parking->GetTransform().Position();
        player->GetTransform().SetPosition(yard + Vec3(-8, 1, 0));
        vehicle.Reset();
        ASSERT_TRUE(RunUntil(
            [&] {
                for (auto* v : World::Current().FindAll<Game::Vehicle::DrivableVehicle>())
                    if (v->GetVehicleType() == VehicleType::Mech && v->Owner().ActiveInHierarchy() &&
                        Math::Distance(v->GetTransform().Position(), yard) < 3)
                        vehicle = v;
                return bool(vehicle);
            },
            20s))
            << "no " << kind << " in the yard";
        vehicle->MainRigidbody()->SetRotation(Math::Euler(0, 120, 0));
        ASSERT_TRUE(RunUntil([&] { return Math::Length(vehicle->MainRigidbody()->Velocity()) < 0.1f; }, 5s));
        ASSERT_NEAR(Math::DeltaAngle(120, Heading()), 0, 3) << "the parked " << kind << " turned by itself";
        GetIn();
        if (HasFatalFailure()) return;
        Seconds(2);
        std::printf("back in the %s: heading %.1f, up %.3f\n", kind, Heading(), vehicle->GetTransform().Up().y);
        Screenshot(std::string(kind) + "-climbed-back-into");
        EXPECT_NEAR(Math::DeltaAngle(120, Heading()), 0, 3) << "the " << kind << " swung round as the hero climbed in";
        EXPECT_GT(vehicle->GetTransform().Up().y, 0.99f);
        if (std::string_view(kind) == "spider") {
            // Lifted clear of the ground, the spider turned to a new heading keeps it while it falls.
            RigidBody& body = *vehicle->MainRigidbody();
            body.SetPosition(vehicle->GetTransform().Position() + Vec3(0, 4, 0));
            body.SetRotation(Math::Euler(0, 60, 0));
            Seconds(0.4);
            std::printf("spider off the ground: heading %.1f\n", Heading());
            EXPECT_NEAR(Math::DeltaAngle(60, Heading()), 0, 3) << "the spider swung round over nothing";
        } else {
            // The rockets' dial reads as the tank's and the helicopter's: empty while they are ready, full as they
            // go. Fired last: the blast may take the spider with it.
            auto* guns = dynamic_cast<DrivableMech&>(*vehicle).GunController();
            Engine::Ui::Image* dial = Game::UI::MechControlPanel::Instance().ReloadIndicator.Get();
            ASSERT_TRUE(guns && guns->Launcher() && dial);
            EXPECT_LT(dial->FillAmount, 0.05f) << "the dial of rockets ready to go";
            Mouse(MouseButton::Right, true);
            ASSERT_TRUE(RunUntil([&] { return guns->Launcher()->GetRechargeStatus() < 0.5f; }, 1s)) << "no rocket";
            Mouse(MouseButton::Right, false);
            Frames(2);
            EXPECT_GT(dial->FillAmount, 0.5f) << "the dial of rockets just gone";
            return;
        }
        Seconds(4); // the get-out button waits for the seat
        TapKey("F");
        ASSERT_TRUE(RunUntil([&] { return OnFoot(); }, 5s)) << "the hero never got out of the " << kind;
        Seconds(4);
    }
}

TEST_F(FlyingAndWalkingPlaytest, TheHelicopterAndTheMechsAreEnteredDrivenTurnedStoppedAndLeft) {
    struct Case {
        const char* name;
        const char* parking;
        VehicleType type;
        float exitUnder; ///< seconds within which the hero stands beside it again
    };
    const Case cases[] = {{"mech", "Vehicles/DepotYardMech", VehicleType::Mech, 3},
                          {"spider", "Vehicles/DepotYardSpider", VehicleType::Mech, 3},
                          {"helicopter", "Vehicles/HelipadHelicopter", VehicleType::Copter, 4.5f}};
    StartInWorld({1280, 720}, 3.5); // the settings apply behind a waiting panel first
    EmptyStreets(); // a gang member who picks a fight in the yard would knock the hero about beside the machines
    hub = PlayerInteractionsManager::Instance();
    ASSERT_TRUE(hub);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        name = c.name;
        // The hero walks over to where the city parks it; parked vehicles wake with the district around them.
        SceneObject* parking = World::Current().FindObject(c.parking);
        ASSERT_TRUE(parking) << "the city parks no " << c.name;
        player->GetTransform().SetPosition(parking->GetTransform().Position() + Vec3(-8, 1, 0));
        // The depot parks both mechs: each case takes the one nearest its parking place.
        auto nearest = [&]() -> Game::Vehicle::DrivableVehicle* {
            Game::Vehicle::DrivableVehicle* best = nullptr;
            float bestDistance = 12;
            for (auto* v : World::Current().FindAll<Game::Vehicle::DrivableVehicle>()) {
                float d = Math::Distance(v->GetTransform().Position(), parking->GetTransform().Position());
                if (v->GetVehicleType() == c.type && d < bestDistance) best = v, bestDistance = d;
            }
            return best;
        };
        ASSERT_TRUE(RunUntil(
            [&] {
                vehicle = nearest();
                return vehicle && vehicle->Owner().ActiveInHierarchy();
            },
            20s))
            << "the city has no " << c.name;
        ASSERT_EQ(vehicle->GetVehicleType(), c.type);
        ASSERT_TRUE(RunUntil([&] { return Math::Length(vehicle->MainRigidbody()->Velocity()) < 0.1f; }, 5s));
        GetIn();
        if (HasFatalFailure()) return;
        ExpectFeedLeadsWithGlyphOf(c.type);
        if (c.type == VehicleType::Copter)
            FlyTheHelicopter();
        else if (std::string_view(c.name) == "spider")
            WalkTheSpider();
        else
            WalkTheMech();
        if (HasFatalFailure()) return;
        Seconds(5.2); // the get-out button waits for the seat
        TapKey("F");
        EXPECT_FALSE(hub->IsInVehicle()) << "the " << c.name << " let the hero go";
        EXPECT_TRUE(RunUntil([&] { return OnFoot(); }, std::chrono::duration<double>(c.exitUnder)))
            << "the hero never stood beside the " << c.name;
        EXPECT_FALSE(player->CurrentRagdoll());
        EXPECT_TRUE(player->rootModel->ActiveSelf());
        EXPECT_LT(Math::Distance(player->GetTransform().Position(), vehicle->GetTransform().Position()), 4.0f);
        Screenshot(std::string(c.name) + "-left");
        Seconds(4);
        EXPECT_FALSE(vehicle->Controller());
        EXPECT_GT(vehicle->GetTransform().Up().y, 0.95f) << "the " << c.name << " stays upright when left";
    }
}

} // namespace

namespace {

using Game::Vehicle::GarageManager;

/// The player's own vehicle waits in the garage on the hillside.
class GaragePlaytest : public WorldPlaytest {
protected:
    void FindTheGarage() {
        garage = GarageManager::Instance();
        ASSERT_TRUE(garage && garage->MainRespawner && garage->GarageSensor) << "the city has no garage";
    }
    /// Where `metres` in front of the garage's middle lies; inside for small numbers.
    Vec3 InFront(float metres) const {
        const Transform& home = garage->GetTransform();
        return home.Position() + home.Forward() * metres + Vec3(0, 0.4f, 0);
    }
    /// Puts the hero at `at`, facing the garage's door.
    void StandAt(Vec3 at) {
        player->GetTransform().SetPosition(at);
        player->GetTransform().SetRotation(Math::LookRotation(-garage->GetTransform().Forward()));
        player->Get<RigidBody>()->SetVelocity(Vec3(0));
    }
    Game::Vehicle::DrivableVehicle* InGarage() const {
        SceneObject* held = garage->MainRespawner->GetControlledObject();
        return held && held->ActiveInHierarchy() ? held->Get<Game::Vehicle::DrivableVehicle>() : nullptr;
    }
    bool Holds(Game::Vehicle::VehicleList model) const {
        auto* v = InGarage();
        return v && v->VehicleSpecificPrefab && v->VehicleSpecificPrefab->Name == model;
    }
    GarageManager* garage = nullptr;
};

TEST_F(GaragePlaytest, AChosenVehicleWaitsForAnEmptyGarageStandsInItAndIsThereAgainAfterARestart) {
    StartInWorld({1280, 720}, 3.5);
    FindTheGarage();
    if (HasFatalFailure()) return;
    StandAt(InFront(1));
    Seconds(2);
    EXPECT_FALSE(InGarage()) << "nothing stands in the garage before the player chose a vehicle";

    // Chosen while the hero stands inside: the sedan waits for him to step out.
    auto* sedan = dynamic_cast<Game::GameItemVehicle*>(Game::ItemsManager::Instance()->GetItem(601));
    ASSERT_TRUE(sedan);
    garage->SetVehicle(*sedan);
    EXPECT_EQ(Game::BaseProfile::ResolveValue(GarageManager::VehicleKey, 0), 601);
    Seconds(1.5);
    EXPECT_FALSE(InGarage()) << "no car lands on the hero";
    EXPECT_TRUE(garage->GarageSensor->SpawnRequested());
    StandAt(InFront(10));
    ASSERT_TRUE(RunUntil([&] { return Holds(Game::Vehicle::VehicleList::Sedan); }, 2s))
        << "the sedan stands in the garage within 2 s of the hero leaving it";
    Ref<Game::Vehicle::DrivableVehicle> placed = InGarage();
    Seconds(1);
    EXPECT_GT(placed->GetTransform().Up().y, 0.95f);
    // The picture: the hero stands back where the camera looks past him into the garage.
    StandAt(InFront(12));
    for (int turn = 0;
         turn < 8 && Math::Dot(Camera::Main()->GetTransform().Forward(), garage->GetTransform().Forward()) > -0.8f;
         ++turn)
        Drag("LookPad", {150, 0}, 0.3);
    Vec3 look = Math::Normalize(Math::ProjectOnPlane(Camera::Main()->GetTransform().Forward(), Math::Up));
    StandAt(garage->GetTransform().Position() + garage->GetTransform().Forward() * 4.0f - look * 9.0f +
            Vec3(0, 0.4f, 0));
    Seconds(0.5);
    Screenshot("garage-sedan");
    garage->SetVehicle(*sedan);
    Seconds(1.2);
    EXPECT_EQ(InGarage(), placed.Get()) << "choosing the garage's own vehicle again changes nothing";

    // The sensor knows the parked car, and forgets it when the car goes back to its pool.
    ASSERT_TRUE(RunUntil([&] { return garage->GarageSensor->EnteredVehicles().size() == 1; }, 1s));
    ASSERT_TRUE(Game::PoolManager::Instance().ReturnToPool(&placed->Owner()));
    EXPECT_TRUE(garage->GarageSensor->EnteredVehicles().empty()) << "a pooled car is no longer in the garage";
    garage->ResetVehicle(true);
    EXPECT_TRUE(RunUntil([&] { return Holds(Game::Vehicle::VehicleList::Sedan); }, 1s)) << "put back by a reset";

    // Another game, the same car.
    Relaunch();
    ASSERT_TRUE(RunUntil(
        [&] {
            auto* players = PlayerManager::Instance();
            player = players ? players->Player.Get() : nullptr;
            return player && Engine::Time::LevelTime() > 2;
        },
        30s));
    FindTheGarage();
    if (HasFatalFailure()) return;
    StandAt(InFront(10));
    EXPECT_TRUE(RunUntil([&] { return Holds(Game::Vehicle::VehicleList::Sedan); }, 5s)) << "kept across a restart";
}

TEST_F(GaragePlaytest, ABoughtCarGoesToTheGarageAndTheShopPutsItBackOnceItIsGone) {
    StartInWorld({1280, 720}, 3.5);
    FindTheGarage();
    if (HasFatalFailure()) return;
    StandAt(InFront(10));
    Seconds(2); // the garage wakes with the district around it
    Game::ShopManager* shop = nullptr;
    ASSERT_TRUE(RunUntil(
        [&] {
            shop = Game::ShopManager::Instance();
            return shop && shop->Inited();
        },
        5s));
    auto* sedan = Game::ItemsManager::Instance()->GetItem(601);
    ASSERT_TRUE(sedan);
    auto choose = [&] {
        Tap("OpenShop");
        ASSERT_TRUE(RunUntil([&] { return shop->IsOpen(); }, 2s));
        Seconds(0.4);
        shop->ChangeCategory(sedan->Division());
        Frames(1);
        shop->SelectItem(sedan);
        Frames(2);
    };
    auto close = [&] {
        for (int i = 0; i < 3 && shop->IsOpen(); ++i) {
            TapKey("Escape");
            Seconds(0.3);
        }
        ASSERT_FALSE(shop->IsOpen());
    };
    Game::Character::PlayerInfoManager::SetMoney(Game::ShopManager::SalePrice(*sedan) + 100);
    choose();
    Tap("Buy");
    Seconds(0.4);
    EXPECT_EQ(Game::BaseProfile::ResolveValue(GarageManager::VehicleKey, 0), 601) << "buying equips the car";
    EXPECT_FALSE(shop->Links.ResetVehicleButton->ActiveInHierarchy()) << "nothing to put back yet";
    close();
    ASSERT_TRUE(RunUntil([&] { return Holds(Game::Vehicle::VehicleList::Sedan); }, 2s)) << "the bought car waits";

    // Wrecked and gone: the shop offers to put it back, and does.
    ASSERT_TRUE(Game::PoolManager::Instance().ReturnToPool(&InGarage()->Owner()));
    choose();
    ASSERT_TRUE(shop->Links.ResetVehicleButton->ActiveInHierarchy()) << "the reset button shows for a gone car";
    Screenshot("garage-shop-reset");
    Tap("ResetVehicle");
    close();
    EXPECT_TRUE(RunUntil([&] { return Holds(Game::Vehicle::VehicleList::Sedan); }, 2s)) << "put back by the button";
}

} // namespace

namespace {

// Brought down hard onto its pad, straight or at a slant, the helicopter stays on the pad's top: the thin box of
// its skids once crossed the top in one step and came to rest on the ground inside the pad.
TEST_F(FlyingAndWalkingPlaytest, AHelicopterComingDownFastOnItsPadStaysOnTop) {
    StartInWorld({1280, 720}, 3.5);
    SceneObject* parking = World::Current().FindObject("Vehicles/HelipadHelicopter");
    ASSERT_TRUE(parking);
    player->GetTransform().SetPosition(parking->GetTransform().Position() + Vec3(-20, 1, 0));
    ASSERT_TRUE(RunUntil(
        [&] {
            for (auto* v : World::Current().FindAll<Game::Vehicle::DrivableVehicle>())
                if (v->GetVehicleType() == VehicleType::Copter && v->Owner().ActiveInHierarchy()) vehicle = v;
            return bool(vehicle);
        },
        20s));
    const Vec3 pad = parking->GetTransform().Position();
    const float top = OnGround(pad + Vec3(0, 1, 0)).y;
    RigidBody* body = vehicle->MainRigidbody();
    for (Vec3 velocity : {Vec3(0, -20, 0), Vec3(0, -30, 0), Vec3(0, -45, 0), Vec3(8, -25, 0)}) {
        SCOPED_TRACE(testing::Message() << "coming down at " << velocity.x << ", " << velocity.y << " m/s");
        Vec3 start = pad - velocity * 0.3f; // about 0.3 s above the pad
        start.y = pad.y + 8;
        vehicle->GetTransform().SetPose(start, Math::Identity);
        body->SetVelocity(velocity);
        body->SetAngularVelocity(Vec3(0));
        Seconds(2.5);
        const Vec3 at = vehicle->GetTransform().Position();
        EXPECT_GT(at.y, top - 0.1f) << "under the pad's top";
        EXPECT_GT(vehicle->GetTransform().Up().y, 0.95f);
    }
    Screenshot("helicopter-down-hard-on-its-pad");
}

} // namespace

// A vehicle left where one or both of its sides cannot be walked to: nose into a wall, a side against one, or in a
// lane between two cars. Whenever the get-in button shows, F gets the hero in within a few seconds, by the door he
// can reach, and from the side he came to; walled in on both sides, by the driver's door with its get-in clip.
struct Walled {
    Game::Vehicle::VehicleList Model;
    std::string Parking;
    bool TwoDoors; ///< a door on each side, to be walked to
    friend void PrintTo(const Walled& row, std::ostream* out) { *out << row.Parking; }
};

class WalledTable : public RideTest, public ::testing::WithParamInterface<Walled> {
protected:
    /// The vehicle's extent in its own frame, from its solid colliders.
    static Bounds LocalExtent(Game::Vehicle::DrivableVehicle& v) {
        Bounds local;
        const Transform& t = v.GetTransform();
        for (Collider* c : v.Owner().GetAllInChildren<Collider>())
            if (c->Enabled() && !c->IsTrigger()) {
                Bounds world = c->WorldBounds();
                for (int corner = 0; corner < 8; ++corner)
                    local.Encapsulate(t.InverseTransformPoint(Vec3(corner & 1 ? world.Max.x : world.Min.x,
                                                                   corner & 2 ? world.Max.y : world.Min.y,
                                                                   corner & 4 ? world.Max.z : world.Min.z)));
            }
        return local;
    }
    /// A wall cut from the walking ground, as the city's are, `gap` metres out from the vehicle's face `side`
    /// (in its own frame: x for its sides, z for its nose).
    SceneObject& WallBeside(Game::Vehicle::DrivableVehicle& v, const Bounds& extent, Vec3 side, float gap) {
        const Transform& t = v.GetTransform();
        const float thick = 0.3f;
        Vec3 local = side.x != 0 ? Vec3(side.x > 0 ? extent.Max.x + gap + thick / 2 : extent.Min.x - gap - thick / 2, 0,
                                        extent.Center().z)
                                 : Vec3(extent.Center().x, 0, extent.Max.z + gap + thick / 2);
        Vec3 size = side.x != 0 ? Vec3(thick, 3, extent.Size().z + 4) : Vec3(extent.Size().x + 4, 3, thick);
        SceneObject& wall = SceneObject::Create("Wall");
        wall.SetLayer(Layers::FromName("SimpleStaticObject"));
        wall.GetTransform().SetPose(OnGround(t.TransformPoint(local)) + Vec3(0, 1.5f, 0), t.Rotation());
        wall.Add<BoxCollider>().SetSize(size);
        auto& hole = wall.Add<NavObstacle>();
        hole.Size = size;
        hole.CarveOnlyStationary = false;
        return wall;
    }
};

TEST_P(WalledTable, GetInIsOfferedOnlyWhereFGetsTheHeroInWithinAFewSeconds) {
    const Walled& row = GetParam();
    WorldPlaytest::StartInWorld({1280, 720}, 3.5);
    hub = PlayerInteractionsManager::Instance();
    EmptyStreets();
    Ref<Game::Vehicle::DrivableVehicle> v = WalkUpTo(row.Model, row.Parking);
    ASSERT_TRUE(v);
    ASSERT_TRUE(RunUntil([&] { return Math::Length(v->MainRigidbody()->Velocity()) < 0.05f; }, 5s));
    Transform& t = v->GetTransform();
    const Vec3 parkedAt = t.Position();
    const Quat parkedAs = t.Rotation();
    const Bounds extent = LocalExtent(*v);
    // Nothing else parked near it: two cars are kept aside for the lane.
    std::vector<Ref<DrivableCar>> cars;
    for (DrivableCar* found : World::Current().FindAll<DrivableCar>())
        if (found != v.Get() && found->Owner().ActiveInHierarchy() && cars.size() < 2) cars.push_back(found);
    for (auto* other : World::Current().FindAll<Game::Vehicle::DrivableVehicle>())
        if (other != v.Get() && Math::Distance(other->GetTransform().Position(), parkedAt) < 20)
            other->Owner().SetActive(false);
    for (const Ref<DrivableCar>& car : cars) car->Owner().SetActive(false);
    struct Setting {
        const char* name;
        std::vector<Vec3> walls; ///< the faces walled, in the vehicle's frame
        bool lane;               ///< between two cars, 0.4 m from each
    };
    const std::vector<Setting> settings = {Setting{"nose into a wall", {Vec3(0, 0, 1)}, false},
                                           Setting{"left side against a wall", {Vec3(-1, 0, 0)}, false},
                                           Setting{"right side against a wall", {Vec3(1, 0, 0)}, false},
                                           Setting{"in a lane between two cars", {}, true},
                                           Setting{"between two walls", {Vec3(-1, 0, 0), Vec3(1, 0, 0)}, false}};
    for (const Setting& s : settings) {
        SCOPED_TRACE(s.name);
        t.SetPose(parkedAt, parkedAs);
        v->MainRigidbody()->SetVelocity(Vec3(0));
        v->MainRigidbody()->SetAngularVelocity(Vec3(0));
        std::vector<SceneObject*> walls;
        for (Vec3 side : s.walls) walls.push_back(&WallBeside(*v, extent, side, 0.25f));
        if (s.lane) {
            ASSERT_EQ(cars.size(), 2u) << "no two cars in play";
            for (int i = 0; i < 2; ++i) {
                cars[size_t(i)]->Owner().SetActive(true);
                const Bounds other = LocalExtent(*cars[size_t(i)]);
                float x = i == 0 ? extent.Min.x - 0.4f - other.Max.x : extent.Max.x + 0.4f - other.Min.x;
                Vec3 at = t.TransformPoint(Vec3(x, 0, extent.Center().z - other.Center().z));
                cars[size_t(i)]->GetTransform().SetPose({at.x, parkedAt.y + 0.1f, at.z}, parkedAs);
                cars[size_t(i)]->MainRigidbody()->SetVelocity(Vec3(0));
            }
        }
        Seconds(1);
        // Up from behind, where nothing stands in the way.
        Vec3 spot = OnGround(t.TransformPoint(Vec3(extent.Center().x, 0, extent.Min.z - 1.5f)));
        player->GetTransform().SetPose(spot + Vec3(0, 0.05f, 0), Math::LookRotation(t.Forward()));
        player->Get<RigidBody>()->SetVelocity(Vec3(0));
        auto offered = std::chrono::duration<double>(PlayerInteractionsManager::waitingTimeForVehicleButtons + 2);
        ASSERT_TRUE(RunUntil([&] { return hub->GetInVehicleButton->ActiveInHierarchy(); }, offered))
            << "no get-in button behind the vehicle";
        Frames(1);
        Screenshot("walled-offered-" + row.Parking + "-" + std::to_string(&s - settings.data()));
        TapKey("F");
        const double pressed = Time::LevelTime();
        // Where he stood when he sat in: on the side he could come to.
        std::optional<Vec3> satInFrom;
        const std::string shot = row.Parking + "-" + std::to_string(&s - settings.data());
        bool shotTaken = false;
        bool clipPlayed = false;
        const bool seated = RunUntil(
            [&] {
                clipPlayed = clipPlayed || v->AnimateGetInOut;
                if (!satInFrom && hub->IsInVehicle())
                    satInFrom = t.InverseTransformPoint(player->GetTransform().Position());
                if (!shotTaken && Time::LevelTime() - pressed > 1) shotTaken = true, Screenshot("walled-1s-" + shot);
                return SeatedIn(*v);
            },
            12s);
        const double took = Time::LevelTime() - pressed;
        std::printf("%s, %s: seated %d after %.1f s\n", row.Parking.c_str(), s.name, seated, took);
        ASSERT_TRUE(seated) << "F did nothing; the hero stands "
                            << Math::Distance(player->GetTransform().Position(), t.Position()) << " m from it";
        EXPECT_LT(took, 5.0) << "the hero was held up short of a door he could not reach";
        if (s.walls.size() == 1 && s.walls[0].x != 0 && row.TwoDoors) {
            ASSERT_TRUE(satInFrom);
            EXPECT_LT(satInFrom->x * s.walls[0].x, 0) << "in by the door against the wall, at " << satInFrom->x << " m";
        }
        // With no door to come to, he makes for the driver's door and gets in by it as he would had he reached it.
        if (s.walls.size() == 2 && row.TwoDoors) {
            EXPECT_TRUE(clipPlayed) << "popped into the seat with no get-in clip";
        }
        Seconds(PlayerInteractionsManager::waitingTimeForVehicleButtons + 0.3);
        ASSERT_TRUE(RunUntil([&] { return hub->IsPossibleGetOut(); }, 3s));
        TapKey("F");
        ASSERT_TRUE(RunUntil([&] { return OnFoot(); }, 5s)) << "the hero never got out";
        for (SceneObject* wall : walls) Engine::Destroy(*wall);
        for (const Ref<DrivableCar>& car : cars) car->Owner().SetActive(false);
        Seconds(1);
    }
}

INSTANTIATE_TEST_SUITE_P(Vehicles, WalledTable,
                         ::testing::Values(Walled{Game::Vehicle::VehicleList::Taxi, "ParkedTaxi", true},
                                           Walled{Game::Vehicle::VehicleList::Van, "SeafrontVan", true},
                                           Walled{Game::Vehicle::VehicleList::NightBike, "DepotMotorbike", true},
                                           Walled{Game::Vehicle::VehicleList::Bike, "DepotBicycle", false},
                                           Walled{Game::Vehicle::VehicleList::SteelSnake, "DepotTank", false}),
                         [](const ::testing::TestParamInfo<Walled>& row) { return row.param.Parking; });
