#pragma once
// A world with a GL context and the drawing system, plus small builders for scenes that show a fault:
// boxes with baked darkening at their feet, an island with a beach, a bending tube and a sun.

#include "support/OffscreenGl.h"
#include "support/TestSupport.h"

#include "engine/render/Atmosphere.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/Quality.h"
#include "engine/render/Screen.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Sun.h"
#include "engine/render/gl/ShaderSource.h"
#include "engine/scene/Transform.h"

#include <memory>
#include <string>

namespace Testing {

inline OffscreenGl& SharedGl() {
    static OffscreenGl gl(1280, 720);
    return gl;
}

/// Every channel within `tolerance` (0..1).
inline bool Near(Engine::Color a, Engine::Color b, float tolerance = 2.5f / 255) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}
inline float Luma(Engine::Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

class RenderTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        ASSERT_TRUE(SharedGl().Ok()) << SharedGl().Error();
        Engine::SetShaderFolder(AssetFolder() + "/shaders");
        Engine::Screen::SetSize(320, 180);
        Engine::Quality::SetLevel(9);
        Engine::Atmosphere::Current() = {};
        graphics = std::make_unique<Engine::Graphics>(*world);
    }
    void TearDown() override {
        graphics.reset();
        WorldTest::TearDown();
    }

    Engine::Camera& AddCamera(Engine::Vec3 position, Engine::Vec3 lookAt, std::string_view tag = "MainCamera") {
        Engine::SceneObject& object = Engine::SceneObject::Create("Camera");
        object.SetTag(tag);
        object.GetTransform().SetPosition(position);
        object.GetTransform().LookAt(lookAt);
        return object.Add<Engine::Camera>();
    }

    /// A low warm sun from the given direction of travel.
    Engine::Sun& AddSun(Engine::Vec3 direction = {0.55f, -0.45f, 0.7f}) {
        Engine::SceneObject& object = Engine::SceneObject::Create("Sun");
        object.GetTransform().SetForward(Engine::Math::Normalize(direction));
        return object.Add<Engine::Sun>();
    }

    Engine::MeshRenderer& AddMesh(std::string_view name, std::shared_ptr<Engine::Mesh> mesh,
                                  std::shared_ptr<Engine::Material> material, Engine::Vec3 position = {}) {
        Engine::SceneObject& object = Engine::SceneObject::Create(name);
        object.GetTransform().SetPosition(position);
        auto& renderer = object.Add<Engine::MeshRenderer>();
        renderer.SharedMesh = std::move(mesh);
        renderer.SetMaterial(std::move(material));
        return renderer;
    }

    /// Runs one frame and reads it back.
    /// The picture's pixel where a world point lands.
    static Engine::Color PixelOf(const Engine::Image& image, const Engine::Camera& camera, Engine::Vec3 world) {
        Engine::Vec3 screen = camera.WorldToScreenPoint(world) * (float(image.Width) / float(Engine::Screen::Width()));
        return image.At(int(screen.x), image.Height - 1 - int(screen.y));
    }
    Engine::Image Shot(int multiple = 1) {
        Frames(1);
        return graphics->Capture(multiple);
    }
    void Save(const Engine::Image& image, const std::string& name) {
        EXPECT_TRUE(image.WritePng(ScreenshotFolder() + "/" + name + ".png"));
    }

    std::unique_ptr<Engine::Graphics> graphics;
};

/// A box standing on y = 0 whose vertices darken towards its foot, as the art's baked light does.
inline Engine::MeshData StandingBox(Engine::Vec3 size, Engine::Color color = {}) {
    using namespace Engine;
    // Split the sides so that the darkening stays in the lowest metre and a half.
    MeshData foot = MeshShapes::Box({size.x, 1.5f, size.z}, color);
    MeshData out;
    out.Append(foot, Math::TRS({0, 0.75f, 0}, Math::Identity, Math::One));
    MeshData upper = MeshShapes::Box({size.x, std::max(size.y - 1.5f, 0.01f), size.z}, color);
    out.Append(upper, Math::TRS({0, 1.5f + 0.5f * std::max(size.y - 1.5f, 0.01f), 0}, Math::Identity, Math::One));
    for (size_t i = 0; i < out.Positions.size(); ++i) {
        float shade = Math::Lerp(0.55f, 1.0f, out.Positions[i].y / 1.5f);
        Color& c = out.Colors[i];
        c = {c.r * shade, c.g * shade, c.b * shade, c.a};
    }
    out.SubMeshes.clear();
    return out;
}

/// A tube along +y from 0 to `length`, skinned to two bones that meet half-way.
inline Engine::MeshData BendingTube(float length = 2, float radius = 0.2f, int rings = 24, int sides = 12) {
    using namespace Engine;
    MeshData tube;
    tube.Name = "Tube";
    for (int r = 0; r <= rings; ++r) {
        float y = length * float(r) / float(rings);
        // Weight moves from the lower bone to the upper one across the middle fifth.
        float upper = Math::SmoothStep(0, 1, (y / length - 0.4f) / 0.2f);
        for (int s = 0; s < sides; ++s) {
            float a = 2 * Math::Pi * float(s) / float(sides);
            Vec3 n{std::cos(a), 0, std::sin(a)};
            tube.Positions.push_back(n * radius + Vec3(0, y, 0));
            tube.Normals.push_back(n);
            tube.UVs.push_back({float(s) / float(sides), y / length});
            tube.Bones.push_back({0, 1, 0, 0});
            tube.Weights.push_back({1 - upper, upper, 0, 0});
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < sides; ++s) {
            uint32_t a = uint32_t(r * sides + s), b = uint32_t(r * sides + (s + 1) % sides);
            uint32_t c = a + uint32_t(sides), d = b + uint32_t(sides);
            tube.Indices.insert(tube.Indices.end(), {a, d, b, a, c, d});
        }
    return tube;
}

/// The tube's renderer with its two bones: "Lower" at the foot and "Upper" half-way up, bound as they stand.
inline Engine::SkinnedMeshRenderer& AddTube(Engine::Vec3 position, std::shared_ptr<Engine::Material> material,
                                            float length = 2) {
    using namespace Engine;
    SceneObject& root = SceneObject::Create("Tube");
    root.GetTransform().SetPosition(position);
    SceneObject& lower = SceneObject::Create("Lower", &root.GetTransform());
    SceneObject& upper = SceneObject::Create("Upper", &lower.GetTransform());
    upper.GetTransform().SetLocalPosition({0, length / 2, 0});
    auto& skin = root.Add<SkinnedMeshRenderer>();
    skin.SharedMesh = Mesh::Make(BendingTube(length));
    skin.SetMaterial(std::move(material));
    skin.Bones = {Ref<Transform>(lower.GetTransform()), Ref<Transform>(upper.GetTransform())};
    skin.BindToCurrentPose();
    return skin;
}

} // namespace Testing
