/*
 * Bakes the parts at their rest transforms into one mesh, thinning the heavier ones and building
 * the wheels anew, then regroups the triangles by material. Clean-up comes last because the
 * regrouping copies more vertices than each range uses.
 */
#include "art/vehicles/DistantModel.h"

#include "art/vehicles/PartMeshes.h"

#include "art/kit/Assembly.h"
#include "art/kit/MeshOps.h"
#include "art/kit/Optimize.h"

namespace Art::Vehicles {

MeshData DistantVersion(const VehicleModel& model) {
    constexpr float BodyShare = 0.45f; // of the triangles kept
    MeshData distant;
    for (size_t i = 0; i < model.Parts.size(); ++i) {
        const Part& part = model.Parts[i];
        // Wheels are made afresh from the wheel points below, so taking these parts too would
        // double them.
        if (part.Kind == PartKind::Wheel) continue;
        // A part of 60 triangles or fewer is kept whole.
        MeshData light = part.Mesh.TriangleCount() > 60 ? Simplified(part.Mesh, BodyShare, 0.006f) : part.Mesh;
        distant.Append(light, PartTransform(model, i));
    }
    for (const WheelPoint& wheel : model.Wheels)
        if (wheel.Part >= 0)
            distant.Append(WheelMesh(wheel.Radius, wheel.Width, 6, wheel.Width < 0.06f ? 0.9f : 0.58f),
                           glm::translate(Mat4(1), wheel.Centre));
    // One range per material, as the detailed parts have.
    Assembly byMaterial;
    for (const auto& sub : distant.SubMeshes) {
        // Each range takes the full vertex arrays so that its indices hold without renumbering.
        MeshData range;
        range.Positions = distant.Positions;
        range.Normals = distant.Normals;
        range.Colors = distant.Colors;
        range.UVs = distant.UVs;
        range.Indices.assign(distant.Indices.begin() + sub.FirstIndex,
                             distant.Indices.begin() + sub.FirstIndex + sub.IndexCount);
        byMaterial.Add(range, sub.Material);
    }
    MeshData result = byMaterial.Build(model.Name + "Distant");
    RemoveUnusedVertices(result);
    Optimize(result);
    return result;
}

} // namespace Art::Vehicles
