// A car seen from close by, as the camera stands just after the hero gets out: above its roof and a little behind
// its tail. Its panels are thin shells, and through the rear window the view looks into the car onto their inner
// sides; wherever the paint is the first surface a sight line meets, from outside or from inside, the paint is in
// the picture, not the street or the wheels beyond it. A wreck's burnt shell is the same thin panels.

#include "engine/render/RenderTest.h"

#include "art/vehicles/VehicleRig.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Templates.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"

#include <cstdio>
#include <optional>

using namespace Engine;

namespace {

class CarSeenCloseTest : public Testing::RenderTest {};

/// How far along `ray` it meets the triangle, from either side; none when it passes by.
std::optional<float> MeetsTriangle(const Ray& ray, Vec3 a, Vec3 b, Vec3 c) {
    Vec3 ab = b - a, ac = c - a, p = Math::Cross(ray.Direction, ac);
    float det = Math::Dot(ab, p);
    if (std::abs(det) < 1e-12f) return std::nullopt;
    Vec3 t = ray.Origin - a;
    float u = Math::Dot(t, p) / det;
    if (u < 0 || u > 1) return std::nullopt;
    Vec3 q = Math::Cross(t, ab);
    float v = Math::Dot(ray.Direction, q) / det;
    if (v < 0 || u + v > 1) return std::nullopt;
    return Math::Dot(ac, q) / det;
}

/// The renderer whose surface `ray` meets first, near clip on; null when it meets none.
MeshRenderer* FirstMet(const Ray& ray, const std::vector<MeshRenderer*>& renderers, float nearClip) {
    MeshRenderer* first = nullptr;
    float nearest = Math::Infinity;
    for (MeshRenderer* renderer : renderers) {
        const MeshData& mesh = renderer->SharedMesh->Data();
        const Mat4& toWorld = renderer->GetTransform().LocalToWorld();
        auto corner = [&](size_t i) { return Vec3(toWorld * Vec4(mesh.Positions[mesh.Indices[i]], 1)); };
        for (size_t i = 0; i + 2 < mesh.Indices.size(); i += 3)
            if (auto metres = MeetsTriangle(ray, corner(i), corner(i + 1), corner(i + 2));
                metres && *metres > nearClip && *metres < nearest) {
                nearest = *metres;
                first = renderer;
            }
    }
    return first;
}

TEST_F(CarSeenCloseTest, JustBehindAndAboveTheRoofThePaintHidesWhatLiesBeyondIt) {
    Atmosphere::Current().Fog = false;
    AddSun();
    auto ground = Material::Make(Color::Hex(0x3FD03F)); // a green the car has nowhere
    AddMesh("Ground", Mesh::Make(MeshShapes::Box({40, 0.2f, 40})), ground, {0, -0.1f, 0});
    Assets::LoadLayerNames(); // a wreck's template names its layer
    // Cars as the hero leaves them, and the burnt shells a fight leaves behind.
    for (const char* model : {"Hatchback", "Taxi", "Sedan", "vehicles/HatchbackWreck", "vehicles/TaxiWreck"}) {
        SCOPED_TRACE(model);
        SceneObject* spawned = std::string_view(model).starts_with("vehicles/") ? Templates::Spawn(model) : nullptr;
        if (!spawned) {
            spawned = &SceneObject::Create(model);
            spawned->SetActive(false); // dressed when it wakes
            auto& rig = spawned->Add<Art::Vehicles::VehicleRig>();
            rig.Model = model;
            rig.MovableParts = true; // as the car the hero has just left
            spawned->SetActive(true);
        }
        SceneObject& car = *spawned;
        if (auto* body = car.Get<RigidBody>()) body->SetKinematic(true); // the ground here has no collider
        if (Transform* smoke = car.GetTransform().Find("Smoke")) smoke->Owner().SetActive(false); // it hides the shell
        std::vector<MeshRenderer*> renderers, paint;
        Bounds body;
        for (MeshRenderer* renderer : car.GetAllInChildren<MeshRenderer>()) {
            if (!renderer->Transparent()) renderers.push_back(renderer); // the view goes through the glass
            if (renderer->Owner().Name() == "Paint") paint.push_back(renderer);
            if (renderer->GetTransform().Parent()->Owner().Name() == "Body") body.Encapsulate(renderer->WorldBounds());
        }
        ASSERT_FALSE(paint.empty());
        // Where the camera stood after the hero got out of a hatchback by its left front door, looking along the
        // car and a little down at him.
        Vec3 eye{body.Center().x - 0.66f, body.Max.y + 0.67f, body.Min.z - 0.78f};
        Camera& camera = AddCamera(eye, eye + Vec3(0, -0.176f, 1));
        Image drawn = Shot();
        const std::string name = model;
        Save(drawn, "car-seen-close-" + name.substr(name.rfind('/') + 1));
        for (MeshRenderer* renderer : paint) renderer->SetEnabled(false);
        Image unpainted = Shot();
        for (MeshRenderer* renderer : paint) renderer->SetEnabled(true);

        int painted = 0, missing = 0;
        const int step = 4; // every fourth pixel each way
        for (int y = step / 2; y < drawn.Height; y += step)
            for (int x = step / 2; x < drawn.Width; x += step) {
                Ray ray = camera.ScreenPointToRay({float(x) + 0.5f, float(drawn.Height - 1 - y) + 0.5f});
                MeshRenderer* met = FirstMet(ray, renderers, camera.NearClip);
                if (!met || met->Owner().Name() != "Paint") continue;
                ++painted;
                missing += Testing::Near(drawn.At(x, y), unpainted.At(x, y), 0);
            }
        std::printf("%s: paint first met at %d samples, not drawn at %d\n", model, painted, missing);
        EXPECT_GT(painted, 200) << "the car fills the lower part of the picture";
        EXPECT_LE(missing, painted / 100) << "the paint is left out where it is the nearest surface";
        Engine::Destroy(car);
        Engine::Destroy(camera.Owner());
    }
}

} // namespace
