#include "support/Playtest.h"

#include "engine/assets/SceneLoading.h"
#include "game/framework/profile/BaseProfile.h"

#include "art/city/CityDescription.h"
#include "art/city/CityLayout.h"
#include "art/city/CityModel.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Sun.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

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
    EXPECT_TRUE(ScreenShows("Applying settings")) << "the stored quality settings apply behind the waiting panel";
    Screenshot("world-scene-waiting");
    Seconds(3.2);
    EXPECT_FALSE(ScreenShows("Applying settings"));
    Screenshot("world-scene");
}
} // namespace
