/*
 * Drives the full-screen map through its two input axes, running frames and then reading back the
 * camera's half-height and the map's position, and checks how a mark's icon follows the object
 * that carries it. The fixture builds the map, its camera and its picture anew for each test and
 * leaves the map open, so both tests start from the same view. An axis keeps its value from frame
 * to frame until the next call sets it.
 */
#include "support/TestSupport.h"

#include "engine/input/InputRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/gl/Texture.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "game/interface/map/MarkForMiniMap.h"
#include "game/interface/map/MiniMap.h"

using namespace Engine;
using Game::MarkForMiniMap;
using Game::MiniMap;

namespace {

/// A map 1280 m across, its camera over the hero at the origin, opened full screen at half-height 550.
class FullMapTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        SceneObject& space = SceneObject::Create("WorldSpace");
        space.GetTransform().SetPosition({0, -300, 0});
        space.Add<Ui::RectTransform>().Size = {1280, 1280};
        SceneObject& hero = SceneObject::Create("Hero");
        SceneObject& object = SceneObject::Create("Map");
        object.SetActive(false);
        SceneObject& eye = SceneObject::Create("Camera", &object.GetTransform());
        // The camera hangs at −100 and the picture lies at −300, so it looks down from 200 m
        // above, inside its far clip of 400.
        eye.GetTransform().SetLocalPosition({0, -100, 0});
        eye.GetTransform().SetLocalEuler({90, 0, 0});
        auto& camera = eye.Add<Camera>();
        camera.Orthographic = true;
        camera.FarClip = 400;
        map = &object.Add<MiniMap>();
        map->MiniMapCamera = &camera;
        map->WorldSpace = space.Get<Ui::RectTransform>();
        map->Target = &hero;
        map->MapTexture = Texture::Solid({1, 1, 1, 1});
        object.SetActive(true);
        map->ChangeMapSize(true);
    }
    void Axes(float horizontal, float zoom) {
        InputRegistry::Current().SetAxis(MiniMap::HorizontalAxis, horizontal);
        InputRegistry::Current().SetAxis(MiniMap::ZoomAxis, zoom);
    }
    float X() const { return map->GetTransform().Position().x; }
    float HalfHeight() const { return map->MiniMapCamera->OrthographicSize; }

    MiniMap* map = nullptr;
};

TEST_F(FullMapTest, PanningStopsWhereTheViewWouldLeaveTheMapAndZoomingOutThereDrawsItBack) {
    EXPECT_FLOAT_EQ(HalfHeight(), 550);
    // Each frame moves the camera 0.01 × 2 × 550 = 11 m east, while 640 − 550 = 90 m are left to the edge.
    Axes(-0.01f, 0);
    // Twenty frames ask for 220 m. Eight steps reach 88 m and a ninth would need 99 m, so that
    // step is refused whole instead of being shortened to 90.
    Frames(20);
    EXPECT_NEAR(X(), 88, 0.01f) << "the ninth step would have left the map";
    Axes(0, 1);
    Frames(1);
    // One frame at zoom 1 adds 10 to the half-height, and the view moves in by the same 10 m.
    EXPECT_FLOAT_EQ(HalfHeight(), 560);
    EXPECT_NEAR(X(), 78, 0.01f) << "zooming out at the edge pulls the view 10 m back towards the middle";
    // Far more zoom than the map allows, in both directions, to reach the limits: 1280 / 2 = 640
    // outwards and 250 inwards.
    Axes(0, 100);
    Frames(3);
    EXPECT_FLOAT_EQ(HalfHeight(), 640) << "never farther out than half the map's width";
    Axes(0, -1000);
    Frames(1);
    EXPECT_FLOAT_EQ(HalfHeight(), 250);
}

TEST_F(FullMapTest, AHiddenMarkKeepsItsIconButDrawsItClearAndShowsAgainInItsColour) {
    SceneObject& object = SceneObject::Create("Mark");
    object.SetActive(false);
    auto& mark = object.Add<MarkForMiniMap>();
    mark.IconImage = "Quest";
    mark.Color = {1, 0.5f, 0, 1};
    object.GetTransform().SetPosition({30, 0, -40});
    object.SetActive(true);
    Frames(1);
    ASSERT_NE(mark.Icon(), nullptr);
    Vec3 icon = mark.Icon()->GetTransform().Position();
    EXPECT_FLOAT_EQ(icon.x, 30);
    EXPECT_FLOAT_EQ(icon.z, -40);
    // The mark stands at height 0, but its icon takes its height from the picture: −300 + 1.
    EXPECT_FLOAT_EQ(icon.y, -299) << "just over the map's picture";
    EXPECT_FLOAT_EQ(mark.Icon()->GetTransform().LocalScale().x, 20 + 550.0f / 8) << "icons grow on the full map";
    object.SetActive(false);
    EXPECT_NE(mark.Icon(), nullptr);
    EXPECT_FLOAT_EQ(mark.Icon()->Get<SpriteRenderer>()->Tint.a, 0);
    object.SetActive(true);
    EXPECT_EQ(mark.Icon()->Get<SpriteRenderer>()->Tint, mark.Color);
}

} // namespace
