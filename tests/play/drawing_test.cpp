#include "support/OffscreenGl.h"
#include "support/Playtest.h"

#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/Sun.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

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

} // namespace
