#include "WorldPlaytest.h"

#include "art/city/BuildingMesh.h"
#include "art/city/CityDescription.h"
#include "art/city/CityLayout.h"
#include "art/city/MetroMesh.h"

#include "engine/animation/Animator.h"
#include "engine/assets/Templates.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/InputRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWheel.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/ui/Widget.h"
#include "game/camera/CameraManager.h"
#include "game/camera/effects/EffectManager.h"
#include "game/combat/Explosions.h"
#include "game/combat/npc/BaseNPC.h"
#include "game/combat/npc/StatusNPC.h"
#include "game/combat/ragdoll/RagdollStatus.h"
#include "game/controls/Controls.h"
#include "game/damage/HitEntity.h"
#include "game/framework/pools/PoolManager.h"
#include "game/framework/sound/SoundManager.h"
#include "game/framework/stash/ObjectRespawner.h"
#include "game/interface/DangerIndicator.h"
#include "game/interface/MenuPanelManager.h"
#include "game/interface/map/MiniMap.h"
#include "game/interface/shop/ItemsManager.h"
#include "game/interface/shop/PlayerAbilityManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerDieManager.h"
#include "game/player/PlayerManager.h"
#include "game/player/abilities/superkick/SuperKick.h"
#include "game/player/cheats/CheatManager.h"
#include "game/player/combo/ComboManager.h"
#include "game/player/controller/AnimationController.h"
#include "game/player/sensors/CharacterWaterSensor.h"
#include "game/player/sensors/SurfaceSensor.h"
#include "game/player/values/PlayerInfoManager.h"
#include "game/player/values/StatDisplays.h"
#include "game/quests/BaseTask.h"
#include "game/quests/DialogManager.h"
#include "game/quests/GameEventManager.h"
#include "game/quests/Qwest.h"
#include "game/traffic/DummyDriver.h"
#include "game/traffic/metro/Metro.h"
#include "game/traffic/metro/MetroManager.h"
#include "game/vehicles/DrivableCar.h"
#include "game/vehicles/Motorcycle.h"
#include "game/vehicles/VehicleController.h"
#include "game/vehicles/VehicleSpecific.h"
#include "game/vehicles/VehicleStatus.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

using namespace Engine;
using namespace Testing;
using Game::Character::Player;
using Game::Character::PlayerManager;

namespace {

class PlayerPlaytest : public WorldPlaytest {
protected:
    /// A point of the outer face of the back hedge of the house nearest the hero with open, level ground behind
    /// its garden, and the way out through that hedge; the hero is put `standOff` metres out from it, facing it.
    std::optional<std::pair<Vec2, Vec2>> BeforeABackHedge(float standOff) {
        const Art::City::CityLayout& city = City();
        const Vec3 start = player->GetTransform().Position();
        std::optional<std::pair<Vec2, Vec2>> best; // a point of the back hedge's outer face, and the way out through it
        float nearest = 1e9f;
        for (const Art::City::Building& b : city.Buildings) {
            if (b.Style != Art::City::BuildingStyle::House || b.Plinth > 0.3f) continue;
            const Art::City::OrientedRect plot = Art::City::PlotOf(b);
            const Vec2 out = -Art::City::LeftOf(b.Footprint.Axis * -b.FrontSide); // from the garden out past the back
            const Vec2 face = plot.Center + out * plot.Half.y;
            bool open = true;
            for (float metres = 0.5f; metres <= 4 && open; metres += 0.5f) {
                const Vec2 q = face + out * metres;
                open = city.OnLand(q) && !city.BuildingAt(q, 0.5f) && !city.Roads.OnCarriageway(q, 1) &&
                       std::abs(city.HillHeight(q) - city.HillHeight(face - out)) < 0.2f;
                for (const Art::City::Building& other : city.Buildings)
                    open = open && !Art::City::PlotOf(other).Contains(q, 0.5f);
                for (const Art::City::StreetProp& prop : city.Props)
                    open = open && Art::City::Length2(Vec2(prop.Position.x, prop.Position.z) - q) > 1.5f;
            }
            const float away = Art::City::Length2(face - Vec2(start.x, start.z));
            if (open && away < nearest) best = {{face, out}}, nearest = away;
        }
        if (!best) return best;
        const auto [face, out] = *best;
        PutHeroAt(Vec3(face.x + out.x * standOff, 0, face.y + out.y * standOff));
        Seconds(2); // the district round him comes into play
        Face(Vec3(face.x - out.x * 5, player->GetTransform().Position().y, face.y - out.y * 5));
        return best;
    }
    /// The taxi parked at the start, once it is there.
    static Game::Vehicle::DrivableCar* Taxi() {
        for (auto* found : World::Current().FindAll<Game::Vehicle::DrivableCar>())
            if (found->VehicleSpecificPrefab && found->VehicleSpecificPrefab->Name == Game::Vehicle::VehicleList::Taxi)
                return found;
        return nullptr;
    }
    /// A passer-by out on the streets, other than `besides`.
    static Game::HumanoidStatusNPC* Passerby(const Game::HumanoidStatusNPC* besides = nullptr) {
        for (auto* found : World::Current().FindAll<Game::HumanoidStatusNPC>())
            if (found != besides && found->Owner().ActiveInHierarchy() && found->Faction == Game::Faction::Civilian)
                return found;
        return nullptr;
    }
    /// Kills `person` lying at `at` with his head toward `facing`, and returns the body, which lies on where a
    /// knocked-down one would soon be up.
    SceneObject* LayDeadAt(Game::HumanoidStatusNPC& person, Vec3 at, Vec3 facing) {
        person.GetTransform().SetPosition(at);
        person.GetTransform().SetRotation(Math::LookRotation(facing));
        Frames(2);
        person.ReplaceOnRagdoll(true, Vec3(0));
        Frames(2);
        person.Die(player.Get());
        Frames(2);
        for (Game::Combat::RagdollMark* mark : World::Current().FindAll<Game::Combat::RagdollMark>())
            if (Math::Distance(mark->GetTransform().Position(), at) < 3) return &mark->GetTransform().Root().Owner();
        return nullptr;
    }
    /// Stands `car` at rest at `at`, heading along `heading`, and seats the hero in it.
    void DriveFrom(Game::Vehicle::DrivableCar& car, Vec3 at, Vec3 heading) {
        car.GetTransform().SetPosition(at);
        car.GetTransform().SetRotation(Math::LookRotation(heading));
        car.MainRigidbody()->SetVelocity(Vec3(0));
        car.MainRigidbody()->SetAngularVelocity(Vec3(0));
        Seconds(0.5);
        GetInto(car);
    }
    /// Boots into the world and waits for the hero to stand there (the world may be loaded afresh once).
    /// Puts the body `height` above the ground under (x, z) and returns the ground's height there.
    float PlaceAbove(float x, float z, float height) {
        RaycastHit hit;
        EXPECT_TRUE(Physics::Raycast({x, 200, z}, Math::Down, hit, 400, Layers::Mask({"Terrain", "SimpleStaticObject"}),
                                     TriggerInteraction::Ignore));
        player->GetTransform().SetPosition(hit.Point + Vec3(0, height, 0));
        player->Get<RigidBody>()->SetVelocity(Vec3(0));
        return hit.Point.y;
    }
    const Art::City::CityLayout& City() {
        if (!city_) {
            Art::City::CityDescription description;
            EXPECT_TRUE(Art::City::CityDescription::Load("city/Island", description));
            city_ = std::make_unique<Art::City::CityLayout>(Art::City::BuildLayout(description));
        }
        return *city_;
    }
    /// Takes off with V at `at`, turns toward `toward` hanging still, and sprints on with W and Shift held; false
    /// when he never flew.
    bool SprintFlyFrom(Vec3 at, Vec3 toward) {
        TapKey("V");
        if (!RunUntil([&] { return player->AnimController()->IsSuperFlying(); }, std::chrono::seconds(1))) return false;
        Seconds(0.5);
        player->GetTransform().SetPosition(at);
        player->Get<RigidBody>()->SetVelocity(Vec3(0));
        for (int i = 0; i < 30; ++i) SteerToward(toward);
        PressKey("W");
        PressKey("Left Shift");
        return true;
    }
    /// Turns the view a little toward `to`, as a thumb on the look pad does, for one frame.
    void SteerToward(Vec3 to) {
        Vec3 view = Game::Character::CameraManager::Instance()->ViewCamera->GetTransform().Forward();
        Vec3 at = player->GetTransform().Position();
        float turn = Math::DeltaAngle(std::atan2(view.x, view.z) * Math::Rad2Deg,
                                      std::atan2(to.x - at.x, to.z - at.z) * Math::Rad2Deg) *
                     Math::Deg2Rad;
        Look({Math::Clamp(turn / 8, -0.01f, 0.01f), 0});
    }
    /// What the look pad writes while a finger drags it for one frame.
    void Look(Vec2 input) {
        InputRegistry::Current().SetAxis("Horizontal_R", input.x);
        InputRegistry::Current().SetAxis("Vertical_R", input.y);
        Frames(1);
        InputRegistry::Current().SetAxis("Horizontal_R", 0);
        InputRegistry::Current().SetAxis("Vertical_R", 0);
    }

private:
    std::unique_ptr<Art::City::CityLayout> city_;
};

TEST_F(PlayerPlaytest, TheHeroStandsOnTheStreetWhereTheGameStarts) {
    StartInWorld();
    Seconds(2);
    Vec3 at = player->GetTransform().Position();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(at + Vec3(0, 1, 0), Math::Down, hit, 3, Layers::Mask({"Terrain"}),
                                 TriggerInteraction::Ignore));
    EXPECT_NEAR(at.y, hit.Point.y, 0.1f) << "the feet rest on the ground";
    EXPECT_TRUE(player->AnimController()->AnimOnGround());
    EXPECT_FALSE(player->IsSwiming);
    EXPECT_FLOAT_EQ(player->Health.Current, player->Health.Max);
    // He faces the first quest's golden light: it stands in the picture, clear of the corner map at the left.
    const Camera& view = *Game::Character::CameraManager::Instance()->ViewCamera;
    Vec3 light = view.WorldToViewportPoint(Quest("FirstSteps").StartPosition + Vec3(0, 3, 0));
    EXPECT_GT(light.z, 0) << "ahead of the camera";
    EXPECT_GT(light.x, 0.2f) << "right of the corner map";
    EXPECT_LT(light.x, 0.8f);
    // The first dialogue is framed from behind the hero as he walks into the light: it stands on open ground,
    // with no lamp, sign or traffic light beside it to stand in that picture.
    const Vec3 start = Quest("FirstSteps").StartPosition;
    for (const Art::City::StreetProp& prop : City().Props)
        EXPECT_GT(Math::Distance(Vec3(prop.Position.x, 0, prop.Position.z), Vec3(start.x, 0, start.z)), 3.0f)
            << "a street prop of kind " << int(prop.Kind) << " stands beside the first golden light";
    Screenshot("player-start");

    // Walked into straight from where he appears, the light's reach opens the dialogue a few steps short of it.
    // No pole stands near the camera in the middle of that picture, in front of the hero or over his head.
    PressKey("W");
    ASSERT_TRUE(RunUntil(
        [&] {
            Vec3 ahead = start - player->GetTransform().Position();
            ahead.y = 0;
            if (Math::Length(ahead) > 0.3f)
                player->GetTransform().SetRotation(Math::LookRotation(Math::Normalize(ahead), Math::Up));
            return Game::DialogManager::Instance().Showing();
        },
        std::chrono::seconds(15)))
        << "walking into the first light started nothing";
    ReleaseKey("W");
    const Vec3 eye = view.GetTransform().Position();
    for (const Art::City::StreetProp& prop : City().Props) {
        if (Math::Distance(prop.Position, eye) > 10) continue;
        for (float height : {1.0f, 4.0f}) {
            Vec3 seen = view.WorldToViewportPoint(prop.Position + Vec3(0, height, 0));
            EXPECT_FALSE(seen.z > 0 && seen.x > 0.25f && seen.x < 0.75f)
                << "a street prop of kind " << int(prop.Kind) << " stands in the middle of the first dialogue, "
                << seen.z << " m from the camera";
        }
    }
    Screenshot("player-first-dialogue");
}

TEST_F(PlayerPlaytest, EveryQuestsGoldenLightStandsOffTheRoadAndClearOfWalls) {
    // A start dialogue is framed from behind the hero as he walks into the light. A light in the road puts him
    // among the traffic; one against a wall puts the camera inside it and hides him.
    StartInWorld();
    ASSERT_FALSE(Hub().allQwests.empty());
    for (const auto& qwest : Hub().allQwests) {
        const Vec3 start = qwest->StartPosition;
        EXPECT_FALSE(City().Roads.OnCarriageway({start.x, start.z})) << qwest->Name << "'s light stands in the road";
        Ref<Collider> solids[4];
        int found = Physics::OverlapSphere(OnGround(start) + Vec3(0, 1.5f, 0), 1.5f, solids,
                                           Layers::Mask({"SimpleStaticObject", "ComplexStaticObject"}),
                                           TriggerInteraction::Ignore);
        EXPECT_EQ(found, 0) << qwest->Name << "'s light stands within 1.5 m of a wall or pole";
    }
}

TEST_F(PlayerPlaytest, AFallFromARoofHurtsAndKnocksTheHeroDownOnce) {
    StartInWorld();
    Seconds(6); // landings in the first seconds after loading are soft on the camera only
    float ground = PlaceAbove(-20, 40, 12);
    float before = player->Health.Current;
    ASSERT_TRUE(RunUntil([&] { return !player->AnimController()->AnimOnGround(); }, std::chrono::seconds(1)));
    ASSERT_TRUE(
        RunUntil([&] { return player->AnimController()->AnimOnGround() || !player->Owner().ActiveInHierarchy(); },
                 std::chrono::seconds(4)));
    Frames(2);
    float lost = before - player->Health.Current;
    EXPECT_GE(lost, 17.0f);
    EXPECT_LE(lost, 29.0f);
    EXPECT_FALSE(player->Dead);
    EXPECT_GT(player->GetTransform().Position().y, ground - 0.5f);
    auto* cameras = Game::Character::CameraManager::Instance();
    ASSERT_TRUE(cameras && player->CurrentRagdoll());
    EXPECT_EQ(cameras->CameraTarget.Get(), player->GetRagdollHips()) << "the view follows the body down";
    ASSERT_TRUE(RunUntil([&] { return player->Owner().ActiveInHierarchy(); }, std::chrono::seconds(10)))
        << "the hero never stood up";
    EXPECT_EQ(cameras->CameraTarget.Get(), &player->GetTransform()) << "and the hero once he stands";
}

TEST_F(PlayerPlaytest, TheHeroLandingTakesAFallUnhurtAndItsBlastHurtsWhoStandsBeside) {
    StartInWorld();
    Seconds(6);
    Game::ItemsManager* items = Game::ItemsManager::Instance();
    ASSERT_NE(items, nullptr);
    auto* landing = dynamic_cast<Game::GameItemAbility*>(items->GetItem(405));
    auto* blast = dynamic_cast<Game::GameItemAbility*>(items->GetItem(406));
    ASSERT_TRUE(landing && blast) << "the shop sells the hero landing and its blast";
    SceneObject* dummy = Templates::Spawn("weapons/TargetDummy");
    ASSERT_NE(dummy, nullptr);
    dummy->Get<RigidBody>()->SetKinematic(true);
    auto* bystander = dummy->Get<Game::HitEntity>();
    struct Drop {
        bool landing, blast;
    };
    for (Drop drop : {Drop{true, false}, Drop{true, true}, Drop{false, true}}) {
        SCOPED_TRACE(testing::Message() << "landing " << drop.landing << ", blast " << drop.blast);
        if (drop.landing)
            Game::PlayerAbilityManager::AddAbility(*landing, 0);
        else
            Game::PlayerAbilityManager::RemoveAbility(*landing);
        if (drop.blast) Game::PlayerAbilityManager::AddAbility(*blast, 1);
        player->Health.Current = player->Health.Max;
        float ground = PlaceAbove(-20, 40, 12);
        dummy->GetTransform().SetPosition({-17.5f, ground, 40});
        bystander->Initialization(true, true);
        ASSERT_TRUE(RunUntil([&] { return !player->AnimController()->AnimOnGround(); }, std::chrono::seconds(1)));
        ASSERT_TRUE(
            RunUntil([&] { return player->AnimController()->AnimOnGround() || !player->Owner().ActiveInHierarchy(); },
                     std::chrono::seconds(4)));
        Frames(3);
        bool blasted = bystander->Health.Current < bystander->Health.Max;
        if (drop.landing) {
            EXPECT_FLOAT_EQ(player->Health.Current, player->Health.Max) << "the landing costs no health";
            EXPECT_TRUE(player->Owner().ActiveInHierarchy()) << "the hero lands on his feet";
            EXPECT_EQ(blasted, drop.blast) << "only the blast hurts the one standing beside";
        } else {
            EXPECT_LT(player->Health.Current, player->Health.Max - 10) << "without the landing the fall hurts again";
            EXPECT_FALSE(blasted) << "the blast goes off only at the end of a hero landing";
        }
        Seconds(3); // up again after a fall that knocked him down
    }
}

TEST_F(PlayerPlaytest, ASwimmerFloatsBelowTheSurfaceAndTiresThenDrownsAndWakesAtAPort) {
    StartInWorld();
    HoldWeapon("ServicePistol");
    // Out in the sea south of the harbour.
    player->GetTransform().SetPosition({40, -2, -360});
    player->Get<RigidBody>()->SetVelocity(Vec3(0));
    ASSERT_TRUE(RunUntil([&] { return player->IsSwiming; }, std::chrono::seconds(3)));
    Frames(2);
    const Game::Weapon* held = player->Get<Game::WeaponController>()->CurrentWeapon();
    EXPECT_TRUE(held && held->Name == "Fists") << "the pistol is put away to swim";
    Seconds(2);
    EXPECT_NEAR(player->GetTransform().Position().y, -1.2f - 1.6f, 0.15f) << "afloat 1.6 below the surface";
    const ParticleSystem* spray = player->WaterEffect.Get();
    ASSERT_TRUE(spray);
    EXPECT_GT(spray->ParticleCount(), 0u) << "spray around the swimmer";
    EXPECT_NEAR(spray->GetTransform().Position().y, -1.2f, 0.01f) << "at the water line";
    Screenshot("swimmer-spray");
    float stamina = player->stats.stamina.Current;
    Seconds(5);
    EXPECT_NEAR(stamina - player->stats.stamina.Current, 0.4f * 5, 0.2f);
    bool died = false;
    Game::Character::PlayerDieManager::Instance()->PlayerDiedEvent.Add(*player, [&](float) { died = true; });
    player->stats.stamina.Set(0);
    float health = player->Health.Current;
    Seconds(1);
    EXPECT_NEAR(health - player->Health.Current, player->Health.Max / 10, 1.5f) << "a tenth of the maximum a second";
    ASSERT_TRUE(Game::UI::DangerIndicator::Instance());
    EXPECT_TRUE(Game::UI::DangerIndicator::Instance()->IsActive());
    EXPECT_TRUE(ScreenShows("DROWNING! GET TO THE SHORE"));
    ASSERT_TRUE(RunUntil([&] { return died; }, std::chrono::seconds(15)));
    SceneObject* body = player->CurrentRagdoll();
    ASSERT_TRUE(body);
    EXPECT_TRUE(body->GetInChildren<Game::Combat::RagdollDrowning>()) << "the drowned hero's body is held up";
    // Until the hero wakes at a port his body rises toward the surface instead of sinking.
    Transform* hips = player->GetRagdollHips();
    ASSERT_TRUE(hips);
    const float sankTo = hips->Position().y;
    float heldAt = sankTo;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (Transform* floating = player->GetRagdollHips()) heldAt = floating->Position().y;
            return !player->Dead;
        },
        std::chrono::seconds(5)));
    EXPECT_GT(heldAt, sankTo + 0.05f) << "the body floats up";
    Frames(1);
    EXPECT_FALSE(body->GetInChildren<Game::Combat::RagdollDrowning>(true)) << "the spare body is dry for next time";
    Vec3 port = World::Current().FindObject("Port1")->GetTransform().Position();
    EXPECT_LT(Math::Distance(player->GetTransform().Position(), port), 2.0f) << "the nearest port takes the swimmer";
    EXPECT_FLOAT_EQ(player->Health.Current, player->Health.Max);
    EXPECT_NEAR(player->stats.stamina.Current, player->stats.stamina.Max, 0.1f);
}

// The water lies where the sea, the canal and the pond are, and nowhere else below the streets: at the foot of
// every metro station's stairs, 2.8 m below the sea's surface, the hero stands dry, and put in each body of water
// he swims.
TEST_F(PlayerPlaytest, TheHeroStandsDryAtTheFootOfEveryStationsStairsAndSwimsInTheSeaTheCanalAndThePond) {
    StartInWorld();
    const Game::Character::SurfaceSensor& sensor = *player->AnimController()->SurfaceSensor;
    auto putAt = [&](Vec3 at) {
        player->GetTransform().SetPosition(at);
        player->Get<RigidBody>()->SetVelocity(Vec3(0));
    };
    for (const auto& station : Game::Metro::MetroManager::Instance().Metros) {
        // Standing there, not taken on into the station: where a ride up leaves him.
        station->Get<BoxCollider>()->SetEnabled(false);
        putAt(station->EnterPoint->Position() + Vec3(0, 0.2f, 0));
        Seconds(0.5);
        EXPECT_FALSE(sensor.InWater()) << station->Owner().Name();
        EXPECT_FALSE(player->IsSwiming) << station->Owner().Name();
    }
    struct Wet {
        const char* Place;
        Vec3 At;
    };
    for (const Wet& water : {Wet{"the sea off the west beach", {-430, -2.8f, 0}}, Wet{"the canal", {-136, -2.8f, 40}},
                             Wet{"the pond", {122, -2.8f, 268}}}) {
        putAt(water.At);
        EXPECT_TRUE(RunUntil([&] { return player->IsSwiming; }, std::chrono::seconds(3))) << water.Place;
        EXPECT_NEAR(sensor.CurrWaterSurfaceHeight(), -1.2f, 0.01f) << water.Place;
    }
}

// A pedestrian who goes under in the sea drowns: at 1.6 below the surface he loses health four times a second,
// and dies within seconds; his body stays afloat at that depth instead of going to the bottom. One just under the
// surface keeps his health. Knocked down limp into deep water, he drowns as he lies.
TEST_F(PlayerPlaytest, APedestrianUnderTheSeaDrownsAndHisBodyStaysAfloat) {
    StartInWorld();
    EmptyStreets();              // the traffic would send a pedestrian so far from the pavements home at once
    const float surface = -1.2f; // of the sea south of the harbour, where the swimmer floats
    // The hero swims close by, so that the pedestrian stays among the people around him.
    player->GetTransform().SetPosition({40, -2, -352});
    player->Get<RigidBody>()->SetVelocity(Vec3(0));
    Frames(10);
    for (bool knockedDown : {false, true}) {
        SCOPED_TRACE(knockedDown ? "knocked down" : "standing");
        const Vec3 spot{knockedDown ? 46.0f : 40.0f, surface, -360};
        SceneObject& person = Game::PoolManager::Instance().GetFromPool(*Templates::Get("npc/Civilian1"),
                                                                        spot - Vec3(0, 1, 0), Math::Identity);
        auto* walker = person.Get<Game::HumanoidStatusNPC>();
        ASSERT_TRUE(walker);
        auto* body = walker->Get<RigidBody>();
        auto putAt = [&](Vec3 at) {
            walker->GetTransform().SetPosition(at);
            body->SetVelocity(Vec3(0));
        };
        // Just under the surface: wet, not drowning.
        for (int frame = 0; frame < 60; ++frame) {
            putAt(spot - Vec3(0, 1, 0));
            Frames(1);
        }
        EXPECT_FLOAT_EQ(walker->Health.Current, walker->Health.Max) << "1 m under the surface is not deep enough";
        putAt(spot - Vec3(0, 3, 0));
        if (knockedDown) walker->ReplaceOnRagdoll(true);
        ASSERT_TRUE(RunUntil(
            [&] {
                if (!walker->Dead && !knockedDown) putAt(spot - Vec3(0, 3, 0));
                return walker->Dead;
            },
            std::chrono::seconds(8)))
            << "3 m under the sea he drowns";
        if (knockedDown) continue;
        Seconds(5);
        Transform* hips = nullptr;
        for (auto* floating : World::Current().FindAll<Game::Combat::RagdollDrowning>())
            if (Math::Distance(floating->GetTransform().Position(), spot) < 5) hips = &floating->GetTransform();
        ASSERT_TRUE(hips) << "his body stays in the water, held up";
        EXPECT_NEAR(hips->Position().y, surface - 1.6f, 0.8f) << "the body hangs where he drowned, not on the bed";
    }
    Screenshot("drowned-pedestrians");
}

// Out of breath the hero cannot sprint: the sprint key only makes the stamina bar flash, and the bar keeps
// flashing while the stamina stays low.
TEST_F(PlayerPlaytest, AnExhaustedHeroRunsInsteadOfSprintingAndHisStaminaBarFlashes) {
    StartInWorld();
    auto* bar = dynamic_cast<Game::Character::Stats::StatBar*>(player->stats.stamina.StatDisplay.Get());
    ASSERT_TRUE(bar);
    auto flash = [&] { return bar->Owner().Find("Flash")->Get<Ui::CanvasGroup>()->Alpha; };
    Seconds(1);
    ASSERT_FLOAT_EQ(flash(), 0) << "a rested hero's bar is still";
    player->stats.stamina.Set(0.3f); // less than a sprinting step's 0.4 a second
    PressKey("W");
    PressKey("Left Shift");
    EXPECT_TRUE(RunUntil([&] { return flash() > 0.3f; }, std::chrono::milliseconds(500))) << "the bar flashes";
    EXPECT_NE(player->CurrentMoveState(), Player::MoveState::Sprint);
    ReleaseKey("Left Shift");
    ReleaseKey("W");
    Seconds(2);
    EXPECT_TRUE(RunUntil([&] { return flash() > 0.3f; }, std::chrono::milliseconds(1000))) << "still short of breath";
}

// W runs the hero down the street and Shift held with it sprints him, half as fast again with the view shaking.
TEST_F(PlayerPlaytest, TheKeysRunTheHeroThroughTheStreets) {
    StartInWorld();
    EmptyStreets();
    FaceDownTheStartStreet();
    Seconds(1);
    auto pace = [&] { // metres covered over the next second
        const Vec3 from = player->GetTransform().Position();
        Seconds(1);
        const Vec3 to = player->GetTransform().Position();
        return Math::Length(Vec3(to.x - from.x, 0, to.z - from.z));
    };
    PressKey("W");
    Seconds(1);
    const float run = pace();
    Screenshot("player-running");
    const auto& steps = player->footsteps;
    ASSERT_TRUE(player->AudioSource);
    EXPECT_NE(std::find(steps.begin(), steps.end(), player->AudioSource->Clip), steps.end()) << "his steps are heard";
    auto shaking = [] {
        for (const auto& effect : Game::Character::CameraEffects::EffectManager::Instance()->Effects())
            if (dynamic_cast<Game::Character::CameraEffects::SprintShake*>(effect.Get()) && effect->Playing())
                return true;
        return false;
    };
    EXPECT_FALSE(shaking()) << "a run does not shake";
    PressKey("Left Shift");
    Seconds(0.5);
    EXPECT_TRUE(shaking()) << "a sprint does";
    const float sprint = pace();
    EXPECT_GT(run, 3.0f) << "a run, not a walk";
    EXPECT_GT(sprint, run * 1.4f) << "sprinting at " << sprint << " m/s against a run's " << run;
    ReleaseKey("Left Shift");
    Seconds(0.5);
    EXPECT_FALSE(shaking());
    ReleaseKey("W");
    Seconds(1);
    EXPECT_TRUE(player->AnimController()->AnimOnGround());
}

// A garden's hedge is walked into, not through: the hero sprinting at one from the open ground behind a house
// stops at its face.
TEST_F(PlayerPlaytest, TheHeroSprintingAtAGardenHedgeStopsAtIt) {
    StartInWorld();
    const std::optional<std::pair<Vec2, Vec2>> hedge = BeforeABackHedge(3);
    ASSERT_TRUE(hedge) << "no house has open ground behind its garden";
    const auto [face, out] = *hedge;
    PressKey("W");
    PressKey("Left Shift");
    Seconds(3);
    ReleaseKey("Left Shift");
    ReleaseKey("W");
    const Vec3 at = player->GetTransform().Position();
    const float beyond = glm::dot(Vec2(at.x, at.z) - face, out);
    std::printf("the hedge at (%.1f, %.1f): the hero stands %.2f m out from its face\n", face.x, face.y, beyond);
    EXPECT_GT(beyond, 0.1f) << "he went through the hedge";
    EXPECT_LT(beyond, 1.0f) << "he never reached it";
    Screenshot("player-at-a-hedge");
}

// A walker who meets a thin post nearly dead on slides round it, as he does one met off its middle; stopped dead by
// it he stood pressed against it for seconds with the stick held.
TEST_F(PlayerPlaytest, AWalkerWhoMeetsAThinPostOnOrNearItsMiddleSlidesRoundIt) {
    StartInWorld();
    // A traffic light's pole well away from the first golden light, with a clear run-up along the kerb.
    const Vec3 start = Quest("FirstSteps").StartPosition;
    const Art::City::StreetProp* post = nullptr;
    Vec3 along(0);
    for (const Art::City::StreetProp& prop : City().Props) {
        if (prop.Kind != Art::City::PropKind::TrafficLight || Math::Distance(prop.Position, start) < 25) continue;
        if (post && Math::Distance(prop.Position, start) > Math::Distance(post->Position, start)) continue;
        const float heading = (prop.Heading + 90) * Math::Deg2Rad;
        const Vec3 way(std::sin(heading), 0, std::cos(heading));
        RaycastHit first;
        const Vec3 from = prop.Position - way * 4.0f + Vec3(0, 1, 0);
        if (!Physics::Raycast(from, way, first, 4,
                              Layers::Mask({"Default", "SimpleStaticObject", "ComplexStaticObject"}),
                              TriggerInteraction::Ignore) ||
            first.Distance < 3.5f)
            continue;
        post = &prop, along = way;
    }
    ASSERT_TRUE(post) << "no traffic light with a clear run-up";
    const Vec3 side(along.z, 0, -along.x);
    for (float offset : {0.0f, 0.05f, 0.1f, -0.1f, 0.3f}) {
        SCOPED_TRACE("aimed " + std::to_string(offset) + " m off the post's middle");
        PutHeroAt(post->Position - along * 3.0f + side * offset);
        Face(player->GetTransform().Position() + along * 10.0f);
        Seconds(1);
        PressKey("W");
        const bool past =
            RunUntil([&] { return Math::Dot(player->GetTransform().Position() - post->Position, along) > 1; },
                     std::chrono::seconds(4));
        ReleaseKey("W");
        const Vec3 at = player->GetTransform().Position() - post->Position;
        EXPECT_TRUE(past) << "held at the post, " << Math::Dot(at, along) << " m along and " << Math::Dot(at, side)
                          << " m beside it";
        Seconds(1);
    }
}

// The flier who takes off at the foot of a garden hedge and pushes the stick on into it, the view as the camera
// leaves it, rises up its face and flies on over it into the garden, unhurt, as he would over any wall he meets
// square on: there is no way along it to slide.
TEST_F(PlayerPlaytest, AFlierWhoTakesOffAtAGardenHedgeAndFliesOnIntoItRisesOverIt) {
    StartInWorld();
    const std::optional<std::pair<Vec2, Vec2>> hedge = BeforeABackHedge(2);
    ASSERT_TRUE(hedge) << "no house has open ground behind its garden";
    const auto [face, out] = *hedge;
    auto beyond = [&] {
        const Vec3 at = player->GetTransform().Position();
        return glm::dot(Vec2(at.x, at.z) - face, out);
    };
    PressKey("W");
    ASSERT_TRUE(RunUntil([&] { return beyond() < 0.6f; }, std::chrono::seconds(3))) << "he never reached the hedge";
    ReleaseKey("W");
    auto* controller = player->AnimController();
    TapKey("V");
    ASSERT_TRUE(RunUntil([&] { return controller->IsSuperFlying(); }, std::chrono::seconds(1))) << "V takes off";
    const float health = player->Health.Current;
    PressKey("W");
    const bool over = RunUntil([&] { return beyond() < -Art::City::HedgeThickness - 0.5f; }, std::chrono::seconds(4));
    ReleaseKey("W");
    Screenshot("flight-over-a-hedge");
    std::printf("the hedge at (%.1f, %.1f): the flier is %.2f m out from its face\n", face.x, face.y, beyond());
    EXPECT_TRUE(over) << "held at the hedge";
    EXPECT_TRUE(controller->IsSuperFlying());
    EXPECT_EQ(player->Health.Current, health);
}

// High over the plaza: someone 80 m east is seen past a wall 60 m off, for the look reaches 50 m only, and not
// past one 30 m off; asked further, or to a point rather than a body, the far wall hides him too.
TEST_F(PlayerPlaytest, TheHerosLineOfSightReachesFiftyMetresAndStopsAtTheFirstWall) {
    StartInWorld();
    PlaceAbove(-20, 40, 60);
    player->Get<RigidBody>()->SetKinematic(true);
    const Vec3 eye = player->GetTransform().Position() + player->NPCShootVectorOffset();
    SceneObject& someone = SceneObject::Create("Someone");
    someone.GetTransform().SetPosition(eye + Vec3(80, 0, 0));
    const Game::HitEntity& target = someone.Add<Game::HitEntity>();
    SceneObject& wall = SceneObject::Create("Wall");
    wall.SetLayer(Layers::FromName("SimpleStaticObject"));
    wall.Add<BoxCollider>().SetSize({1, 20, 20});
    auto wallAt = [&](float metres) {
        wall.GetTransform().SetPosition(eye + Vec3(metres, 0, 0));
        Frames(1);
    };
    PlayerManager& players = *PlayerManager::Instance();
    wallAt(-40);
    ASSERT_TRUE(players.OnPlayerSignline(target)) << "open air between";
    wallAt(60);
    EXPECT_TRUE(players.OnPlayerSignline(target)) << "the wall lies beyond the reach";
    EXPECT_FALSE(players.OnPlayerSignline(target, 100));
    EXPECT_FALSE(players.OnPlayerSignline(someone.GetTransform()));
    wallAt(30);
    EXPECT_FALSE(players.OnPlayerSignline(target));
    player->Get<RigidBody>()->SetKinematic(false);
}

TEST_F(PlayerPlaytest, AHitReddensTheEdgesOfTheScreenAndTheRedFadesWithinASecond) {
    StartInWorld();
    ASSERT_TRUE(RunUntil([&] { return !ScreenShows("Applying settings"); }, std::chrono::seconds(10)));
    Seconds(1);
    Graphics* graphics = Game().GetGraphics();
    ASSERT_NE(graphics, nullptr);
    auto redness = [](const Engine::Image& picture, int x, int y) {
        Color c = picture.At(x, y);
        return c.r - (c.g + c.b) * 0.5f;
    };
    // Rows from the top: the middle of each edge, and a spot well inside them (clear of the crosshair).
    const int edges[4][2] = {{3, 360}, {1276, 360}, {640, 3}, {640, 716}};
    const int inside[2] = {640, 250};
    Engine::Image before = graphics->Capture(1);
    player->OnHit(Game::DamageType::Bullet, nullptr, 5, player->GetTransform().Position(), Vec3(0, 0, 1), 0);
    Frames(1);
    Engine::Image hit = graphics->Capture(1);
    Screenshot("hud-blood-splash");
    for (const auto& at : edges)
        EXPECT_GT(redness(hit, at[0], at[1]) - redness(before, at[0], at[1]), 0.25f)
            << "the edge at " << at[0] << ", " << at[1] << " turns red";
    EXPECT_NEAR(redness(hit, inside[0], inside[1]), redness(before, inside[0], inside[1]), 0.08f)
        << "the middle of the view stays clear";
    Seconds(1.2);
    Engine::Image after = graphics->Capture(1);
    for (const auto& at : edges)
        EXPECT_NEAR(redness(after, at[0], at[1]), redness(before, at[0], at[1]), 0.08f)
            << "the red at " << at[0] << ", " << at[1] << " has faded";
}

TEST_F(PlayerPlaytest, TheHeroTakesOffFliesAlongTheViewAndIsHurtAboveTheCeiling) {
    StartInWorld();
    auto* controller = player->AnimController();
    RigidBody* body = player->Get<RigidBody>();
    TapKey("V");
    ASSERT_TRUE(RunUntil([&] { return controller->IsSuperFlying(); }, std::chrono::seconds(1))) << "V takes off";
    Frames(2);
    EXPECT_FALSE(body->UseGravity()) << "the flight holds the body up";
    EXPECT_FLOAT_EQ(body->Drag(), 1);
    SceneObject* wings = controller->Wings.Get();
    ASSERT_TRUE(wings);
    ASSERT_TRUE(RunUntil([&] { return wings->ActiveSelf(); }, std::chrono::seconds(1))) << "the wings unfold";

    // Look up and push forward: the hero climbs along the view at the flight's speed.
    Transform& view = Game::Character::CameraManager::Instance()->ViewCamera->GetTransform();
    for (int i = 0; i < 120 && view.Forward().y < 0.35f; ++i) Look({0, 0.02f});
    ASSERT_GT(view.Forward().y, 0.35f) << "the look pad pitches the view up";
    float startY = player->GetTransform().Position().y;
    PressKey("W");
    for (int i = 0; i < 120; ++i) // the view keeps looking up while the hero flies
        if (view.Forward().y < 0.35f)
            Look({0, 0.02f});
        else
            Frames(1);
    float speed = Math::Length(body->Velocity());
    EXPECT_NEAR(speed, 8.0f, 1.0f) << "full stick flies at the flight speed";
    EXPECT_GT(player->GetTransform().Position().y, startY + 2) << "the view pitched up lifts the hero";
    Screenshot("flight-over-the-city");
    // The wind rushes past a flier, higher and louder with his speed and height.
    ASSERT_TRUE(player->WindAudioSource);
    AudioSource& voice = *player->WindAudioSource;
    const auto& wind = player->FlySounds;
    EXPECT_TRUE(voice.IsPlaying());
    EXPECT_NE(std::find(wind.begin(), wind.end(), voice.Clip), wind.end()) << "the wind, not steps";
    const float pace = std::max(std::abs(controller->GetForwardAmount()), std::abs(controller->GetStrafeAmount()));
    const float up = player->GetTransform().Position().y / controller->MaxHigh;
    const float height = up * up;
    EXPECT_GT(pace, 0.5f);
    EXPECT_NEAR(voice.Pitch, pace + 0.75f * height, 0.01f);
    EXPECT_NEAR(voice.Volume, (pace + height) * Game::SoundManager::instance().GetSoundValue(), 0.01f);
    // Shift lays the hero flat and races along his heading.
    PressKey("Left Shift");
    Seconds(0.6);
    EXPECT_NEAR(Math::Length(body->Velocity()), 30.0f, 3.0f) << "the sprint flies at about 30";
    EXPECT_EQ(player->Get<Engine::CapsuleCollider>()->Direction(), CapsuleAxis::Z) << "lying flat";
    ReleaseKey("Left Shift");
    ReleaseKey("W");

    // Above the ceiling the air burns and the screen warns.
    Vec3 at = player->GetTransform().Position();
    player->GetTransform().SetPosition({at.x, controller->MaxHigh + 5, at.z});
    body->SetPosition({at.x, controller->MaxHigh + 5, at.z});
    Frames(3);
    float health = player->Health.Current;
    Seconds(1);
    EXPECT_NEAR(health - player->Health.Current, controller->OverHighDamagePerTic, 3.0f);
    Game::UI::DangerIndicator* danger = Game::UI::DangerIndicator::Instance();
    ASSERT_TRUE(danger);
    EXPECT_TRUE(danger->IsActive());
    // The warning names the danger and the way out of it, in words that fit the screen.
    EXPECT_TRUE(ScreenShows("TOO HIGH! FLY LOWER"));
    Screenshot("flight-danger");
    const auto* words = danger->Panel->GetInChildren<Engine::Ui::Text>();
    ASSERT_TRUE(words);
    EXPECT_FALSE(words->Overflows()) << words->Content;

    // V again lands the flight: gravity back, wings away, upright capsule.
    body->SetPosition({at.x, at.y + 1, at.z});
    player->GetTransform().SetPosition({at.x, at.y + 1, at.z});
    Seconds(1.2);
    TapKey("V");
    ASSERT_TRUE(RunUntil([&] { return !controller->IsSuperFlying(); }, std::chrono::seconds(1)));
    EXPECT_TRUE(body->UseGravity());
    EXPECT_FLOAT_EQ(body->Drag(), controller->DefaultDrag());
    Frames(3);
    EXPECT_FALSE(Game::UI::DangerIndicator::Instance()->IsActive());
    ASSERT_TRUE(RunUntil([&] { return controller->AnimOnGround(); }, std::chrono::seconds(6)));
    Seconds(0.5);
    EXPECT_FALSE(wings->ActiveSelf()) << "the wings fold once the flight's clips have faded out";
    EXPECT_FALSE(voice.IsPlaying()) << "the wind drops on landing";
    EXPECT_FLOAT_EQ(voice.Pitch, 1);
}

// Sprinting low along a building with the view turned into it, the flier strikes the wall once, hurt by his speed
// into it, and then slides along the whole face, touching it, without striking it again.
TEST_F(PlayerPlaytest, ASprintingFlierWhoStrikesAWallAtASlantSlidesAlongItWithoutStrikingItAgain) {
    StartInWorld();
    auto* controller = player->AnimController();
    controller->SetCollisionInvulStatus(true); // the crash shield: a blow hurts but does not knock him down
    // The west face of the Downtown Spire's base, 6 m high, at x = 83.1 from z = 12.9 to 34.9.
    const float wall = 83.1f;
    const float ground = PlaceAbove(wall - 1.5f, 14, 0);
    const float height = ground + 1.6f;
    ASSERT_TRUE(SprintFlyFrom({wall - 1.5f, height, 14}, {wall + 4, height, 22}));
    std::vector<float> blows;
    float health = player->Health.Current;
    bool touched = false;
    for (int i = 0; i < 60; ++i) {
        SteerToward({wall + 4, height, player->GetTransform().Position().z + 8}); // about 30 degrees into it
        if (player->Health.Current < health) blows.push_back(health - player->Health.Current);
        health = player->Health.Current;
        touched = touched || controller->FlyNearWalls();
    }
    ReleaseKey("Left Shift");
    ReleaseKey("W");
    Screenshot("flight-along-a-wall");
    EXPECT_TRUE(touched);
    ASSERT_EQ(blows.size(), 1u) << "struck the wall again after the first blow";
    EXPECT_GT(blows[0], 10) << "a slanting strike at sprint speed hurts";
    EXPECT_GT(player->GetTransform().Position().z, 34) << "held up along the face";
    EXPECT_GT(player->GetTransform().Position().x, wall - 1) << "thrown off the wall";
}

// Flying low at a wall: at the flight's own speed the blow is under what knocks a body down, so he touches it and
// hovers on unhurt; sprinting he strikes it at about 30 m/s, is hurt and knocked down.
TEST_F(PlayerPlaytest, AFlierWhoFliesLowIntoAWallIsKnockedDownOnlyWhenSprinting) {
    StartInWorld();
    const float wall = 83.1f; // the west face of the Downtown Spire's base
    for (bool sprint : {false, true}) {
        SCOPED_TRACE(sprint ? "sprinting" : "at flight speed");
        Relaunch();
        WaitUntilInWorld();
        const float height = PlaceAbove(wall - 12, 24, 0) + 1;
        ASSERT_TRUE(SprintFlyFrom({wall - 12, height, 24}, {wall + 4, height, 24}));
        if (!sprint) ReleaseKey("Left Shift");
        const float health = player->Health.Current;
        const bool down = RunUntil([&] { return player->CurrentRagdoll() != nullptr; }, std::chrono::seconds(3));
        ReleaseKey("Left Shift");
        ReleaseKey("W");
        EXPECT_EQ(down, sprint);
        EXPECT_GT(player->GetTransform().Position().x, wall - 2) << "he never reached the wall";
        if (sprint)
            EXPECT_LT(player->Health.Current, health - 10) << "a sprint into a wall hurts";
        else
            EXPECT_EQ(player->Health.Current, health) << "a touch at the flight's speed hurt";
    }
}

// Hovering just over the pavement's edge, the flier lays himself flat and races off over the kerb into the street.
// The kerb he rises from as he goes is no blow: what parts from him strikes nothing, and he flies on unhurt.
TEST_F(PlayerPlaytest, AFlierWhoSprintsOffLowFromThePavementIsNotKnockedDownByTheKerbHeRisesFrom) {
    StartInWorld();
    EmptyStreets();
    const Vec3 from{-42, 0, 53.4f}, ahead{-42, 0, 42}; // the pavement ends at a kerb 0.2 m on
    const float height = PlaceAbove(from.x, from.z, 0) + 0.6f;
    ASSERT_TRUE(SprintFlyFrom({from.x, height, from.z}, {ahead.x, height, ahead.z}));
    const float health = player->Health.Current;
    bool down = false;
    const bool away = RunUntil(
        [&] {
            down = down || player->CurrentRagdoll() != nullptr;
            return down || player->GetTransform().Position().z < from.z - 4;
        },
        std::chrono::seconds(1));
    Screenshot("flight-low-off-the-kerb");
    ReleaseKey("Left Shift");
    ReleaseKey("W");
    EXPECT_FALSE(down) << "knocked out of the air where he set off";
    EXPECT_TRUE(away) << "never flew off into the street";
    EXPECT_EQ(player->Health.Current, health) << "hurt by what he rose from";
}

// Sprinting down a street from a hover, the flier sinks with the view that looks a little down, or skims it
// from where he took off just over it, but climbs or levels out a car's height and more above the road: a taxi
// parked in his way passes under him, he stays high enough that nobody walking there would meet him, and flies
// on unhurt.
TEST_F(PlayerPlaytest, AFlierSprintingLowDownAStreetHoldsAboveTheParkedCarsAndPassesOverOne) {
    StartInWorld();
    EmptyStreets();
    ASSERT_TRUE(RunUntil([&] { return Taxi() != nullptr; }, std::chrono::seconds(10))) << "no taxi parked";
    Game::Vehicle::DrivableCar* taxi = Taxi();
    Vec3 along = taxi->GetTransform().Forward();
    along.y = 0;
    along = Math::Normalize(along);
    // From a hover 4 m up, and from one just over the road, as a take-off from the pavement leaves him.
    for (const float hover : {4.0f, 0.6f}) {
        SCOPED_TRACE("a hover " + std::to_string(hover) + " m up");
        if (player->AnimController()->IsSuperFlying()) {
            Seconds(1.2); // the fly button takes a second to come back
            TapKey("V");
        }
        ASSERT_TRUE(RunUntil([&] { return !player->AnimController()->IsSuperFlying(); }, std::chrono::seconds(3)));
        Seconds(1.2);
        const Vec3 from = taxi->GetTransform().Position() - along * 40.0f, toward = from + along * 80.0f;
        const float height = PlaceAbove(from.x, from.z, 0) + hover;
        ASSERT_TRUE(SprintFlyFrom({from.x, height, from.z}, {toward.x, height, toward.z}));
        const float health = player->Health.Current;
        Seconds(0.5); // off and along the street
        // Parked across his way a little ahead, wherever the view took him.
        Vec3 heading = player->Get<RigidBody>()->Velocity();
        heading.y = 0;
        ASSERT_GT(Math::Length(heading), 10) << "not sprinting";
        heading = Math::Normalize(heading);
        Vec3 car = player->GetTransform().Position() + heading * 15.0f;
        RaycastHit road;
        ASSERT_TRUE(Physics::Raycast({car.x, car.y + 20, car.z}, Math::Down, road, 60,
                                     Layers::Mask({"Terrain", "SimpleStaticObject"}), TriggerInteraction::Ignore));
        car = road.Point;
        taxi->GetTransform().SetPosition(car + Vec3(0, 0.1f, 0));
        taxi->GetTransform().SetRotation(Math::LookRotation(heading));
        taxi->MainRigidbody()->SetVelocity(Vec3(0));
        taxi->MainRigidbody()->SetAngularVelocity(Vec3(0));
        bool down = false, shot = false;
        float lowest = 1e9f;
        const bool passed = RunUntil(
            [&] {
                const Vec3 at = player->GetTransform().Position();
                const float gone = Math::Dot(at - car, heading);
                down = down || player->CurrentRagdoll() != nullptr;
                lowest = std::min(lowest, at.y - car.y);
                if (!shot && gone > -10) {
                    Screenshot("flight-low-over-a-parked-taxi-from-" + std::to_string(int(hover * 10)));
                    shot = true;
                }
                return down || gone > 8;
            },
            std::chrono::seconds(2));
        ReleaseKey("Left Shift");
        ReleaseKey("W");
        EXPECT_FALSE(down) << "knocked out of the air by the taxi";
        EXPECT_TRUE(passed) << "never got past the taxi";
        EXPECT_GT(lowest, 2.0f) << "skimmed the street at the height of the people on it";
        EXPECT_EQ(player->Health.Current, health) << "hurt on the way";
        if (down) break;
    }
}

// What stands on a roof is solid: a walker on a tower's roof stops at its plant room and one on a shop's roof at
// its water tank, and a flier meets the plant room. They were drawn only, and the hero walked and flew through them.
struct RoofGearRow {
    Art::City::BuildingStyle Style;
    bool Tank;  ///< the water tank on a shop's roof, or the biggest plant room on a tower's
    bool Flown; ///< flown into at the height of its middle rather than walked into
    friend void PrintTo(const RoofGearRow& row, std::ostream* out) {
        *out << (row.Tank ? "tank" : "plant room") << (row.Flown ? ", flown" : ", walked");
    }
};

class RoofGearTable : public PlayerPlaytest, public ::testing::WithParamInterface<RoofGearRow> {
protected:
    /// A piece of gear on a roof: its middle on the roof, the way from it across the roof to where the hero
    /// starts, and how far out its side is along that way.
    struct Gear {
        Vec3 Middle{0}, Out{0};
        float Side = 0, Height = 0; ///< metres
    };
    /// The gear of the row's kind on the building of its style nearest `near`.
    std::optional<Gear> NearestGear(const RoofGearRow& row, Vec3 near) {
        std::optional<Gear> best;
        float bestDistance = 1e9f;
        for (const Art::City::Building& building : City().Buildings) {
            if (building.Style != row.Style) continue;
            const float roof = building.Base + building.Height;
            const Vec3 centre(building.Footprint.Center.x, roof, building.Footprint.Center.y);
            const float distance = Math::Distance(centre, near);
            if (distance > bestDistance) continue;
            const Art::City::BuildingArt art = Art::City::BuildBuilding(building);
            std::optional<Gear> found;
            if (row.Tank) {
                for (const Art::City::MeshCollider& shape : art.Roofs) {
                    Vec3 lo(1e9f), hi(-1e9f);
                    for (Vec3 p : shape.Mesh.Positions) lo = glm::min(lo, p), hi = glm::max(hi, p);
                    if (lo.y < roof + 1) continue; // a pitched roof, not a tank on legs
                    const Vec3 middle((lo.x + hi.x) / 2, roof, (lo.z + hi.z) / 2);
                    const Vec3 in = Math::Normalize(Vec3(centre.x - middle.x, 0, centre.z - middle.z));
                    found = Gear{middle, in, (hi.x - lo.x) / 2, hi.y - roof};
                }
            } else {
                float biggest = 0;
                for (const Art::City::BoxCollider& box : art.Boxes) {
                    const bool onRoof = std::abs(box.Center.y - box.Half.y - roof) < 0.05f && box.Half.y < 3;
                    if (!onRoof || box.Half.x * box.Half.z <= biggest) continue;
                    biggest = box.Half.x * box.Half.z;
                    const float yaw = box.Yaw * Math::Deg2Rad;
                    Vec3 x(std::cos(yaw), 0, -std::sin(yaw));
                    if (Math::Dot(x, centre - box.Center) < 0) x = -x;
                    found = Gear{box.Center - Vec3(0, box.Half.y, 0), x, box.Half.x, box.Half.y * 2};
                }
            }
            if (found) best = found, bestDistance = distance;
        }
        return best;
    }
};

TEST_P(RoofGearTable, TheHeroMeetsWhatStandsOnARoof) {
    const RoofGearRow row = GetParam();
    StartInWorld();
    EmptyStreets();
    const std::optional<Gear> gear = NearestGear(row, player->GetTransform().Position());
    ASSERT_TRUE(gear) << "no such gear on any roof";
    const float away = row.Flown ? 8.0f : 2.0f;
    const Vec3 start = gear->Middle + gear->Out * (gear->Side + away);
    // The sector round it comes into play, then the hero stands on the roof there.
    PutHeroAt(start + Vec3(0, 2, 0));
    Seconds(1);
    RaycastHit roof;
    const bool onRoof = Physics::Raycast(start + Vec3(0, 1.5f, 0), Math::Down, roof, 3,
                                         Layers::Mask({"SimpleStaticObject"}), TriggerInteraction::Ignore);
    if (!row.Flown) {
        ASSERT_TRUE(onRoof && std::abs(roof.Point.y - gear->Middle.y) < 0.3f) << "the start is off the roof";
    }
    const Vec3 target = gear->Middle + Vec3(0, gear->Height * 0.5f, 0);
    if (row.Flown) {
        TapKey("V");
        ASSERT_TRUE(RunUntil([&] { return player->AnimController()->IsSuperFlying(); }, std::chrono::seconds(1)));
        Seconds(0.5);
        player->GetTransform().SetPosition(start + Vec3(0, gear->Height * 0.5f - 0.9f, 0));
        player->Get<RigidBody>()->SetVelocity(Vec3(0));
        Face(target);
    } else {
        PutHeroAt(start);
        Face(target);
    }
    // Straight at it for three seconds: the nearest he comes to its middle at a height where it stands. He may go
    // round a tank or over a plant room, not through either.
    float nearest = 1e9f;
    PressKey("W");
    for (int frame = 0; frame < 180; ++frame) {
        if (row.Flown)
            SteerToward(target);
        else
            Frames(1);
        const Vec3 at = player->GetTransform().Position() - gear->Middle;
        if (at.y < gear->Height) nearest = std::min(nearest, Math::Length(Vec3(at.x, 0, at.z)));
    }
    ReleaseKey("W");
    std::printf("%s: came to %.2f m from its middle, its side %.2f m out\n", row.Tank ? "tank" : "plant room", nearest,
                gear->Side);
    Screenshot(std::string("roof-gear-") + (row.Tank ? "tank" : "plant-room") + (row.Flown ? "-flown" : "-walked"));
    // Its core: a plant room is some 2 m or more across, the tank's drum 2.6 m.
    EXPECT_GT(nearest, 0.6f) << "the hero went into it";
}

INSTANTIATE_TEST_SUITE_P(Player, RoofGearTable,
                         ::testing::Values(RoofGearRow{Art::City::BuildingStyle::Tower, false, false},
                                           RoofGearRow{Art::City::BuildingStyle::Tower, false, true},
                                           RoofGearRow{Art::City::BuildingStyle::Brick, true, false}),
                         [](const auto& row) {
                             return std::string(row.param.Tank ? "WaterTank" : "PlantRoom") +
                                    (row.param.Flown ? "FlownInto" : "WalkedInto");
                         });

// Without the crash shield a flier who sprints into a tower at roof height is knocked out of the air and lands
// hard, but a blow and a fall from there leave him on his feet with health to spare. The same crash costs the
// same in every new game, whatever the game before it did: here after one that only started, and after itself.
TEST_F(PlayerPlaytest, AFlierWhoSprintsIntoATowerAtRoofHeightFallsAndGetsUpHurtButAliveTheSameInEveryGame) {
    StartInWorld();
    Seconds(3);
    std::vector<float> gotUpWith;
    for (int game = 0; game < 2; ++game) {
        SCOPED_TRACE(game ? "the second crash" : "the first crash");
        Relaunch();
        WaitUntilInWorld();
        // The Downtown Spire rises above its 6 m base, whose west face is at x = 83.1.
        const float wall = 83.1f;
        const float ground = PlaceAbove(wall - 12, 24, 0);
        const float height = ground + 15;
        player->Health.Current = player->Health.Max;
        ASSERT_TRUE(SprintFlyFrom({wall - 12, height, 24}, {wall + 4, height, 24}));
        const bool struck = RunUntil([&] { return player->CurrentRagdoll() != nullptr; }, std::chrono::seconds(2));
        ReleaseKey("Left Shift");
        ReleaseKey("W");
        ASSERT_TRUE(struck) << "the crash knocks him out of the air";
        EXPECT_GT(player->GetTransform().Position().y, ground + 10) << "struck high up";
        float lowest = player->Health.Current; // what his health bar showed at its emptiest while he lay there
        ASSERT_TRUE(RunUntil(
            [&] {
                lowest = std::min(lowest, player->Health.Current);
                return player->CurrentRagdoll() == nullptr || bool(player->Dead);
            },
            std::chrono::seconds(15)));
        EXPECT_FALSE(player->Dead) << "killed by a crash and a fall from a roof's height";
        EXPECT_LT(player->Health.Current, 80) << "the crash and the fall hurt";
        EXPECT_GE(lowest, player->Health.Current) << "the bar emptied below what he got up with";
        gotUpWith.push_back(player->Health.Current);
    }
    EXPECT_NEAR(gotUpWith[0], gotUpWith[1], 0.01f) << "the same crash hurt differently in two games";
}

TEST_F(PlayerPlaytest, AFallFromHighGlidesForwardUnderTheFlyCameraAndLands) {
    StartInWorld();
    Seconds(5);
    auto* controller = player->AnimController();
    Vec3 from = player->GetTransform().Position();
    PlaceAbove(from.x, from.z, 30);
    ASSERT_TRUE(RunUntil([&] { return controller->IsGliding(); }, std::chrono::seconds(2))) << "a high fall glides";
    auto* cameras = Game::Character::CameraManager::Instance();
    ASSERT_TRUE(cameras && cameras->GetCurrentCameraMode());
    EXPECT_EQ(cameras->GetCurrentCameraMode()->Type(), Game::Character::Modes::Type::Fly);
    Frames(10);
    Vec3 v = player->Get<RigidBody>()->Velocity();
    EXPECT_NEAR(Math::Length(Vec3(v.x, 0, v.z)), controller->superheroAirSpeed, 0.6f) << "carried forward";
    EXPECT_LT(v.y, 0.0f) << "gliding does not stop the fall";
    Seconds(0.8); // the camera's switch to its fly mode blends for up to a second
    Screenshot("glide");
    ASSERT_TRUE(RunUntil([&] { return !controller->IsGliding(); }, std::chrono::seconds(6)));
    ASSERT_TRUE(RunUntil([&] { return controller->AnimOnGround() || !player->Owner().ActiveInHierarchy(); },
                         std::chrono::seconds(3)));
    EXPECT_GT(Math::Length(player->GetTransform().Position() - from), 5.0f) << "the glide went somewhere";
}

TEST_F(PlayerPlaytest, TheSuperKickKnocksAPedestrianDeadAndShovesACar) {
    StartInWorld();
    Seconds(2);
    Game::HumanoidStatusNPC* victim = nullptr;
    for (auto* person : World::Current().FindAll<Game::HumanoidStatusNPC>())
        if (person->Owner().ActiveInHierarchy() && !person->Dead && !person->CurrentRagdoll() &&
            person->Health.Current <= 100 && !NearQuestStart(person->GetTransform().Position())) {
            victim = person;
            break;
        }
    ASSERT_TRUE(victim) << "a pedestrian walks near the start";
    auto* kick = player->GetInChildren<Game::Character::SuperKick>();
    ASSERT_TRUE(kick);
    SceneObject* button = kick->SuperKickButton.Get();
    ASSERT_TRUE(button);
    // Stay with the walker until the button offers the kick.
    ASSERT_TRUE(RunUntil(
        [&] {
            StandBefore(victim->GetTransform(), 1.3f);
            return button->ActiveInHierarchy();
        },
        std::chrono::seconds(3)))
        << "the kick button shows with a pedestrian in reach";
    float stamina = player->stats.stamina.Current;
    const Vec3 victimAt = victim->GetTransform().Position();
    TapKey("G");
    Frames(2);
    EXPECT_TRUE(Game::Character::SuperKick::isInKickState());
    EXPECT_NEAR(stamina - player->stats.stamina.Current, 50, 1) << "the kick costs 50 stamina";
    EXPECT_FALSE(victim->Dead) << "the hit lands half a second later";
    Seconds(0.3);
    Screenshot("super-kick");
    Seconds(0.3);
    EXPECT_TRUE(victim->Dead);
    EXPECT_EQ(victim->KilledByAbillity, Game::WeaponNameList::Ability);
    EXPECT_FALSE(Game::Character::SuperKick::isInKickState()) << "the kick is over";
    bool flying = false; // the corpse is a ragdoll of its own now, launched by the kick
    for (auto* mark : World::Current().FindAll<Game::Combat::RagdollMark>())
        for (auto* part : mark->Owner().GetAllInChildren<RigidBody>())
            if (Math::Distance(part->Position(), victimAt) < 8 && Math::Length(part->Velocity()) > 3) flying = true;
    EXPECT_TRUE(flying) << "the victim flies off limp";
    EXPECT_FALSE(button->ActiveInHierarchy()) << "no second kick at once";

    Game::Vehicle::DrivableCar* car = nullptr; // a parked one: traffic's drivers brake for a hero in their way
    for (auto* found : World::Current().FindAll<Game::Vehicle::DrivableCar>())
        if (!found->Controller() && (!car || Math::Distance(found->GetTransform().Position(), victimAt) <
                                                 Math::Distance(car->GetTransform().Position(), victimAt)))
            car = found;
    ASSERT_TRUE(car);
    RigidBody* carBody = car->MainRigidbody();
    player->stats.stamina.Set(player->stats.stamina.Max);
    // From the street side: the parked car's right flank faces the pavement, whose bins would be in reach too. The
    // hero stands as far from its flank as from the pedestrian.
    ASSERT_TRUE(car->VehicleSpecificPrefab);
    const float fromMiddle = car->VehicleSpecificPrefab->MaxWidth * 0.5f + 1.3f;
    player->GetTransform().SetPosition(car->GetTransform().Position() - car->GetTransform().Right() * 3.0f);
    StandBefore(car->GetTransform(), fromMiddle);
    Seconds(3);
    ASSERT_TRUE(RunUntil(
        [&] {
            StandBefore(car->GetTransform(), fromMiddle);
            return button->ActiveInHierarchy();
        },
        std::chrono::seconds(2)))
        << "a car in reach offers the kick 3 s after the last";
    Vec3 carFrom = carBody->Position();
    TapKey("G");
    Seconds(1.2);
    EXPECT_GT(Math::Distance(carBody->Position(), carFrom), 0.5f) << "the kick shoves the car";
    for (auto* wheel : car->AllWheels()) EXPECT_EQ(wheel->BrakeTorque, 0) << "and frees its brakes";
}

// A kick at a motorbike that a rider of the traffic sits on throws him off, and the bike, no longer held
// upright, is shoved.
TEST_F(PlayerPlaytest, TheSuperKickThrowsAMotorbikesRiderOff) {
    StartInWorld({1280, 720}, 3.5); // the settings apply behind a waiting panel first
    EmptyStreets();
    Game::Vehicle::DrivableMotorcycle* bike = nullptr;
    for (auto* found : World::Current().FindAll<Game::Vehicle::DrivableMotorcycle>())
        if (found->Owner().ActiveInHierarchy() && !found->Controller() &&
            (!bike || Math::Distance(found->GetTransform().Position(), player->GetTransform().Position()) <
                          Math::Distance(bike->GetTransform().Position(), player->GetTransform().Position())))
            bike = found;
    ASSERT_TRUE(bike) << "a motorbike stands in the city";
    SceneObject& riderObject = Game::PoolManager::Instance().GetFromPool(
        *Templates::Get("traffic/drivers/Civilian1"), bike->GetTransform().Position(), bike->GetTransform().Rotation());
    auto* rider = riderObject.Get<Game::DummyDriver>();
    ASSERT_TRUE(rider);
    riderObject.GetTransform().SetParent(&bike->GetTransform());
    rider->InitDriver(*bike);
    ASSERT_TRUE(rider->OnVehicle());
    RigidBody* body = bike->MainRigidbody();
    ASSERT_TRUE(body);
    auto* kick = player->GetInChildren<Game::Character::SuperKick>();
    ASSERT_TRUE(kick && kick->SuperKickButton);
    player->GetTransform().SetPosition(bike->GetTransform().Position() - bike->GetTransform().Right() * 3.0f);
    ASSERT_TRUE(RunUntil(
        [&] {
            player->stats.stamina.Set(player->stats.stamina.Max);
            StandBefore(bike->GetTransform(), 1.3f);
            return kick->SuperKickButton->ActiveInHierarchy();
        },
        std::chrono::seconds(4)))
        << "a motorbike in reach offers the kick";
    Vec3 from = body->Position();
    TapKey("G");
    Seconds(1.2);
    EXPECT_FALSE(rider->OnVehicle()) << "the rider is thrown off";
    EXPECT_EQ(body->Locks(), RotationLocks{}) << "the bike falls free";
    EXPECT_GT(Math::Distance(body->Position(), from), 0.3f) << "and is shoved";
    Screenshot("kick-motorbike-rider");
}

TEST_F(PlayerPlaytest, DeathDarkensTheScreenThenTheHeroWakesAtTheHospitalForAFee) {
    StartInWorld();
    Game::Character::PlayerInfoManager::SetMoney(800);
    auto* deaths = Game::Character::PlayerDieManager::Instance();
    ASSERT_TRUE(deaths && deaths->Links.DeadPanel && deaths->Links.BlackScreen && deaths->Links.DeadMessageText);
    player->OnHit(Game::DamageType::Explosion, nullptr, 10000, player->GetTransform().Position(), Vec3(0), 0);
    ASSERT_TRUE(player->Dead);
    auto* cameras = Game::Character::CameraManager::Instance();
    ASSERT_TRUE(cameras && cameras->GetCurrentCameraMode());
    EXPECT_EQ(cameras->GetCurrentCameraMode()->Type(), Game::Character::Modes::Type::Dead);
    EXPECT_EQ(cameras->CameraTarget.Get(), player->GetRagdollHips()) << "the dead view watches the body";
    ASSERT_TRUE(RunUntil([&] { return !player->Dead; }, std::chrono::seconds(3))) << "alive again behind the screen";
    EXPECT_EQ(cameras->GetCurrentCameraMode(), cameras->ActivateModeOnStart.Get());
    EXPECT_EQ(cameras->CameraTarget.Get(), &player->GetTransform());
    EXPECT_TRUE(deaths->Links.DeadPanel->Owner().ActiveInHierarchy());
    EXPECT_GE(deaths->Links.BlackScreen->Colour->a, deaths->BlackScreenLevel - 1e-3f);
    Vec3 hospital = World::Current().FindObject("HospitalPoint")->GetTransform().Position();
    EXPECT_LT(Math::Distance(player->GetTransform().Position(), hospital), 1.0f);
    EXPECT_EQ(WallAround(player->GetTransform()), "") << "he wakes looking down the street, not into a wall";
    ASSERT_TRUE(RunUntil([&] { return deaths->Links.DeadMessageText->Content.size() > 10; }, std::chrono::seconds(4)));
    Screenshot("dead-panel");
    ASSERT_TRUE(
        RunUntil([&] { return !deaths->Links.DeadPanel->Owner().ActiveInHierarchy(); }, std::chrono::seconds(15)))
        << "the screen clears";
    EXPECT_EQ(Game::Character::PlayerInfoManager::Money(), 300) << "the hospital charges 500";
    EXPECT_TRUE(ScreenShows("-500 money")) << "the feed tells what it cost";
    EXPECT_FALSE(ScreenShows("--500"));
    EXPECT_FLOAT_EQ(player->Health.Current, player->Health.Max);
    ASSERT_TRUE(deaths->Links.MenuManager && deaths->Links.MenuManager->CurrentPanel());
    EXPECT_EQ(deaths->Links.MenuManager->CurrentPanel()->Owner().Name(), "Character") << "the controls come back";
    Seconds(0.5);
    Screenshot("after-resurrection");
}

// A death at the wheel: the hero wakes on foot, so the controls that come back are his own, not the car's that
// were showing when he died.
TEST_F(PlayerPlaytest, AHeroWhoDiesAtTheWheelWakesOnFootWithTheOnFootControls) {
    StartInWorld({1280, 720}, 3.5, [] { return Taxi() != nullptr; });
    GetInto(*Taxi());
    auto* deaths = Game::Character::PlayerDieManager::Instance();
    ASSERT_TRUE(deaths && deaths->Links.MenuManager && deaths->Links.DeadPanel);
    ASSERT_TRUE(deaths->Links.MenuManager->CurrentPanel());
    const std::string driving = deaths->Links.MenuManager->CurrentPanel()->Owner().Name();
    EXPECT_NE(driving, "Character") << "at the wheel the car's controls show";
    player->OnHit(Game::DamageType::Explosion, nullptr, 10000, player->GetTransform().Position(), Vec3(0), 0);
    ASSERT_TRUE(RunUntil([&] { return !player->Dead; }, std::chrono::seconds(5))) << "alive again behind the screen";
    ASSERT_TRUE(
        RunUntil([&] { return !deaths->Links.DeadPanel->Owner().ActiveInHierarchy(); }, std::chrono::seconds(20)))
        << "the screen clears";
    Frames(2);
    EXPECT_FALSE(Game::Character::PlayerInteractionsManager::Instance()->IsInVehicle());
    ASSERT_TRUE(deaths->Links.MenuManager->CurrentPanel());
    EXPECT_EQ(deaths->Links.MenuManager->CurrentPanel()->Owner().Name(), "Character")
        << "the on-foot controls come back, not the car's";
    ASSERT_TRUE(Game::MiniMap::Instance());
    EXPECT_EQ(Game::MiniMap::Instance()->Target.Get(), &player->Owner()) << "the map follows the hero, not the wreck";
    Screenshot("after-death-at-the-wheel");
}

// Wherever on the way into or out of a car the hero dies, he wakes on foot with the on-foot controls, the get-in
// button comes back beside a car, and he can drive again.
TEST_F(PlayerPlaytest, AHeroWhoDiesGettingInOrOutOfACarWakesOnFootAndCanDriveAgain) {
    StartInWorld({1280, 720}, 3.5, [] { return Taxi() != nullptr; });
    EmptyStreets();
    Game::Character::PlayerInfoManager::SetMoney(0); // no fee, so no question after the death
    auto* hub = Game::Character::PlayerInteractionsManager::Instance();
    auto* deaths = Game::Character::PlayerDieManager::Instance();
    ASSERT_TRUE(hub && deaths && deaths->Links.MenuManager && deaths->Links.DeadPanel && deaths->Links.BlackScreen);
    auto* controls = player->AnimController();
    // The death sends the cars about the hero away (the parked ones come back later), so each time he takes
    // the parked car nearest to him.
    Ref<Game::Vehicle::DrivableCar> car;
    auto nearestParked = [&]() -> Game::Vehicle::DrivableCar* {
        Game::Vehicle::DrivableCar* nearest = nullptr;
        float best = 1e9f;
        for (auto* parked : World::Current().FindAll<Game::Vehicle::DrivableCar>()) {
            RigidBody* body = parked->MainRigidbody();
            if (parked->DummyDriver || !parked->Owner().ActiveInHierarchy() || !body ||
                Math::Length(body->Velocity()) > 0.5f || !parked->IsAbleToEnter() ||
                parked->Owner().Path().starts_with("PoolManager"))
                continue;
            float d = Math::Distance(parked->GetTransform().Position(), player->GetTransform().Position());
            if (d < best) best = d, nearest = parked;
        }
        return nearest;
    };
    // The city's parking places, each with the car it puts out when its street loads.
    std::vector<Vec3> parkings;
    if (SceneObject* vehicles = World::Current().FindObject("Vehicles"))
        for (size_t i = 0; i < vehicles->GetTransform().ChildCount(); ++i) {
            const Transform& place = vehicles->GetTransform().Child(i);
            auto* respawner = place.Owner().Get<Game::ObjectRespawner>();
            if (respawner && respawner->ObjectPrefab && respawner->ObjectPrefab->Get<Game::Vehicle::DrivableCar>())
                parkings.push_back(place.Position());
        }
    ASSERT_GE(parkings.size(), 2u);
    std::vector<Vec3> used = {player->GetTransform().Position()};
    auto carToTake = [&]() -> Game::Vehicle::DrivableCar& {
        if (!car || !car->Owner().ActiveInHierarchy()) {
            // A parking place far from those used, whose street loads afresh with its car.
            auto spare = [&](Vec3 place) {
                float nearest = 1e9f;
                for (Vec3 at : used) nearest = std::min(nearest, Math::Distance(place, at));
                return nearest;
            };
            Vec3 to = *std::max_element(parkings.begin(), parkings.end(),
                                        [&](Vec3 a, Vec3 b) { return spare(a) < spare(b); });
            PutHeroAt(to + Vec3(6, 0, 0));
            Seconds(2); // the streets about him load
            car = nullptr;
            EXPECT_TRUE(RunUntil(
                [&] {
                    car = nearestParked();
                    return car && Math::Distance(car->GetTransform().Position(), to) < 10;
                },
                std::chrono::seconds(10)))
                << "no car parked at " << to.x << ", " << to.z;
            used.push_back(to);
        }
        return *car;
    };
    auto startGetIn = [&] {
        StandBeside(carToTake(), 3);
        ASSERT_TRUE(RunUntil([&] { return hub->GetInVehicleButton->ActiveInHierarchy(); }, std::chrono::seconds(2)))
            << "the get-in button shows beside the car";
        Frames(1);
        Tap("GetInButton");
    };
    // Beside two parked cars the hero takes the one the get-in button offers.
    auto getIn = [&] {
        startGetIn();
        ASSERT_TRUE(RunUntil([&] { return hub->LastDrivableVehicle && SeatedIn(*hub->LastDrivableVehicle); },
                             std::chrono::seconds(10)))
            << "he never sat in a car";
        car = dynamic_cast<Game::Vehicle::DrivableCar*>(hub->LastDrivableVehicle.Get());
    };
    auto leave = [&] {
        ASSERT_TRUE(RunUntil([&] { return hub->IsPossibleGetOut(); }, std::chrono::seconds(5)));
        hub->GetOutFromVehicle(false);
    };
    auto startGetOut = [&] {
        getIn();
        leave();
    };
    struct Stage {
        const char* Name;
        std::function<void()> Start;
        std::function<bool()> Reached; ///< the moment of the death
    };
    const std::vector<Stage> stages = {
        {"walking to the door", startGetIn, [&] { return player->MoveToCar; }},
        {"sliding into the seat", startGetIn, [&] { return hub->IsInVehicle() && hub->MovePlayerToVehicle; }},
        {"sitting down", startGetIn, [&] { return hub->IsInVehicle() && !hub->MovePlayerToVehicle; }},
        {"climbing out", startGetOut, [&] { return !hub->IsInVehicle() && controls->IsGettingInOrOut(); }},
        {"just out", startGetOut,
         [&] { return !hub->IsInVehicle() && !controls->IsGettingInOrOut() && !player->GetTransform().Parent(); }},
    };
    for (const Stage& stage : stages) {
        SCOPED_TRACE(stage.Name);
        stage.Start();
        ASSERT_TRUE(RunUntil(stage.Reached, std::chrono::seconds(8)));
        player->OnHit(Game::DamageType::Explosion, nullptr, 10000, player->GetTransform().Position(), Vec3(0), 0);
        ASSERT_TRUE(player->Dead);
        Frames(5);
        EXPECT_EQ(deaths->Links.MenuManager->CurrentPanel(), deaths->Links.DeadPanel.Get())
            << "the dead screen stays up while he leaves the seat";
        const Ui::Image& black = *deaths->Links.BlackScreen;
        ASSERT_TRUE(
            RunUntil([&] { return !player->Dead && black.Colour && black.Colour->a == 0; }, std::chrono::seconds(25)))
            << "he wakes and the screen clears";
        Frames(2);
        EXPECT_FALSE(deaths->Links.DeadPanel->Owner().ActiveInHierarchy());
        Seconds(5); // the buttons change a while after a seat is left
        EXPECT_FALSE(hub->IsInVehicle());
        EXPECT_FALSE(player->GetTransform().Parent()) << "he wakes in the street, not in a seat";
        ASSERT_TRUE(deaths->Links.MenuManager->CurrentPanel());
        EXPECT_EQ(deaths->Links.MenuManager->CurrentPanel()->Owner().Name(), "Character")
            << "the on-foot controls come back";
        Screenshot(std::string("after-death-") + stage.Name);
        getIn();
        if (HasFatalFailure()) return;
        leave();
        ASSERT_TRUE(RunUntil([&] { return !controls->IsGettingInOrOut(); }, std::chrono::seconds(6)));
    }
}

TEST_F(PlayerPlaytest, AKillWhileDrivingRaisesTheOverallStreakButNoWeaponStreak) {
    StartInWorld({1280, 720}, 3.5, [] { return Taxi() != nullptr; });
    Game::Vehicle::DrivableCar* car = Taxi();
    GetInto(*car);
    auto* combos = Game::Character::ComboManager::Instance();
    ASSERT_TRUE(combos);
    int overall = 0, weapon = 0;
    combos->OverallComboEvent.Add([&](const Game::Character::ComboManager::ComboInfo&) { ++overall; });
    combos->WeaponComboEvent.Add([&](const Game::Character::ComboManager::ComboInfo&) { ++weapon; });
    SceneObject* victim = Templates::Spawn("weapons/TargetDummy"); // run over, say
    ASSERT_TRUE(victim);
    victim->GetTransform().SetPosition(car->GetTransform().Position() + car->GetTransform().Forward() * 4.0f);
    auto* entity = victim->Get<Game::HitEntity>();
    entity->Initialization(true, true);
    entity->Die(player.Get());
    Frames(2);
    EXPECT_EQ(overall, 1);
    EXPECT_EQ(weapon, 0) << "a driver's kill is no weapon's";
}

// The death screen takes the controls away, so their keys do nothing either: W, held as he dies, lets go, and
// neither it nor V, Shift and A, pressed while the message types, take him off or run him behind the black
// screen. Once the screen clears, W, held all along, walks him at once, as a player still holding it expects.
TEST_F(PlayerPlaytest, KeysHeldOrPressedBehindTheDeathScreenDoNothingAndWWalksOnceItClears) {
    StartInWorld();
    auto* deaths = Game::Character::PlayerDieManager::Instance();
    ASSERT_TRUE(deaths && deaths->Links.DeadPanel && deaths->Links.DeadMessageText);
    auto* controller = player->AnimController();
    PressKey("W");
    Seconds(0.5);
    player->OnHit(Game::DamageType::Explosion, nullptr, 10000, player->GetTransform().Position(), Vec3(0), 0);
    ASSERT_TRUE(player->Dead);
    ASSERT_TRUE(RunUntil([&] { return !player->Dead; }, std::chrono::seconds(3))) << "alive again behind the screen";
    ASSERT_TRUE(RunUntil([&] { return deaths->Links.DeadMessageText->Content.size() > 2; }, std::chrono::seconds(4)))
        << "while the message types";
    Vec3 woke = player->GetTransform().Position();
    PressKey("V");
    PressKey("Left Shift");
    PressKey("A");
    Seconds(1.5);
    EXPECT_FALSE(controller->IsSuperFlying()) << "V does not take off behind the screen";
    EXPECT_LT(Math::Distance(player->GetTransform().Position(), woke), 0.3f) << "W, Shift and A do not run him";
    ReleaseKey("V");
    ReleaseKey("Left Shift");
    ReleaseKey("A");
    ASSERT_TRUE(
        RunUntil([&] { return !deaths->Links.DeadPanel->Owner().ActiveInHierarchy(); }, std::chrono::seconds(15)))
        << "the screen clears";
    EXPECT_FALSE(controller->IsSuperFlying()) << "he wakes on foot";
    Vec3 shown = player->GetTransform().Position();
    EXPECT_TRUE(
        RunUntil([&] { return Math::Distance(player->GetTransform().Position(), shown) > 1; }, std::chrono::seconds(3)))
        << "W, held all along, walks him";
    ReleaseKey("W");
    TapKey("V");
    EXPECT_TRUE(RunUntil([&] { return controller->IsSuperFlying(); }, std::chrono::seconds(1)))
        << "V takes off once nothing covers its button";
}

// The hospital takes what the player has, up to its fee, and the feed tells exactly what it took.
TEST_F(PlayerPlaytest, AHeroShortOfTheHospitalFeePaysWhatHeHasAndTheFeedSaysNoMore) {
    StartInWorld();
    auto* deaths = Game::Character::PlayerDieManager::Instance();
    ASSERT_TRUE(deaths && deaths->Links.DeadPanel);
    struct Case {
        int Money;
        const char* Line; ///< the feed's line, or none
    };
    for (const Case& c : {Case{0, nullptr}, Case{200, "-200 money"}}) {
        Game::Character::PlayerInfoManager::SetMoney(c.Money);
        player->OnHit(Game::DamageType::Explosion, nullptr, 10000, player->GetTransform().Position(), Vec3(0), 0);
        ASSERT_TRUE(player->Dead);
        ASSERT_TRUE(
            RunUntil([&] { return !deaths->Links.DeadPanel->Owner().ActiveInHierarchy(); }, std::chrono::seconds(20)))
            << "the screen clears";
        EXPECT_EQ(Game::Character::PlayerInfoManager::Money(), 0) << c.Money;
        EXPECT_FALSE(ScreenShows("-500 money")) << c.Money << ": no fee shown that was not taken";
        if (c.Line) {
            EXPECT_TRUE(ScreenShows(c.Line));
        }
        Seconds(6); // the feed's lines fade before the next death
    }
}

// The developer panel wakes shown in a development build only. A release build hides it, and nothing the player
// does brings it back: neither death and revival, nor the pause panel, nor a vehicle's controls and the way back
// to the hero's own.
TEST_F(PlayerPlaytest, OnlyADevelopmentBuildShowsTheDevelopersPanel) {
    StartInWorld();
    auto* cheats = World::Current().Find<Game::Character::Cheats::CheatManager>();
    ASSERT_TRUE(cheats && cheats->cheatPanel);
    ASSERT_EQ(cheats->cheatPanel->ActiveSelf(), Device::IsDevelopmentBuild());
    if (Device::IsDevelopmentBuild()) return; // the rest is what a release build must never do
    bool everShown = false;
    auto watch = [&](double seconds) {
        for (int frame = 0; frame < int(seconds * 60); ++frame) {
            Frames(1);
            everShown |= cheats->cheatPanel->ActiveInHierarchy();
        }
    };
    watch(1);
    player->OnHit(Game::DamageType::Explosion, nullptr, 10000, player->GetTransform().Position(), Vec3(0), 0);
    auto* deaths = Game::Character::PlayerDieManager::Instance();
    ASSERT_TRUE(deaths && deaths->Links.DeadPanel);
    for (int i = 0; i < 20 * 60 && (player->Dead || deaths->Links.DeadPanel->Owner().ActiveInHierarchy()); ++i)
        watch(1.0 / 60);
    TapKey("Escape");
    watch(1);
    TapKey("Escape");
    watch(1);
    Game::UI::Controls::SetControlsByVehicle(Game::Vehicle::VehicleType::Car);
    watch(1);
    Game::UI::Controls::SetControlsSubPanel(Game::UI::ControlsType::Character, 0);
    watch(1);
    EXPECT_FALSE(everShown);
    for (const char* control : {"Experience", "Gems", "Weapon"})
        EXPECT_FALSE(Ui::FindControl(control)) << control << " can be pressed";
}

// The developer panel's last two buttons: "Next task" moves the marked quest on by one task, and "To waypoint"
// stands the hero on whatever lies below the map's waypoint, a roof or a street; with nothing below, he stays.
TEST_F(PlayerPlaytest, TheDevelopersPanelMovesTheMarkedQuestOnAndTakesTheHeroToTheWaypoint) {
    StartInWorld({1280, 720}, 3.5); // the settings apply behind a waiting panel first
    auto* cheats = World::Current().Find<Game::Character::Cheats::CheatManager>();
    ASSERT_TRUE(cheats && cheats->cheatPanel);
    cheats->cheatPanel->SetActive(true); // as a development build shows it
    Game::Qwest& first = Quest("FirstSteps");
    EnterStart(first);
    TapThroughDialogue();
    ASSERT_EQ(Hub().MarkedQwest, &first);
    Game::BaseTask* task = first.GetCurrentTask();
    ASSERT_TRUE(task && task->NextTask);
    Frames(2);
    // Folded behind its tab, the panel leaves the move stick to the thumb.
    EXPECT_TRUE(Engine::Ui::FindControl("MoveStick")) << "the folded panel covers the move stick";
    EXPECT_FALSE(Engine::Ui::FindControl("Task")) << "its buttons wait behind the tab";
    Tap("Open");
    Frames(2);
    Tap("Task");
    EXPECT_EQ(first.GetCurrentTask(), task->NextTask);
    TapThroughDialogue();

    auto* map = Game::MiniMap::Instance();
    ASSERT_TRUE(map && map->UserMark);
    const Art::City::NodeNetwork& walks = City().PedestrianNodes;
    Vec3 start = player->GetTransform().Position();
    Vec3 street = start;
    for (const auto& point : walks.Points)
        if (Math::Distance(point.Position, start) > 150) {
            street = point.Position;
            break;
        }
    ASSERT_GT(Math::Distance(street, start), 150);
    struct Case {
        const char* Where;
        Vec3 At;
        bool Moves;
    };
    for (const Case& c :
         {Case{"a street", street, true}, Case{"the open sea far off the island", {6000, 0, 6000}, false}}) {
        Vec3 before = player->GetTransform().Position();
        map->UserMark->GetTransform().SetPosition({c.At.x, -300, c.At.z}); // on the map's floor, as a tap puts it
        map->UserMark->SetActive(true);
        Frames(1);
        Tap("Teleport");
        Frames(3);
        Vec3 now = player->GetTransform().Position();
        if (!c.Moves) {
            EXPECT_LT(Math::Distance(now, before), 1) << c.Where;
            continue;
        }
        EXPECT_LT(Math::Distance(Vec3(now.x, 0, now.z), Vec3(c.At.x, 0, c.At.z)), 0.5f) << c.Where;
        EXPECT_NEAR(now.y, OnGround(c.At).y, 0.5f) << c.Where << ": on the ground, not under the city or in the sky";
        Seconds(1);
        EXPECT_TRUE(player->AnimController()->AnimOnGround()) << c.Where;
        EXPECT_NEAR(player->GetTransform().Position().y, OnGround(c.At).y, 0.3f) << c.Where << ": he stays there";
    }
    Screenshot("developer-panel-waypoint");
}

// On foot from the start in Downtown to the garage in the north-east, along the pavements and over the
// crossings, steered by the look pad alone with the sprint held: the hero never snags on a kerb, a prop or a
// corner. A car may knock him over on the way; he gets up and runs on.
TEST_F(PlayerPlaytest, TheHeroSprintsAcrossTheCityOnFootWithoutSnagging) {
    StartInWorld();
    const Art::City::NodeNetwork& walks = City().PedestrianNodes;
    auto nearestPoint = [&](Vec3 p) {
        int best = 0;
        for (int i = 0; i < int(walks.Points.size()); ++i)
            if (Math::Distance(walks.Points[size_t(i)].Position, p) <
                Math::Distance(walks.Points[size_t(best)].Position, p))
                best = i;
        return best;
    };
    const Art::City::Place* garage = City().FindPlace("Garage");
    ASSERT_TRUE(garage);
    int from = nearestPoint(player->GetTransform().Position()), to = nearestPoint(garage->Position);
    // The shortest way along the pavement network.
    std::vector<float> distance(walks.Points.size(), 1e30f);
    std::vector<int> previous(walks.Points.size(), -1);
    std::set<std::pair<float, int>> open{{0.0f, from}};
    distance[size_t(from)] = 0;
    while (!open.empty()) {
        auto [d, at] = *open.begin();
        open.erase(open.begin());
        for (const auto& link : walks.Points[size_t(at)].Links) {
            float through =
                d + Math::Distance(walks.Points[size_t(at)].Position, walks.Points[size_t(link.Target)].Position);
            if (through < distance[size_t(link.Target)]) {
                open.erase({distance[size_t(link.Target)], link.Target});
                distance[size_t(link.Target)] = through;
                previous[size_t(link.Target)] = at;
                open.insert({through, link.Target});
            }
        }
    }
    ASSERT_GE(previous[size_t(to)], 0) << "the pavements reach the garage";
    std::vector<Vec3> way;
    for (int at = to; at >= 0; at = previous[size_t(at)]) way.insert(way.begin(), walks.Points[size_t(at)].Position);
    ASSERT_GT(distance[size_t(to)], 300) << "a way across the city";

    // Onto the first point of the way, then run it.
    player->GetTransform().SetPosition(way.front() + Vec3(0, 0.3f, 0));
    player->Get<RigidBody>()->SetVelocity(Vec3(0));
    Seconds(1);
    PressKey("W");
    PressKey("Left Shift");
    size_t next = 1;
    int knockedDown = 0, snags = 0;
    double sinceProgress = 0;
    float closest = 1e30f;
    int frame = 0;
    bool halfway = false;
    while (next < way.size() && frame < 60 * 240) {
        if (!player->Owner().ActiveInHierarchy() || player->Dead) { // knocked over: he gets up on his own
            ++knockedDown;
            ASSERT_TRUE(RunUntil([&] { return player->Owner().ActiveInHierarchy() && !player->Dead; },
                                 std::chrono::seconds(30)));
            closest = 1e30f;
            sinceProgress = 0;
            continue;
        }
        if (Game::DialogManager::Instance().Showing()) { // someone in the street has a word for him
            for (int taps = 0; taps < 40 && Game::DialogManager::Instance().Showing(); ++taps) {
                TapKey("Return");
                Frames(3);
            }
            ASSERT_FALSE(Game::DialogManager::Instance().Showing()) << "the dialogue never ended";
            sinceProgress = 0;
            continue;
        }
        SteerToward(way[next]);
        ++frame;
        Vec3 at = player->GetTransform().Position();
        float left = Math::Distance(Vec3(way[next].x, 0, way[next].z), Vec3(at.x, 0, at.z));
        if (left < closest - 0.5f) {
            closest = left;
            sinceProgress = 0;
        } else if ((sinceProgress += 1.0 / 60) > 3) {
            ++snags;
            ADD_FAILURE() << "snagged at (" << at.x << ", " << at.y << ", " << at.z << ") on the way to point " << next
                          << " (" << way[next].x << ", " << way[next].z << ")";
            if (snags == 1) Screenshot("player-snagged");
            if (snags >= 3) break;
            ++next, closest = 1e30f, sinceProgress = 0; // past it, as a player would steer round
        }
        if (left < 2.5f) ++next, closest = 1e30f, sinceProgress = 0;
        if (!halfway && next >= way.size() / 2) {
            halfway = true;
            Screenshot("player-crossing-the-city");
        }
    }
    ReleaseKey("Left Shift");
    ReleaseKey("W");
    EXPECT_EQ(next, way.size()) << "reached the garage";
    EXPECT_LT(Math::Distance(player->GetTransform().Position(), garage->Position), 30);
    EXPECT_LE(knockedDown, 3) << "times knocked over on the way";
    std::printf("across the city: %.0f m of pavement in %.1f s, knocked over %d times\n", distance[size_t(to)],
                frame / 60.0, knockedDown);
}

// A swimmer off a quay swims in to the slipway and walks up it onto the street, where the pistol he put away to
// swim is in his hand again, drawn once and not in and out on the way.
TEST_F(PlayerPlaytest, ASwimmerSwimsToASlipwayAndWalksAshoreAndDrawsHisPistolAgain) {
    StartInWorld({1280, 720}, 3.5); // the settings apply behind a waiting panel first
    HoldWeapon("ServicePistol");
    auto* weapons = player->Get<Game::WeaponController>();
    const Game::Weapon* pistol = weapons->CurrentWeapon();
    ASSERT_TRUE(pistol && pistol->Name != "Fists");
    ASSERT_FALSE(City().Slipways.empty());
    const Art::City::Slipway& slip = City().Slipways.front();
    Vec3 shore{slip.At.x, 0, slip.At.y};
    Vec3 out{slip.Out.x, 0, slip.Out.y};
    player->GetTransform().SetPosition(shore + out * 30.0f + Vec3(0, -2, 0));
    player->GetTransform().SetRotation(Math::LookRotation(-out));
    player->Get<RigidBody>()->SetVelocity(Vec3(0));
    ASSERT_TRUE(RunUntil([&] { return player->IsSwiming; }, std::chrono::seconds(3)))
        << "off the slipway at (" << slip.At.x << ", " << slip.At.y << ") out (" << slip.Out.x << ", " << slip.Out.y
        << "), at " << player->GetTransform().Position().x << " " << player->GetTransform().Position().y << " "
        << player->GetTransform().Position().z;
    Game::Character::CameraManager::Instance()->GetCurrentCameraMode()->Reset();
    Seconds(1);
    Screenshot("player-swimming");
    const Game::Weapon* held = weapons->CurrentWeapon();
    EXPECT_TRUE(held && held->Name == "Fists") << "the pistol is put away to swim";
    int changes = 0; // of the weapon in hand on the way in
    PressKey("W");
    bool ashore = RunUntil(
        [&] {
            SteerToward(shore - out * 4.0f);
            if (weapons->CurrentWeapon() != std::exchange(held, weapons->CurrentWeapon())) ++changes;
            return !player->IsSwiming && player->AnimController()->AnimOnGround() &&
                   Math::Dot(player->GetTransform().Position() - shore, out) < -1;
        },
        std::chrono::seconds(30));
    ReleaseKey("W");
    Vec3 at = player->GetTransform().Position();
    ASSERT_TRUE(ashore) << "still at (" << at.x << ", " << at.y << ", " << at.z << "), swimming " << player->IsSwiming;
    Seconds(0.5);
    Screenshot("player-ashore");
    EXPECT_GT(at.y, -0.5f) << "on the street";
    EXPECT_EQ(weapons->CurrentWeapon(), pistol) << "the pistol is back in hand on the shore";
    EXPECT_LE(changes, 1) << "the pistol came out and went away again on the way in";
    float before = at.y;
    PressKey("Space");
    EXPECT_TRUE(RunUntil([&] { return player->GetTransform().Position().y > before + 1; }, std::chrono::seconds(1)))
        << "and can jump again";
    ReleaseKey("Space");
}

// A body lying against a building's wall, and the hero driving the taxi across the pavement into it under full
// throttle: the car crushes the body against the wall, and the body stays on the street's side of it.
TEST_F(PlayerPlaytest, ABodyPinnedToABuildingsWallByACarStaysOnTheStreetsSide) {
    StartInWorld({1280, 720}, 3.5, [&] { return Taxi() != nullptr; });
    Game::Vehicle::DrivableCar* car = Taxi();
    ASSERT_TRUE(car);
    const Vec3 carAt = car->GetTransform().Position();
    RaycastHit wall;
    bool found = false;
    for (Vec3 side : {car->GetTransform().Right(), -car->GetTransform().Right()}) {
        RaycastHit hit;
        if (Physics::Raycast(carAt + Vec3(0, 1, 0), Math::Normalize(Vec3(side.x, 0, side.z)), hit, 25,
                             Layers::Mask({"SimpleStaticObject"}), TriggerInteraction::Ignore) &&
            std::abs(hit.Normal.y) < 0.1f && (!found || hit.Distance < wall.Distance)) {
            wall = hit;
            found = true;
        }
    }
    ASSERT_TRUE(found) << "no wall beside the taxi's street";
    const Vec3 out(wall.Normal.x, 0, wall.Normal.z);
    auto outside = [&](Vec3 p) { return Math::Dot(p - wall.Point, out); }; // below zero inside the wall
    Game::HumanoidStatusNPC* person = Passerby();
    ASSERT_TRUE(person) << "nobody on the streets";
    const Vec3 lay = OnGround(wall.Point + out * 0.4f);
    SceneObject* body = LayDeadAt(*person, lay + Vec3(0, 0.05f, 0), out);
    ASSERT_TRUE(body) << "no body lies at the wall";
    Seconds(1);
    // The cars parked at the kerb there are taken away: the taxi comes across the pavement in a straight line.
    for (auto* parked : World::Current().FindAll<Game::Vehicle::DrivableCar>())
        if (parked != car && Math::Distance(parked->GetTransform().Position(), wall.Point) < 12)
            parked->Owner().SetActive(false);
    RigidBody* carBody = car->MainRigidbody();
    DriveFrom(*car, OnGround(wall.Point + out * 9.0f) + Vec3(0, 0.3f, 0), -out);
    float deepest = 100, carNearest = 100, lowest = 100;
    PressKey("W");
    for (int i = 0; i < 300 && body->ActiveInHierarchy(); ++i) {
        Frames(1);
        carNearest = std::min(carNearest, outside(carBody->Position()));
        for (RigidBody* part : body->GetAllInChildren<RigidBody>()) {
            deepest = std::min(deepest, outside(part->Position()));
            lowest = std::min(lowest, part->Position().y - lay.y);
        }
        if (i == 120) Screenshot("body-pinned-to-a-wall");
    }
    ReleaseKey("W");
    std::printf("the car's middle came to %.2f m from the wall; the body's parts at least %.2f m out of it and at "
                "most %.2f m below where it lay\n",
                carNearest, deepest, -lowest);
    EXPECT_LT(carNearest, 3.5f) << "the car never reached the wall";
    EXPECT_GT(deepest, -0.1f) << "the body was pushed into the wall";
    EXPECT_GT(lowest, -0.5f) << "the body was pushed under the street";
}

} // namespace

namespace {
// A crash into something fixed costs the car ten points a metre per second of the blow, once; the driver
// belted in takes none of it himself. Only a wreck that blows up kills him.
TEST_F(PlayerPlaytest, ACarDrivenIntoAWallLosesHealthOnceForTheBlowAndItsDriverNone) {
    StartInWorld({1280, 720}, 3.5, [] { return Taxi() != nullptr; });
    Game::Vehicle::DrivableCar& taxi = *Taxi();
    GetInto(taxi);
    Seconds(1);
    Game::Vehicle::VehicleStatus& status = *taxi.GetVehicleStatus();
    const Transform& frame = taxi.GetTransform();
    SceneObject& wall = SceneObject::Create("Wall");
    wall.SetLayer(Layers::FromName("SimpleStaticObject"));
    wall.GetTransform().SetPose(frame.Position() + frame.Forward() * 8.0f + Vec3(0, 1, 0), frame.Rotation());
    wall.Add<BoxCollider>().SetSize({6, 3, 1});
    Frames(2);
    const float before = status.Health.Current;
    taxi.MainRigidbody()->SetVelocity(frame.Forward() * 18.0f);
    Seconds(2);
    const float lost = before - status.Health.Current;
    EXPECT_GT(lost, taxi.DamagePerSpeed * (18 - 4)) << "the blow at 18 m/s";
    EXPECT_LE(lost, taxi.DamagePerSpeed * 18) << "counted once, not at every contact of the crash";
    EXPECT_FLOAT_EQ(player->Health.Current, player->Health.Max) << "the driver is not hurt by his own crash";
    EXPECT_TRUE(SeatedIn(taxi));
}
} // namespace

// The Downtown station's pit: stairs down along x to a landing 4 m below the street, between side walls at
// z = -40 and z = -36. Its station is switched off, so that the hero stays in the pit instead of being taken in.
class StationPitPlaytest : public PlayerPlaytest {
protected:
    void EnterThePit() {
        StartInWorld();
        for (const Art::City::MetroEntrance& e : City().MetroEntrances)
            if (e.Min.x < 90.8f && e.Max.x > 90.8f && e.Min.y == -40) pit_ = &e;
        ASSERT_TRUE(pit_) << "the Downtown station's pit has moved";
        for (const auto& station : Game::Metro::MetroManager::Instance().Metros)
            station->Get<BoxCollider>()->SetEnabled(false);
    }
    float Landing() const { return pit_->Top - Art::City::MetroDepth; }
    float Wall() const { return pit_->Min.y; } ///< the face of the wall on the hero's right going down
    const Art::City::MetroEntrance& Pit() const { return *pit_; }
    void PutAt(Vec3 at) {
        player->GetTransform().SetPosition(at);
        player->Get<RigidBody>()->SetVelocity(Vec3(0));
    }

private:
    const Art::City::MetroEntrance* pit_ = nullptr;
};

// A hero pressed into the wall at the foot of the pit, his middle a few centimetres into its face as a sprinting
// flier's came, still feels the landing under him and stays on it: the floor reaches under the walls.
TEST_F(StationPitPlaytest, AHeroPressedIntoTheWallAtThePitsFootStillFeelsTheLanding) {
    EnterThePit();
    const Game::Character::SurfaceSensor& sensor = *player->AnimController()->SurfaceSensor;
    for (float into : {0.07f, 0.3f}) {
        SCOPED_TRACE(into);
        PutAt({90.8f, Landing() + 0.02f, Wall() - into});
        Frames(1);
        EXPECT_TRUE(sensor.AboveGround()) << "lost the floor";
        EXPECT_NEAR(sensor.CurrGroundSurfaceHeight(), Landing(), 0.01f);
        Seconds(1);
        EXPECT_GT(player->GetTransform().Position().y, Landing() - 0.1f) << "sank through the landing";
    }
}

// Knocked down against the pit's side wall in a pose whose hips reach past its face, as a flier lying flat along
// his heading does, the hero's body falls onto the landing, not through the wall under the street, and he gets up
// there.
TEST_F(StationPitPlaytest, ABodyKnockedDownWithItsHipsPastThePitsWallLiesOnTheLandingAndGetsUpThere) {
    EnterThePit();
    PutAt({90.8f, Landing() + 0.05f, Wall() + 0.34f});
    Seconds(0.5);
    Transform* hips = player->GetHips();
    ASSERT_TRUE(hips);
    const Vec3 pose = hips->Position();
    hips->SetPosition({pose.x, pose.y, Wall() - 0.6f});
    player->ReplaceOnRagdoll(true, false);
    ASSERT_TRUE(player->CurrentRagdoll());
    float lowest = 100, outmost = 0;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        if (Transform* body = player->GetRagdollHips()) {
            lowest = std::min(lowest, body->Position().y);
            outmost = std::min(outmost, body->Position().z - Wall());
        }
    }
    EXPECT_GT(lowest, Landing() - 0.2f) << "the body fell under the street";
    EXPECT_GT(outmost, -0.2f) << "the body lay beyond the wall";
    ASSERT_TRUE(RunUntil([&] { return player->Owner().ActiveSelf(); }, std::chrono::seconds(15))) << "never got up";
    Seconds(1);
    const Vec3 up = player->GetTransform().Position();
    EXPECT_GT(up.y, Landing() - 0.1f);
    EXPECT_GT(up.z, Wall());
}

// A body lying at the foot of the pit's end wall cannot be squeezed through it: a car driven at the stairs
// under full throttle is held at their head by the bollards, and a blast beside the body throws it against the
// walls without carrying it through them into the ground beneath the street.
TEST_F(StationPitPlaytest, ABodyAtTheFootOfThePitsWallIsNotPushedThroughItByACarOrABlast) {
    EnterThePit();
    Game::Vehicle::DrivableCar* car = Taxi();
    ASSERT_TRUE(car);
    Game::HumanoidStatusNPC* person = Passerby();
    ASSERT_TRUE(person) << "nobody on the streets";
    const Vec3 down(Pit().Down.x, 0, Pit().Down.y);
    const Vec2 mid = (Pit().Min + Pit().Max) * 0.5f;
    const float length = std::abs(glm::dot(Pit().Max - Pit().Min, Pit().Down));
    const Vec3 head(Pit().Head().x, Pit().Top, Pit().Head().y);
    const Vec3 face = head + down * length; // the end wall's face, at street height
    auto past = [&](Vec3 p) { return Math::Dot(p - face, down); };
    const Vec3 lay = Vec3(mid.x, Landing() + 0.05f, mid.y) + down * (length * 0.5f - 0.5f);
    SceneObject* body = LayDeadAt(*person, lay, -down); // watched: first the corpse, then a knocked-down body
    ASSERT_TRUE(body) << "no body lies at the wall";
    float lowest = 100, outmost = -100;
    auto watch = [&](int frames, const std::function<void()>& each) {
        for (int i = 0; i < frames && body->ActiveInHierarchy(); ++i) {
            Frames(1);
            if (each) each();
            for (RigidBody* part : body->GetAllInChildren<RigidBody>()) {
                lowest = std::min(lowest, part->Position().y);
                outmost = std::max(outmost, past(part->Position()));
            }
        }
    };
    watch(60, {});

    RigidBody* carBody = car->MainRigidbody();
    DriveFrom(*car, head - down * 8.0f + Vec3(0, 0.3f, 0), down);
    float carMost = -100;
    PressKey("W");
    watch(300, [&] { carMost = std::max(carMost, past(carBody->Position())); });
    ReleaseKey("W");
    EXPECT_GT(carMost, -length - 4) << "the car never came to the stairs";
    EXPECT_LT(carMost, -length) << "the car's middle passed the head of the stairs";

    // A blast throws a knocked-down body, not a corpse, so a second passer-by is laid at the wall for it.
    Game::HumanoidStatusNPC* other = Passerby(person);
    ASSERT_TRUE(other) << "only one person on the streets";
    other->GetTransform().SetPosition(lay + Vec3(0, 0, 1.0f));
    other->GetTransform().SetRotation(Math::LookRotation(-down));
    Frames(2);
    other->ReplaceOnRagdoll(true, Vec3(0));
    ASSERT_TRUE(other->CurrentRagdoll());
    body = other->CurrentRagdoll();
    Frames(10);
    SceneObject& blast = Game::PoolManager::Instance().GetFromPool(
        *Templates::Get("effects/explosions/RocketBlast"), lay - down * 1.2f + Vec3(0, 0.4f, 0), Math::Identity);
    blast.Get<Game::ExplosionBase>()->Init(player.Get(), 10, 4, {});
    float thrown = 0;
    watch(120, [&] {
        for (RigidBody* part : body->GetAllInChildren<RigidBody>())
            thrown = std::max(thrown, Math::Dot(part->Velocity(), down));
    });
    std::printf("thrown at the wall at up to %.1f m/s; the bodies' parts at most %.2f m past its face, lowest %.2f m "
                "(the landing %.2f m)\n",
                thrown, outmost, lowest, Landing());
    EXPECT_GT(thrown, 1.0f) << "the blast never threw the body at the wall";
    EXPECT_LT(outmost, 0.1f) << "the body was pushed through the wall";
    EXPECT_GT(lowest, Landing() - 0.3f) << "the body fell under the street";
}
