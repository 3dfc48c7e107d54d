#include "WorldPlaytest.h"
#include "support/Playtest.h"

#include "engine/assets/SceneLoading.h"
#include "game/framework/profile/BaseProfile.h"

#include "art/city/CityDescription.h"
#include "art/city/CityLayout.h"
#include "art/city/CityModel.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Quality.h"
#include "engine/render/Sun.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/framework/props/PdoConfiguration.h"
#include "game/framework/props/PseudoDynamicObject.h"
#include "game/vehicles/DrivableCar.h"

using namespace Engine;
using namespace Testing;

namespace {

class CityPlaytest : public Playtest {
protected:
    void Build() {
        Start("", {1280, 720});
        SceneObject& city = SceneObject::Create("RootCity");
        model = &city.Add<Art::City::CityModel>();
        SceneObject& sun = SceneObject::Create("Sun");
        sun.GetTransform().SetForward(Math::Normalize(Vec3{0.55f, -0.42f, 0.72f}));
        sun.Add<Sun>();
        SceneObject& camera = SceneObject::Create("Camera");
        camera.SetTag("MainCamera");
        this->camera = &camera.Add<Camera>();
        ASSERT_TRUE(Art::City::CityDescription::Load("city/Island", description));
        layout = Art::City::BuildLayout(description);
    }
    void LookFrom(Vec3 eye, Vec3 at) {
        camera->GetTransform().SetPosition(eye);
        camera->GetTransform().LookAt(at);
        Frames(2);
    }
    Art::City::CityModel* model = nullptr;
    Camera* camera = nullptr;
    Art::City::CityDescription description;
    Art::City::CityLayout layout;
};

TEST_F(CityPlaytest, TheIslandStandsInTheGameWithGroundUnderEveryPlace) {
    Build();
    EXPECT_EQ(model->SectorsBuilt(), 100u);
    const Art::City::Place* start = layout.FindPlace("Start");
    ASSERT_NE(start, nullptr);
    LookFrom(start->Position + Vec3(0, 1.7f, 0), Vec3(70, 18, 45)); // across the plaza to the spire
    Screenshot("city-downtown-street");
    LookFrom({-260, 60, -300}, {40, 0, 40});
    Screenshot("city-from-the-harbour-air");
    for (const char* name : {"Start", "Hospital", "PolicePoint", "Garage", "Helipad"}) {
        const Art::City::Place* place = layout.FindPlace(name);
        ASSERT_NE(place, nullptr) << name;
        RaycastHit hit;
        EXPECT_TRUE(Physics::Raycast(place->Position + Vec3(0, 5, 0), Math::Down, hit, 20, Layers::Mask({"Terrain"})))
            << name << " has walkable ground under it";
    }
}

TEST_F(CityPlaytest, ALevelThatSeesLessFarDrawsTheSkylineNearerAndALaterLevelChangeReachesTheSectors) {
    Build();
    camera->FarClip = 180;
    auto trianglesAt = [&](int level) {
        Quality::SetLevel(level);
        LookFrom({20, 32, -10}, {60, 20, -230}); // over Downtown, down the avenue to the harbour
        Game().GetGraphics()->Capture(1);        // play tests draw only what they capture
        return Game().GetGraphics()->Stats().Triangles;
    };
    // The sectors' drawn meshes are merged into their batches and read again from the bake when needed; none
    // is held on the CPU beside its batch, also after a level change has changed every batch's reach. (The glass,
    // drawn on its own, lets its copy go when it first draws.)
    auto sectorMeshes = [] {
        size_t held = 0, all = 0;
        for (Renderer* renderer : Renderer::AllEnabled())
            if (auto* mesh = dynamic_cast<MeshRenderer*>(renderer);
                mesh && mesh->SharedMesh && !mesh->Transparent() &&
                (mesh->Owner().Name() == "Streets" || mesh->Owner().Name() == "Skyline")) {
                ++all;
                held += mesh->SharedMesh->HoldsGeometry();
            }
        return std::make_pair(held, all);
    };
    const size_t highest = trianglesAt(Quality::Highest);
    EXPECT_EQ(sectorMeshes().first, 0u);
    EXPECT_GT(sectorMeshes().second, 100u);
    const size_t lowest = trianglesAt(Quality::Lowest);
    EXPECT_LT(double(lowest), 0.8 * double(highest)) << "the lowest level draws its middle distance as skyline";
    EXPECT_EQ(trianglesAt(Quality::Highest), highest) << "and a change back gives the detail back";
    EXPECT_EQ(sectorMeshes().first, 0u) << "a level change merges nothing again";
}

} // namespace

namespace {
TEST_F(Playtest, TheWorldSceneWakesItsManagersAndShowsTheIsland) {
    Start("", {1280, 720});
    Game::BaseProfile::SetPerformanceDetected(true); // a measured device goes straight into the world
    Engine::SceneLoading::Load("Game", Engine::LoadMode::Single);
    WaitForScene("Game");
    Frames(3);
    EXPECT_NE(Game().GetWorld().Find<Art::City::CityModel>(), nullptr);
    EXPECT_EQ(Game().GetWorld().Find<Art::City::CityModel>()->SectorsBuilt(), 100u);
    // Each metro station stands at the head of the stairs the city dug for it, facing down them: its map mark, the
    // metro's control and the walk down start there.
    Art::City::CityDescription description;
    ASSERT_TRUE(Art::City::CityDescription::Load("city/Island", description));
    const Art::City::CityLayout layout = Art::City::BuildLayout(description);
    ASSERT_EQ(layout.MetroEntrances.size(), 4u);
    for (const Art::City::MetroEntrance& pit : layout.MetroEntrances) {
        SceneObject* station = World::Current().FindObject("Metro/" + pit.Place);
        ASSERT_NE(station, nullptr) << pit.Place;
        const Vec3 at = station->GetTransform().Position(), forward = station->GetTransform().Forward();
        EXPECT_LT(glm::distance(Vec2(at.x, at.z), pit.Head()), 0.05f) << pit.Place << ": off its stairs";
        EXPECT_NEAR(at.y, pit.Top, 0.05f) << pit.Place << ": off the street";
        EXPECT_GT(forward.x * pit.Down.x + forward.z * pit.Down.y, 0.999f) << pit.Place << ": facing off its stairs";
    }
    EXPECT_TRUE(ScreenShows("Applying settings")) << "the stored quality settings apply behind the waiting panel";
    Screenshot("world-scene-waiting");
    Seconds(3.2);
    EXPECT_FALSE(ScreenShows("Applying settings"));
    Screenshot("world-scene");
}
} // namespace

namespace {

using PropsPlaytest = WorldPlaytest;

/// The breakable prop whose name starts with `kind` nearest to `at`.
Game::PseudoDynamicObject* NearestProp(const std::string& kind, Vec3 at) {
    Game::PseudoDynamicObject* best = nullptr;
    for (auto* prop : World::Current().FindAll<Game::PseudoDynamicObject>())
        if (prop->Owner().Name().starts_with(kind) &&
            (!best ||
             Math::Distance(prop->GetTransform().Position(), at) < Math::Distance(best->GetTransform().Position(), at)))
            best = prop;
    return best;
}

TEST_F(PropsPlaytest, ALampPostStandsAWalkerButFallsToAFastCarAndStandsAgainAfterTheHeroWasAway) {
    StartInWorld();
    Game::PseudoDynamicObject* lamp = NearestProp("Lamp", player->GetTransform().Position());
    ASSERT_NE(lamp, nullptr) << "the streets' lamp posts are props that can be knocked over";
    const Vec3 base = lamp->GetTransform().Position();
    // Walk into it.
    player->GetTransform().SetPosition(base - Vec3(2, 0, 0) + Vec3(0, 0.1f, 0));
    player->GetTransform().SetRotation(Math::LookRotation({1, 0, 0}));
    HoldKey("W", 2);
    EXPECT_FALSE(lamp->AlreadyDynamic()) << "a walker leaves it standing";
    EXPECT_LT(Math::Distance(lamp->GetTransform().Position(), base), 0.01f);

    // A car at 50 km/h.
    auto cars = World::Current().FindAll<Game::Vehicle::DrivableCar>();
    ASSERT_FALSE(cars.empty());
    Game::Vehicle::DrivableCar& car = *cars.front();
    player->GetTransform().SetPosition(base + Vec3(0, 0.1f, 6));
    car.GetTransform().SetPose(base + Vec3(-8, 0.8f, 0), Math::LookRotation({1, 0, 0}));
    car.MainRigidbody()->SetVelocity({14, 0, 0});
    ASSERT_TRUE(RunUntil([&] { return lamp->AlreadyDynamic(); }, std::chrono::seconds(2))) << "the car knocks it loose";
    Seconds(1.5);
    EXPECT_GT(Math::Distance(lamp->GetTransform().Position(), base), 0.3f);
    Screenshot("props-knocked-lamp");

    // Away past the active sectors and back: it stands where it stood.
    player->GetTransform().SetPosition(base + Vec3(0, 0.1f, 320));
    Seconds(3);
    player->GetTransform().SetPosition(base + Vec3(2, 0.1f, 0));
    Seconds(3);
    lamp = NearestProp("Lamp", base);
    ASSERT_NE(lamp, nullptr);
    EXPECT_FALSE(lamp->AlreadyDynamic());
    EXPECT_LT(Math::Distance(lamp->GetTransform().Position(), base), 0.01f);
}

// A runner along the pavement who meets a bench end on slides round it and runs on, walking or sprinting, a little
// to either side of its middle line; a car still knocks it loose at its end.
TEST_F(PropsPlaytest, ARunnerAlongThePavementSlidesRoundABenchsEndAndACarStillKnocksItLoose) {
    StartInWorld();
    EmptyStreets();
    Game::PseudoDynamicObject* bench = NearestProp("Bench", player->GetTransform().Position());
    ASSERT_NE(bench, nullptr) << "the pavements' benches are props that can be knocked loose";
    const Vec3 middle = bench->GetTransform().Position(), along = bench->GetTransform().Right(),
               across = bench->GetTransform().Forward();
    struct Run {
        float Off; ///< metres off the bench's middle line
        bool Sprint;
    };
    for (const Run run : {Run{0.1f, false}, Run{-0.2f, false}, Run{0.15f, true}, Run{-0.1f, true}}) {
        SCOPED_TRACE(testing::Message() << run.Off << " m off its middle line, "
                                        << (run.Sprint ? "sprinting" : "walking"));
        PutHeroAt(middle - along * 4.0f + across * run.Off);
        Face(middle - along * 4.0f + across * run.Off + along);
        if (run.Sprint) PressKey("Left Shift");
        HoldKey("W", run.Sprint ? 2.0 : 4.5);
        if (run.Sprint) ReleaseKey("Left Shift");
        const float reached = Math::Dot(player->GetTransform().Position() - middle, along);
        EXPECT_GT(reached, 0.9f) << "he stopped " << -reached << " m before the bench's middle";
        EXPECT_FALSE(bench->AlreadyDynamic()) << "a runner leaves it standing";
    }
    // A car at 50 km/h along the pavement into its end.
    auto cars = World::Current().FindAll<Game::Vehicle::DrivableCar>();
    ASSERT_FALSE(cars.empty());
    Game::Vehicle::DrivableCar& car = *cars.front();
    PutHeroAt(middle + across * 8.0f);
    car.GetTransform().SetPose(middle - along * 8.0f + Vec3(0, 0.8f, 0), Math::LookRotation(along));
    car.MainRigidbody()->SetVelocity(along * 14.0f);
    EXPECT_TRUE(RunUntil([&] { return bench->AlreadyDynamic(); }, std::chrono::seconds(2)))
        << "the car knocks it loose";
}

} // namespace

namespace {

struct PostHit {
    const char* Kind;
    float Speed; ///< m/s of the car as it reaches the post
    bool Falls;
};

class PostPlaytest : public WorldPlaytest, public ::testing::WithParamInterface<PostHit> {};

// A car that noses into a street sign or a hydrant while parking leaves it standing and stops against it; one at
// town speed knocks it flat and drives on, rather than stopping dead against a post as against a wall.
TEST_P(PostPlaytest, AParkingTouchLeavesAPostStandingAndATownSpeedHitKnocksItFlat) {
    const PostHit hit = GetParam();
    StartInWorld();
    EmptyStreets();
    Game::PseudoDynamicObject* post = NearestProp(hit.Kind, player->GetTransform().Position());
    ASSERT_NE(post, nullptr) << hit.Kind << " is a prop that can be knocked over";
    const Vec3 base = post->GetTransform().Position();
    // From whichever side the way to it at bumper height is clear.
    Vec3 from{0};
    for (const Vec3 side : {Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 0, 1), Vec3(0, 0, -1)}) {
        RaycastHit first;
        if (Physics::Raycast(base + side * 15.0f + Vec3(0, 0.5f, 0), -side, first, 16) &&
            first.Object() == &post->Owner()) {
            from = side;
            break;
        }
    }
    ASSERT_NE(from, Vec3(0)) << "no clear way to the " << hit.Kind << " at " << base.x << ", " << base.z;
    auto cars = World::Current().FindAll<Game::Vehicle::DrivableCar>();
    ASSERT_FALSE(cars.empty());
    Game::Vehicle::DrivableCar& car = *cars.front();
    // The hero watches from beside the car's way, a little back from the post.
    const Vec3 watch = base + from * 9.0f + Math::Cross(from, Math::Up) * 3.0f;
    PutHeroAt(watch);
    Face(base);
    Screenshot(std::string("props-") + hit.Kind + (hit.Falls ? "-fast" : "-slow") + "-before");
    // Down on its wheels and held at its speed until its nose is a metre short of the post, then left to run on: a
    // car without a driver brakes, and from further it would stop short at a parking speed.
    car.GetTransform().SetPose(base + from * 14.0f + Vec3(0, 0.8f, 0), Math::LookRotation(-from));
    RigidBody& body = *car.MainRigidbody();
    RunUntil(
        [&] {
            body.SetVelocity(-from * hit.Speed + Vec3(0, body.Velocity().y, 0));
            return Math::Dot(car.GetTransform().Position() - base, from) < 4.2f;
        },
        std::chrono::seconds(4));
    RunUntil([&] { return post->AlreadyDynamic(); }, std::chrono::milliseconds(800));
    Seconds(0.1);
    const float onward = Math::Dot(car.MainRigidbody()->Velocity(), -from);
    Seconds(0.5);
    std::printf("%s at %.0f km/h: %s, the car on at %.0f km/h\n", hit.Kind, hit.Speed * 3.6f,
                post->AlreadyDynamic() ? "knocked" : "standing", onward * 3.6f);
    Screenshot(std::string("props-") + hit.Kind + (hit.Falls ? "-fast" : "-slow") + "-after");
    EXPECT_EQ(post->AlreadyDynamic(), hit.Falls);
    if (hit.Falls) {
        EXPECT_GT(Math::Distance(post->GetTransform().Position(), base), 0.3f) << "knocked out of its place";
        EXPECT_GT(onward, hit.Speed * 0.5f) << "the car drives on through it";
    } else {
        EXPECT_LT(Math::Distance(post->GetTransform().Position(), base), 0.01f);
        EXPECT_LT(onward, 1.0f) << "the car stops against it";
    }
}

INSTANTIATE_TEST_SUITE_P(Props, PostPlaytest,
                         ::testing::Values(PostHit{"Sign", 5.6f, false}, PostHit{"Sign", 13.9f, true},
                                           PostHit{"Hydrant", 5.6f, false}, PostHit{"Hydrant", 13.9f, true}),
                         [](const auto& named) {
                             return std::string(named.param.Kind) + (named.param.Falls ? "AtFifty" : "AtTwenty");
                         });

} // namespace
