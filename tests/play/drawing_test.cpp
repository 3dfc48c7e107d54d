/*
 * Runs the whole game through the Playtest fixture and judges what it draws by reading pixels back
 * with Graphics::Capture. One test builds a small scene by hand and compares the sky with the
 * ground. The other pushes a device-lost event while the menu is up and compares captures from
 * before and after it. The checks use colour orderings, counts and averages with tolerances rather
 * than exact images.
 */
#include "support/OffscreenGl.h"
#include "support/Playtest.h"

#include "engine/platform/EventQueue.h"
#include "engine/platform/PlatformEvent.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/Sun.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <cmath>

using namespace Engine;
using namespace Testing;

namespace {

TEST_F(Playtest, TheGameDrawsItsWorldThroughTheRealWindowAndCapturesIt) {
    Start("", {640, 360});
    SceneObject& camera = SceneObject::Create("Camera");
    camera.SetTag("MainCamera");
    camera.GetTransform().SetPosition({0, 6, -14});
    camera.GetTransform().LookAt({0, 1, 0});
    camera.Add<Camera>();
    SceneObject& sun = SceneObject::Create("Sun");
    sun.GetTransform().SetForward(Math::Normalize(Vec3{0.5f, -0.5f, 0.7f}));
    sun.Add<Sun>();
    auto addBox = [](Vec3 size, Vec3 at, uint32_t rgb) {
        SceneObject& box = SceneObject::Create("Box");
        box.GetTransform().SetPosition(at);
        auto& renderer = box.Add<MeshRenderer>();
        renderer.SharedMesh = Mesh::Make(MeshShapes::Box(size, Color::Hex(rgb)));
        renderer.SetMaterial(Material::Make());
    };
    // The slab is 0.2 thick and centred at -0.1, so its top lies at height 0 and the two boxes,
    // centred at half their height, stand on it. Its colour has green 0xB0 above red 0x7F and blue
    // 0x69, which the grass checks rely on.
    addBox({60, 0.2f, 60}, {0, -0.1f, 0}, 0x7FB069);
    addBox({2, 3, 2}, {-3, 1.5f, 0}, 0xE8836B);
    addBox({2, 6, 2}, {3, 3, 2}, 0x6FA8C7);
    Frames(3);
    Graphics* graphics = Game().GetGraphics();
    ASSERT_NE(graphics, nullptr);
    Image picture = graphics->Capture(1);
    Screenshot("play-first-frame");
    Color top = picture.At(320, 10), ground = picture.At(320, 340); // rows from the top
    EXPECT_GT(ground.g, ground.b) << "grass below";
    EXPECT_GT(ground.g, ground.r);
    EXPECT_GT(std::abs(top.g - ground.g) + std::abs(top.b - ground.b), 0.2f) << "sky above, not grass";
    EXPECT_GT(graphics->Stats().DrawCalls, 0);
}

/// Pixels of the menu's orange buttons.
int OrangePixels(const Image& picture) {
    int count = 0;
    // Only every second pixel in both directions is sampled, so a count of 200 stands for roughly
    // 800 pixels of the picture.
    for (int y = 0; y < picture.Height; y += 2)
        for (int x = 0; x < picture.Width; x += 2) {
            Color c = picture.At(x, y);
            count += c.r > 0.85f && c.g > 0.55f && c.g < 0.8f && c.b < 0.4f;
        }
    return count;
}

TEST_F(Playtest, AfterTheDeviceIsLostTheMenuIsDrawnAgainWithItsCityAndItsButtons) {
    Start("Menu", {640, 360});
    // A first launch measures the device before the menu opens.
    ASSERT_TRUE(RunUntil([&] { return ScreenShows("Main menu"); }, std::chrono::seconds(40)));
    Seconds(2); // the loading card's fade
    Image before = Game().GetGraphics()->Capture(1);
    ASSERT_GT(OrangePixels(before), 200) << "the menu's buttons are drawn";

    Game().Events().Push(PlatformEvent::Of(PlatformEventKind::DeviceLost));
    Frames(5);
    Image after = Game().GetGraphics()->Capture(1);
    Screenshot("menu-after-device-lost");
    // The tolerance is an integer division: 1234 before allows 123 either way. The assertion above
    // guarantees more than 200, so it is at least 20.
    EXPECT_NEAR(OrangePixels(after), OrangePixels(before), OrangePixels(before) / 10) << "the buttons, again";
    double difference = 0;
    for (size_t i = 0; i < before.Pixels.size(); ++i)
        difference += std::abs(int(before.Pixels[i]) - int(after.Pixels[i]));
    EXPECT_LT(difference / double(before.Pixels.size()), 12.0) << "the city behind them, as it was";
}

} // namespace
