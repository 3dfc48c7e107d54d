/*
 * Checks that simulated cloth hangs from its pinned top edge, keeps out of body spheres, gives way
 * to wind and survives a long time step. Each test hangs a cape, lets time run and measures its
 * points, with tolerances because the cloth settles only approximately.
 */
#include "support/TestSupport.h"

#include "engine/render/Cloth.h"
#include "engine/scene/Transform.h"

using namespace Engine;

namespace {

class ClothTest : public Testing::WorldTest {
protected:
    Cloth& Hang(Vec3 at) {
        SceneObject& object = SceneObject::Create("Cape");
        object.GetTransform().SetPosition(at);
        return object.Add<Cloth>();
    }
    static float MeanZ(const Cloth& cloth) {
        float sum = 0;
        for (Vec3 p : cloth.Points()) sum += p.z;
        return sum / float(cloth.Points().size());
    }
};

TEST_F(ClothTest, ACapeHangsFromItsPinsAtAboutItsLengthAndFollowsThemAtOnce) {
    Cloth& cape = Hang({0, 2, 0});
    cape.GetTransform().SetEuler({30, 0, 0}); // tilted: it must swing down, not stay in the tilted plane
    cape.Size = {0.8f, 1.4f};                 // set after it was laid out: it is laid out again
    Seconds(3);
    // Row 0 is the pinned edge and Rows itself is the last row's index, so the bottom should
    // settle near y = 2 - 1.4 = 0.6.
    Vec3 top = cape.Point(cape.Columns / 2, 0), bottom = cape.Point(cape.Columns / 2, cape.Rows);
    EXPECT_NEAR(glm::distance(top, Vec3(0, 2, 0)), 0, 1e-4f);
    EXPECT_NEAR(bottom.y, 2 - cape.Size.y, 0.08f) << "hangs straight down, hardly stretched";
    EXPECT_NEAR(bottom.z, 0, 0.08f);
    cape.GetTransform().SetPosition({5, 2, 0});
    Frames(1);
    EXPECT_NEAR(glm::distance(cape.Point(0, 0), Vec3(5 - cape.Size.x / 2, 2, 0)), 0, 1e-3f);
}

TEST_F(ClothTest, TheClothStaysOutsideTheBodySpheresAndBillowsInTheWind) {
    Cloth& cape = Hang({0, 2, 0});
    SceneObject& back = SceneObject::Create("Back");
    // The centre is 0.1 behind the cape's plane and the radius is 0.3, so the cloth would cut
    // through the sphere unless pushed out.
    back.GetTransform().SetPosition({0, 1.5f, -0.1f});
    cape.Spheres = {{Ref<Transform>(back.GetTransform()), {0, 0, 0}, 0.3f}};
    Seconds(2);
    for (Vec3 p : cape.Points()) EXPECT_GE(glm::distance(p, Vec3(0, 1.5f, -0.1f)), 0.3f - 0.02f);
    // Taken once the cape has settled, so that the later rise in mean z comes from the wind.
    float still = MeanZ(cape);
    cape.Wind = {0, 0, 12};
    Seconds(2);
    EXPECT_GT(MeanZ(cape), still + 0.1f);
}

TEST_F(ClothTest, ALongHitchDoesNotBlowTheClothApart) {
    Cloth& cape = Hang({0, 2, 0});
    cape.Step(5); // a five-second stall is taken as a few small steps
    for (Vec3 p : cape.Points()) {
        EXPECT_TRUE(Math::IsFinite(p));
        EXPECT_LT(glm::distance(p, Vec3(0, 2, 0)), cape.Size.x + cape.Size.y);
    }
}

} // namespace
