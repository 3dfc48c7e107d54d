/*
 * Checks the camera's conversions between world, screen and viewport, its frustum test, and how
 * cameras are found and ordered. Expected values come from known geometry or from the
 * view-projection matrix. Conversions depend on the global Screen size, so the tests that project
 * set it first.
 */
#include "support/TestSupport.h"

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Transform.h"

using namespace Engine;

namespace {

class CameraTest : public Testing::WorldTest {
protected:
    Camera& Make(Vec3 position, Vec3 euler, std::string_view tag = "Untagged") {
        SceneObject& object = SceneObject::Create("Camera");
        object.SetTag(tag);
        object.GetTransform().SetPosition(position);
        object.GetTransform().SetEuler(euler);
        return object.Add<Camera>();
    }
};

TEST_F(CameraTest, ScreenAndWorldPointsRoundTripForEveryProjectionAndAspect) {
    struct Case {
        bool Orthographic;
        IVec2 Screen;
        Vec4 Viewport;
    };
    // Viewport is x, y, width and height as fractions of the screen: the last case covers 640 x
    // 360 pixels from (640, 180).
    const Case cases[] = {
        {false, {1920, 1080}, {0, 0, 1, 1}},
        {false, {1024, 768}, {0, 0, 1, 1}},
        {true, {1920, 1080}, {0, 0, 1, 1}},
        {false, {1280, 720}, {0.5f, 0.25f, 0.5f, 0.5f}},
    };
    Camera& camera = Make({10, 20, -30}, {25, 40, 0});
    camera.OrthographicSize = 50;
    for (const Case& c : cases) {
        Screen::SetSize(c.Screen.x, c.Screen.y);
        camera.Orthographic = c.Orthographic;
        camera.Viewport = c.Viewport;
        for (Vec3 world : {Vec3(12, 18, 5), Vec3(40, 0, 60), Vec3(-5, 30, 10)}) {
            Vec3 screen = camera.WorldToScreenPoint(world);
            Vec3 back = camera.ScreenToWorldPoint(screen);
            EXPECT_NEAR(glm::distance(back, world), 0, 1e-3f) << "ortho " << c.Orthographic << " at " << c.Screen.x;
            Ray ray = camera.ScreenPointToRay(Vec2(screen));
            // Projects the point onto the ray; the dot product is a distance along it only while
            // Direction has unit length.
            Vec3 closest = ray.Origin + ray.Direction * glm::dot(world - ray.Origin, ray.Direction);
            EXPECT_NEAR(glm::distance(closest, world), 0, 1e-2f) << "the ray through a point's pixel passes it";
        }
    }
}

TEST_F(CameraTest, ScreenPointsAgreeWithTheProjectionMatrix) {
    Screen::SetSize(1280, 720);
    Camera& camera = Make({0, 5, 0}, {10, 30, 0});
    camera.FieldOfView = 50;
    Vec3 world{8, 2, 20};
    Vec4 clip = camera.ViewProjection() * Vec4(world, 1);
    // The divide by w gives -1 to 1 across the view; halving and adding 0.5 maps that to the
    // screen, so 0 lands on x = 640. Screen y grows upwards, as in clip space, so nothing is
    // flipped.
    Vec2 ndc = Vec2(clip) / clip.w;
    Vec3 screen = camera.WorldToScreenPoint(world);
    EXPECT_NEAR(screen.x, (ndc.x * 0.5f + 0.5f) * 1280, 0.05f);
    EXPECT_NEAR(screen.y, (ndc.y * 0.5f + 0.5f) * 720, 0.05f);
    EXPECT_NEAR(screen.z, glm::dot(world - camera.GetTransform().Position(), camera.GetTransform().Forward()), 1e-3f);
    Vec3 centre = camera.ViewportToWorldPoint({0.5f, 0.5f, 10});
    EXPECT_NEAR(glm::distance(centre, Vec3(0, 5, 0) + camera.GetTransform().Forward() * 10.0f), 0, 1e-4f);
}

TEST_F(CameraTest, TheFrustumKeepsBoxesInViewAndDropsThoseBehindOrPastTheFarClip) {
    Screen::SetSize(1600, 900);
    Camera& camera = Make({0, 0, 0}, {0, 0, 0});
    camera.FarClip = 100;
    struct Case {
        Vec3 Center;
        bool Visible;
    };
    // The camera looks along +z. The box at 103 lies wholly past the far clip of 100, while the
    // one at 0.1 surrounds the camera and must be kept although it reaches behind it.
    const Case cases[] = {
        {{0, 0, 10}, true},   {{0, 0, -10}, false}, {{0, 0, 99}, true},   {{0, 0, 103}, false},
        {{60, 0, 10}, false}, {{6, 0, 10}, true},   {{0, 40, 20}, false}, {{0, 0, 0.1f}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(camera.IsVisible(Bounds::FromCenter(c.Center, Vec3(2))), c.Visible)
            << c.Center.x << "," << c.Center.y << "," << c.Center.z;
    camera.Orthographic = true;
    // This is half the view's height, so half its width is 5 * 1600 / 900 = 8.9: x = 8 is inside,
    // and the box around 12 starts beyond the edge.
    camera.OrthographicSize = 5;
    EXPECT_TRUE(camera.IsVisible(Bounds::FromCenter({8, 0, 50}, Vec3(2))));
    EXPECT_FALSE(camera.IsVisible(Bounds::FromCenter({12, 0, 50}, Vec3(2))));
}

TEST_F(CameraTest, TheMainCameraIsLookedUpEachTime) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& first = Make({}, {}, "MainCamera");
    Make({}, {});
    EXPECT_EQ(Camera::Main(), &first);
    first.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr) << "a disabled camera is not the main one";
    Camera& second = Make({}, {}, "MainCamera");
    EXPECT_EQ(Camera::Main(), &second);
    // Untagging the second before the first is enabled again leaves one candidate, so the result
    // does not rest on which of two would win.
    second.Owner().SetTag("Untagged");
    first.SetEnabled(true);
    EXPECT_EQ(Camera::Main(), &first);
}

TEST_F(CameraTest, CamerasDrawInDepthOrder) {
    // Created in neither depth order nor its reverse, so creation order cannot pass for sorting.
    Camera& late = Make({}, {});
    late.Depth = 5;
    Camera& early = Make({}, {});
    early.Depth = -1;
    Camera& middle = Make({}, {});
    middle.Depth = 0;
    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{&early, &middle, &late}));
}

} // namespace
