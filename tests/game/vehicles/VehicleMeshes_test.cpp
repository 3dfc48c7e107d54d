// What a dressed vehicle gives the renderer: each of its meshes draws a material once, and wheels built alike
// share one mesh so that they go to the device together.

#include "support/TestSupport.h"

#include "art/vehicles/VehicleList.h"
#include "art/vehicles/VehicleModel.h"
#include "art/vehicles/VehicleRig.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"

#include <set>

using namespace Engine;

namespace {

class VehicleMeshesTest : public Testing::WorldTest {};

// Walks the tree depth first and adds to the list without clearing it, so the caller passes an
// empty one. An object without a renderer is skipped, but its children are still visited.
void Renderers(Transform& t, std::vector<MeshRenderer*>& found) {
    if (auto* renderer = t.Owner().Get<MeshRenderer>()) found.push_back(renderer);
    for (size_t i = 0; i < t.ChildCount(); ++i) Renderers(t.Child(i), found);
}

TEST_F(VehicleMeshesTest, EachMeshDrawsAMaterialOnceAndWheelsAlikeShareAMesh) {
    for (const Art::Vehicles::VehicleEntry& entry : Art::Vehicles::VehicleList()) {
        // Built apart from the rig, as the reference that the dressed object is counted against.
        Art::Vehicles::VehicleModel model = Art::Vehicles::BuildVehicle(entry.Name);
        SceneObject& root = SceneObject::Create(std::string(entry.Name));
        root.SetActive(false); // dressed when it wakes, as a template's vehicle is
        root.Add<Art::Vehicles::VehicleRig>().Model = std::string(entry.Name);
        root.SetActive(true);

        std::vector<MeshRenderer*> renderers;
        Renderers(root.GetTransform(), renderers);
        // Added up for each renderer and not for each mesh, so a wheel mesh shown by four
        // renderers counts four times, just as four wheel parts do in the model.
        size_t triangles = 0;
        for (MeshRenderer* renderer : renderers) {
            ASSERT_TRUE(renderer->SharedMesh) << entry.Name;
            std::set<int> materials;
            for (size_t i = 0; i < renderer->SharedMesh->SubMeshCount(); ++i) {
                const MeshData::SubMesh& sub = renderer->SharedMesh->SubMesh(i);
                // The insert reports false when an earlier submesh of the same mesh already used
                // this material.
                EXPECT_TRUE(materials.insert(sub.Material).second)
                    << entry.Name << " " << renderer->Owner().Name() << " draws material " << sub.Material << " twice";
                triangles += sub.IndexCount / 3;
            }
        }
        size_t built = 0;
        for (const Art::Vehicles::Part& part : model.Parts) built += part.Mesh.TriangleCount();
        EXPECT_EQ(triangles, built) << entry.Name << ": every triangle of the model is drawn once";

        // Wheels: one mesh for each shape of wheel the model has.
        std::set<const Mesh*> wheelMeshes;
        // These point into the model's parts, which are not changed for the rest of this pass.
        std::vector<const MeshData*> shapes;
        for (const Art::Vehicles::WheelPoint& point : model.Wheels) {
            // A negative index means the wheel point has no part, so there is neither a shape nor
            // a shown model to compare. It must be skipped before the cast below turns it into a
            // huge index.
            if (point.Part < 0) continue;
            const Art::Vehicles::Part& part = model.Parts[size_t(point.Part)];
            Transform* shown = root.GetTransform().Find("Wheels/" + part.Name + "/Model");
            ASSERT_TRUE(shown) << entry.Name << " " << part.Name;
            wheelMeshes.insert(shown->Owner().Get<MeshRenderer>()->SharedMesh.get());
            // Wheels are alike when both positions and indices are equal. Four equal wheels make
            // one shape and must share one mesh; a different rear pair would make two of each.
            bool known = false;
            for (const MeshData* shape : shapes)
                known |= shape->Positions == part.Mesh.Positions && shape->Indices == part.Mesh.Indices;
            if (!known) shapes.push_back(&part.Mesh);
        }
        EXPECT_EQ(wheelMeshes.size(), shapes.size()) << entry.Name;
        Engine::Destroy(root);
    }
}

} // namespace
