// People in the real city, drawn by the game's renderer: a crowd of every kind of person on the Downtown
// street, walkers striding with their own root motion, and a knocked-down body that falls onto the street and
// comes to rest there and falls asleep.

#include "WorldPlaytest.h"

#include <algorithm>
#include <string>
#include <vector>

#include "art/characters/BodyCatalogue.h"
#include "art/city/CityDescription.h"
#include "art/city/CityLayout.h"
#include "art/city/CityModel.h"
#include "engine/animation/Animator.h"
#include "engine/assets/Templates.h"
#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Sun.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/combat/npc/SmartHumanoidController.h"
#include "game/combat/npc/StatusNPC.h"
#include "game/framework/sectors/SectorManager.h"
#include "game/framework/stash/ObjectRespawner.h"
#include "game/traffic/metro/Metro.h"
#include "game/traffic/metro/MetroManager.h"

using namespace Engine;
using namespace Testing;

namespace {

class PeoplePlaytest : public Playtest {
protected:
    void SetUp() override {
        Playtest::SetUp();
        Start("", {1280, 720});
        SceneObject::Create("RootCity").Add<Art::City::CityModel>();
        SceneObject& sun = SceneObject::Create("Sun");
        sun.GetTransform().SetForward(Math::Normalize(Vec3{0.55f, -0.42f, 0.72f}));
        sun.Add<Sun>();
        SceneObject& eye = SceneObject::Create("Camera");
        eye.SetTag("MainCamera");
        camera = &eye.Add<Camera>();
        Art::City::CityDescription description;
        ASSERT_TRUE(Art::City::CityDescription::Load("city/Island", description));
        const Art::City::CityLayout layout = Art::City::BuildLayout(description);
        const Art::City::Place* place = layout.FindPlace("Start");
        ASSERT_NE(place, nullptr);
        start = place->Position;
    }
    SceneObject& Place(const std::string& name, Vec3 at, float yaw) {
        SceneObject* person = Templates::Spawn(name);
        EXPECT_NE(person, nullptr) << name;
        person->GetTransform().SetPose(at, Math::Euler(0, yaw, 0));
        return *person;
    }
    Camera* camera = nullptr;
    Vec3 start{0};
};

TEST_F(PeoplePlaytest, ACrowdOfEveryKindOfPersonStandsAndWalksOnTheStreet) {
    std::vector<std::string> names = Art::Characters::LineUpNames();
    std::vector<Animator*> walkers;
    for (size_t i = 0; i < names.size(); ++i) {
        Vec3 at = start + Vec3(float(i % 10) * 1.3f - 6, 0, 5 + float(i / 10) * 1.6f);
        SceneObject& person = Place("people/" + names[i], at, 180 + float(i % 5) * 20 - 40);
        Animator& animator = *person.Get<Animator>();
        if (i % 3 == 0 && animator.HasParameter(NameHash("Walk"))) {
            animator.SetBool("Walk", true);
            walkers.push_back(&animator);
        }
    }
    ASSERT_FALSE(walkers.empty());
    std::vector<Vec3> from;
    for (Animator* walker : walkers) from.push_back(walker->GetTransform().Position());
    camera->GetTransform().SetPosition(start + Vec3(0, 1.7f, -2));
    camera->GetTransform().LookAt(start + Vec3(0, 1.1f, 7));
    Seconds(2);
    for (size_t i = 0; i < walkers.size(); ++i)
        EXPECT_GT(Math::Distance(walkers[i]->GetTransform().Position(), from[i]), 1.5f)
            << "a walker's own stride carries it along";
    Screenshot("people-on-the-street");
}

TEST_F(PeoplePlaytest, AKnockedDownBodyFallsOntoTheStreetAndComesToRest) {
    SceneObject& body = Place("people/ragdolls/Police2", start + Vec3(0, 1.5f, 4), 30);
    for (RigidBody* part : body.GetAllInChildren<RigidBody>()) part->SetVelocity({1.5f, 0, 2});
    camera->GetTransform().SetPosition(start + Vec3(2.5f, 1.8f, 2));
    Seconds(4);
    camera->GetTransform().LookAt(body.Find("metarig/hips")->GetTransform().Position());
    for (RigidBody* part : body.GetAllInChildren<RigidBody>()) {
        EXPECT_LT(Math::Length(part->Velocity()), 0.1f) << part->Owner().Name();
        EXPECT_GT(part->GetTransform().Position().y, start.y - 0.05f) << part->Owner().Name() << " is on the street";
        EXPECT_LT(part->GetTransform().Position().y, start.y + 0.6f) << part->Owner().Name() << " lies down";
    }
    Screenshot("people-knocked-down");
    // Lying still, the whole body falls asleep, so the street's meshes stop testing its limbs in every step.
    auto asleep = [&] {
        for (RigidBody* part : body.GetAllInChildren<RigidBody>())
            if (!part->IsSleeping()) return false;
        return true;
    };
    EXPECT_TRUE(RunUntil(asleep, std::chrono::seconds(10)))
        << "a body lying still goes on being tested against the street";
}

// Bodies of every build lie still and go to sleep soon after they come down, each on its own patch of street.
// Some shake in their joints while lying still, one limb or another turning faster than a still limb may, and
// went on being tested against the street for as long as they lay there.
TEST_F(PeoplePlaytest, KnockedDownBodiesOfEveryBuildFallAsleepSoonAfterTheyLand) {
    const std::vector<std::string> names = {"Civilian14", "Civilian9", "Police1", "Gang2", "Mafia1", "BossMafia"};
    std::vector<SceneObject*> bodies;
    for (size_t i = 0; i < names.size(); ++i) {
        SceneObject& body = Place("people/ragdolls/" + names[i], start + Vec3(float(i) * 2.5f - 6, 1.2f, 6), 70);
        for (RigidBody* part : body.GetAllInChildren<RigidBody>()) part->SetVelocity({0, 0, 1.5f});
        bodies.push_back(&body);
    }
    auto asleep = [](const SceneObject* body) {
        for (RigidBody* part : body->GetAllInChildren<RigidBody>())
            if (!part->IsSleeping()) return false;
        return true;
    };
    RunUntil([&] { return std::all_of(bodies.begin(), bodies.end(), asleep); }, std::chrono::seconds(7));
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_TRUE(asleep(bodies[i])) << names[i] << " still awake 7 s after it was knocked down";
        Vec3 hips = bodies[i]->Find("metarig/hips")->GetTransform().Position();
        EXPECT_LT(hips.y, start.y + 0.6f) << names[i] << " lies down";
    }
}

// Every warning of a quiet controllers' pool that ran out, while the fixture lives.
class PeopleInTheCity : public WorldPlaytest {
protected:
    void TearDown() override {
        Log::SetSink(nullptr, nullptr);
        WorldPlaytest::TearDown();
    }
    void CountPoolsRunningOut() { Log::SetSink(&PeopleInTheCity::Heard, &ranOut); }
    static void Heard(LogLevel level, std::string_view line, void* context) {
        if (level == LogLevel::Warning && line.find("exceed maximum object count") != std::string_view::npos)
            static_cast<std::vector<std::string>*>(context)->emplace_back(line);
    }
    /// Puts the hero at `point` in one step, as the game's own moves do, and runs until the sectors follow.
    bool JumpTo(Vec3 point) {
        const Game::SectorManager& sectors = Game::SectorManager::Instance();
        player->GetTransform().SetPosition(point + Vec3(0, 0.1f, 0));
        player->Get<RigidBody>()->SetVelocity(Vec3(0));
        return RunUntil([&] { return sectors.ViewerSector() == sectors.GetSector(point); }, std::chrono::seconds(4));
    }
    std::vector<std::string> ranOut;
};

std::vector<Game::ObjectRespawner*> MensRespawnersAwake() {
    std::vector<Game::ObjectRespawner*> found;
    for (Game::ObjectRespawner* respawner : World::Current().FindAll<Game::ObjectRespawner>())
        if (respawner->IsActiveAndEnabled() && respawner->ObjectType == Game::RespawnedObjectType::Entity &&
            respawner->ObjectPrefab)
            found.push_back(respawner);
    return found;
}

// The pavement point at the middle of the block that holds the most men's marks, at least three sectors from
// where the hero stands, so that the jump leaves his whole block behind.
Vec3 BusiestBlockAway(const Game::SectorManager& sectors, Vec3 from) {
    const int count = int(sectors.SectorCount());
    std::vector<int> marks(static_cast<size_t>(count), 0);
    for (Game::ObjectRespawner* respawner : World::Current().FindAll<Game::ObjectRespawner>(true))
        if (respawner->ObjectType == Game::RespawnedObjectType::Entity && respawner->ObjectPrefab)
            if (int sector = sectors.GetSector(respawner->GetTransform().Position()); sector >= 0)
                ++marks[size_t(sector)];
    const int here = sectors.GetSector(from);
    int best = -1, most = 0;
    for (int sector = 0; sector < count; ++sector) {
        if (sectors.DistanceInSectors(sector, here) < 3) continue;
        int block = 0;
        for (int around : sectors.GetAroundSectors(sector)) block += marks[size_t(around)];
        if (block > most) best = sector, most = block;
    }
    const Vec3 centre = sectors.GetSectorCenter(best);
    const Game::RoadMap& pavements = *Game::TrafficManager::Instance()->m_RoadMapPedestrian;
    Vec3 nearest = centre;
    for (int i = 0; i < pavements.Count(); ++i)
        if (Math::Distance(pavements[i].Point, centre) < Math::Distance(nearest, centre) || nearest == centre)
            nearest = pavements[i].Point;
    return nearest;
}

int PeopleOutOfReach(const Game::SectorManager& sectors) {
    int outside = 0;
    for (Game::BaseNPC* npc : World::Current().FindAll<Game::BaseNPC>())
        if (npc->Owner().ActiveInHierarchy() && !sectors.IsInActiveSector(npc->GetTransform().Position())) ++outside;
    return outside;
}

} // namespace

// The launch (the loading camera to the world's), waking at the hospital and leaving the metro each move the
// viewer across the city in one step. The people of the block he left hold the quiet controllers that the people
// of the block he arrives in need, so they must go back first: no pool may run out, and every man of the new
// block must be standing at his mark as it wakes, not a second later.
TEST_F(PeopleInTheCity, AJumpAcrossTheCityEmptiesTheOldBlockBeforeTheNewOneFills) {
    CountPoolsRunningOut();
    StartInWorld();
    Seconds(3);
    Game::SectorManager& sectors = Game::SectorManager::Instance();
    const Vec3 from = player->GetTransform().Position();
    const Vec3 to = BusiestBlockAway(sectors, from);
    ASSERT_GT(MensRespawnersAwake().size(), 20u) << "the start's block has its men out";
    ASSERT_TRUE(JumpTo(to)) << "the sectors never followed the jump";
    Seconds(0.1);
    std::vector<std::string> waiting;
    for (Game::ObjectRespawner* respawner : MensRespawnersAwake())
        if (!respawner->ControlledObject()) waiting.push_back(respawner->Owner().Name());
    EXPECT_TRUE(waiting.empty()) << waiting.size() << " marks of the new block still empty, first "
                                 << (waiting.empty() ? "" : waiting.front());
    Seconds(1.5);
    EXPECT_TRUE(ranOut.empty()) << ranOut.size() << " times a pool ran out: " << (ranOut.empty() ? "" : ranOut.front());
    EXPECT_EQ(PeopleOutOfReach(sectors), 0) << "nobody stays behind in the block he left";
}

// Jumping on again before a second has passed: the men the last jump placed are still in their first second out
// of the pool, and they too go back as their block is left. Left standing there, they would hold the quiet
// controllers the next block needs.
TEST_F(PeopleInTheCity, AJumpOnWithinASecondSendsBackTheMenTheLastJumpPlaced) {
    CountPoolsRunningOut();
    StartInWorld();
    Seconds(3);
    const Game::SectorManager& sectors = Game::SectorManager::Instance();
    const Vec3 start = player->GetTransform().Position();
    ASSERT_TRUE(JumpTo(BusiestBlockAway(sectors, start))) << "the sectors never followed the first jump";
    ASSERT_GT(MensRespawnersAwake().size(), 20u) << "the busy block has its men out";
    ASSERT_TRUE(JumpTo(start)) << "the sectors never followed the jump back";
    EXPECT_EQ(PeopleOutOfReach(sectors), 0) << "the men placed a moment ago stay behind in the block he left";
    Seconds(1.5);
    EXPECT_TRUE(ranOut.empty()) << ranOut.size() << " times a pool ran out: " << (ranOut.empty() ? "" : ranOut.front());
}

// A respawner's man stands about on a quiet controller of his own; handed back and taken again by someone who
// asks for nothing else, he is the template's person again, a walker, and not the respawner's idler.
TEST_F(PeopleInTheCity, APersonTakenFromThePoolAgainStartsAsHisTemplateMadeHim) {
    StartInWorld();
    EmptyStreets();
    Game::PoolManager& pools = Game::PoolManager::Instance();
    SceneObject& civilian = *Templates::Get("npc/Civilian1");
    const Vec3 at = OnGround(player->GetTransform().Position() + player->GetTransform().Forward() * 6.0f);
    SceneObject& first = pools.GetFromPool(civilian, at, Math::Identity);
    auto* npc = first.Get<Game::BaseNPC>();
    ASSERT_NE(npc, nullptr);
    ASSERT_EQ(npc->CurrentControllerType(), Game::BaseNPC::NPCControllerType::Pedestrian) << "the template's walker";
    npc->QuietControllerType = Game::BaseNPC::NPCControllerType::Simple; // as a respawner takes him
    npc->ChangeController(Game::BaseNPC::NPCControllerType::Simple);
    Frames(2);
    pools.ReturnToPool(&first);
    Frames(2);

    SceneObject& again = pools.GetFromPool(civilian, at, Math::Identity);
    ASSERT_EQ(&again, &first) << "the pool hands the same copy out again";
    EXPECT_EQ(npc->QuietControllerType, Game::BaseNPC::NPCControllerType::Pedestrian);
    EXPECT_EQ(npc->CurrentControllerType(), Game::BaseNPC::NPCControllerType::Pedestrian);
    pools.ReturnToPool(&again);
}

// Up from the metro: the block at the exit wakes while he walks up the stairs, and its men stay at their marks
// for him to find in the street, not sent back because the ride's cutscene is still running. Coming up near
// where he went down, the sectors both blocks share never wake again; their men went back while he was below
// and are placed again for him all the same.
TEST_F(PeopleInTheCity, TheStreetAtTheMetroExitHasItsPeopleWhenTheHeroComesUp) {
    StartInWorld();
    Seconds(3);
    Game::Metro::MetroManager& metro = Game::Metro::MetroManager::Instance();
    const Game::SectorManager& sectors = Game::SectorManager::Instance();
    const Vec3 start = player->GetTransform().Position();
    struct Ride {
        const char* to;
        bool sharesSectors;
    };
    for (const Ride& ride : {Ride{"Metro3", false}, Ride{"Metro1", true}}) {
        SCOPED_TRACE(ride.to);
        auto station = std::find_if(metro.Metros.begin(), metro.Metros.end(),
                                    [&](const auto& m) { return m && m->Owner().Name() == ride.to; });
        ASSERT_NE(station, metro.Metros.end());
        ASSERT_TRUE(JumpTo(start)) << "the sectors never came back to the start";
        const int exit = sectors.GetSector((*station)->EnterPoint->Position());
        const std::vector<int> there = sectors.GetAroundSectors(exit);
        const std::vector<int> here = sectors.GetAllActiveSectors();
        ASSERT_EQ(std::any_of(there.begin(), there.end(),
                              [&](int s) { return std::find(here.begin(), here.end(), s) != here.end(); }),
                  ride.sharesSectors);
        metro.InMetro = true; // down at the station he stands at
        Seconds(3);
        (*station)->ExitFromMetro();
        ASSERT_TRUE(RunUntil([&] { return !metro.InMetro; }, std::chrono::seconds(15))) << "the hero never came up";
        // The ride is no motion through the city: the block round him at the exit wakes, not the one beyond it.
        ASSERT_LT(sectors.DistanceInSectors(sectors.ViewerSector(), exit), 1.5f) << "up at the exit";
        std::vector<int> awake = sectors.GetAllActiveSectors(),
                         block = sectors.GetAroundSectors(sectors.ViewerSector());
        std::sort(awake.begin(), awake.end());
        awake.erase(std::unique(awake.begin(), awake.end()), awake.end());
        std::sort(block.begin(), block.end());
        EXPECT_EQ(awake, block) << "awake round his sector " << sectors.ViewerSector();
        std::vector<std::string> empty;
        const std::vector<Game::ObjectRespawner*> marks = MensRespawnersAwake();
        for (Game::ObjectRespawner* mark : marks)
            if (mark->ObjectPrefab->Get<Game::BaseNPC>() && !mark->ControlledObject())
                empty.push_back(mark->Owner().Name());
        ASSERT_GT(marks.size(), 10u) << "the exit's block has men's marks";
        EXPECT_TRUE(empty.empty()) << empty.size() << " of " << marks.size() << " marks at the exit empty, first "
                                   << (empty.empty() ? "" : empty.front());
        Seconds(1);
        Screenshot(std::string("people-at-the-metro-exit-") + ride.to);
    }
}

// Up from the metro a hero who has touched nobody is left alone by the passers-by, at every station and for
// the first minute after each of several rides: none takes him as the one to fight. A walker of a band that
// stands hostile to him would come for him from the moment the street placed her, from across the block.
TEST_F(PeopleInTheCity, UpFromTheMetroNoPasserByComesForAHeroWhoHasTouchedNobody) {
    StartInWorld();
    Seconds(3);
    Game::Metro::MetroManager& metro = Game::Metro::MetroManager::Instance();
    Game::HitEntity* hero = Game::Character::PlayerManager::Instance()->PlayerAsTarget();
    ASSERT_NE(hero, nullptr);
    const Vec3 start = player->GetTransform().Position();
    std::vector<std::string> cameForHim;
    for (const auto& station : metro.Metros) {
        ASSERT_TRUE(station);
        for (int ride = 0; ride < 4; ++ride) {
            ASSERT_TRUE(JumpTo(start)) << "the sectors never came back to the start";
            metro.InMetro = true;
            Seconds(2);
            station->ExitFromMetro();
            ASSERT_TRUE(RunUntil([&] { return !metro.InMetro; }, std::chrono::seconds(15))) << "never came up";
            const Vec3 exit = player->GetTransform().Position();
            for (int check = 0; check < 80 && cameForHim.empty(); ++check) {
                Seconds(0.5);
                for (Game::BaseNPC* npc : World::Current().FindAll<Game::BaseNPC>()) {
                    auto* fighter = dynamic_cast<Game::SmartHumanoidController*>(npc->CurrentController());
                    if (!npc->Owner().ActiveInHierarchy() || !fighter || fighter->EnemyTarget() != hero) continue;
                    cameForHim.push_back(npc->Owner().Name() + " at " + station->Owner().Name() + ", ride " +
                                         std::to_string(ride) + ", " +
                                         std::to_string(int(Math::Distance(npc->GetTransform().Position(), exit))) +
                                         " m off, " + std::to_string(check / 2) + " s up");
                }
            }
            EXPECT_EQ(player->Health.Current, player->Health.Max) << station->Owner().Name() << ", ride " << ride;
            if (!cameForHim.empty()) break;
        }
        if (!cameForHim.empty()) break;
    }
    EXPECT_TRUE(cameForHim.empty()) << cameForHim.front();
}
