// The texels of the sun's map that a camera's view can read.

#include "support/TestSupport.h"

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/ShadowMap.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <random>

using namespace Engine;
using namespace Testing;

namespace {

// Fit and SeenTexels must be given the same resolution, or the rectangle would count texels of a
// different map.
constexpr int Resolution = 2048;
constexpr float ShadowDistance = 90;

class ShadowMapTest : public WorldTest {
protected:
    // Needs no Graphics: the tests take matrices from the camera and do their sums on the CPU.
    Camera& AddCamera(Vec3 position, Vec3 lookAt, float farClip) {
        SceneObject& object = SceneObject::Create("Camera");
        object.GetTransform().SetPosition(position);
        object.GetTransform().LookAt(lookAt);
        Camera& camera = object.Add<Camera>();
        camera.FarClip = farClip;
        return camera;
    }
};

TEST_F(ShadowMapTest, EveryPointTheViewSeesInTheSunsBoxFallsInsideTheSeenTexels) {
    Screen::SetSize(1280, 720);
    struct Case {
        const char* What;
        Vec3 Eye, LookAt, Sun;
        float FarClip;
        bool Part; ///< the view leaves some of the box out
    };
    const Vec3 highSun = Math::Normalize(Vec3(0.3f, -0.9f, 0.2f)), lowSun = Math::Normalize(Vec3(-0.8f, -0.35f, 0.4f));
    for (const Case& c : {
             Case{"standing in the street, looking along it", {0, 1.7f, 0}, {0, 1.5f, 50}, highSun, 650, true},
             Case{"the same under a low sun behind", {0, 1.7f, 0}, {0, 1.5f, 50}, lowSun, 650, true},
             Case{"looking up at a tower", {0, 1.7f, 0}, {0, 120, 30}, lowSun, 650, true},
             Case{"from a roof, looking down", {0, 60, 0}, {0, 0, 20}, highSun, 650, false},
             Case{"a short far clip", {5, 2, 5}, {40, 2, 30}, lowSun, 30, true},
         }) {
        // Adds the case's description to any failure inside the loop.
        SCOPED_TRACE(c.What);
        Camera& camera = AddCamera(c.Eye, c.LookAt, c.FarClip);
        const Transform& eye = camera.GetTransform();
        ShadowMap map;
        // The box need not reach past the far clip: it covers 90 m in the first four cases and 30
        // m in the last.
        map.Fit(eye.Position(), eye.Forward(), c.Sun, std::min(ShadowDistance, c.FarClip), Resolution);
        const Mat4 view = camera.ViewProjection(), light = map.LightViewProjection();
        TexelRect seen = map.SeenTexels(view, Resolution);
        ASSERT_FALSE(seen.Empty());
        // A partial view must read less than nine tenths of the map's texels, and the roof view at
        // least that many. Multiplying by 9 before dividing by 10 matters, as 9 / 10 alone is 0 in
        // integers.
        EXPECT_EQ(c.Part, seen.Size.x * seen.Size.y < Resolution * Resolution * 9 / 10)
            << seen.Size.x << " x " << seen.Size.y << " texels";

        // Points all through the view, and those of them inside the sun's box read a texel inside the rectangle.
        const Mat4 unproject = glm::inverse(view);
        // A fixed seed gives the same points on every run, so a failure can be repeated.
        std::mt19937 random(7);
        std::uniform_real_distribution<float> across(-1, 1);
        int inBox = 0;
        for (int i = 0; i < 200000; ++i) {
            // Picks a point in the clip cube and takes it back to the world. The division by w
            // undoes the perspective.
            Vec4 world = unproject * Vec4(across(random), across(random), across(random), 1);
            // No division by w here: the sun's projection is taken to be orthographic, which
            // leaves w at 1.
            Vec3 p = Vec3(light * Vec4(Vec3(world) / world.w, 1));
            if (glm::any(glm::greaterThan(glm::abs(p), Vec3(1)))) continue;
            ++inBox;
            // Maps -1..1 to 0..2048, so the centre of the box lands on texel 1024.
            Vec2 texel = (Vec2(p) * 0.5f + 0.5f) * float(Resolution);
            ASSERT_TRUE(texel.x >= float(seen.From.x) && texel.y >= float(seen.From.y) &&
                        texel.x <= float(seen.From.x + seen.Size.x) && texel.y <= float(seen.From.y + seen.Size.y))
                << "texel " << texel.x << ", " << texel.y;
        }
        // Points outside the box are skipped, so without this check the loop could pass having
        // tested nothing.
        EXPECT_GT(inBox, 100) << "the view should see some of the box";
    }
}

TEST_F(ShadowMapTest, AViewWhollyInsideTheBoxReadsSomeTexelsAndAViewFarFromItReadsNone) {
    Screen::SetSize(1280, 720);
    ShadowMap map;
    map.Fit({0, 1.7f, 0}, Vec3(0, 0, 1), Math::Normalize(Vec3(0.3f, -0.9f, 0.2f)), ShadowDistance, Resolution);
    // A far clip of a metre: no edge of the box crosses the view, which lies inside it.
    Camera& inside = AddCamera({0, 1.7f, 0}, {0, 1.7f, 10}, 1);
    // A rectangle built just from crossings between the view and the box's edges would come out
    // empty here.
    TexelRect seen = map.SeenTexels(inside.ViewProjection(), Resolution);
    EXPECT_FALSE(seen.Empty());
    EXPECT_LT(seen.Size.x, 100) << "a metre's view covers a few dozen texels";
    // More than a kilometre from the fitted box and looking further away, with a 200 m far clip
    // that cannot reach back to it.
    Camera& away = AddCamera({1000, 1.7f, 1000}, {1000, 1.7f, 1100}, 200);
    EXPECT_TRUE(map.SeenTexels(away.ViewProjection(), Resolution).Empty());
}

} // namespace
