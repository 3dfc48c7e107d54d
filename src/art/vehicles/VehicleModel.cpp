#include "art/vehicles/VehicleModel.h"

namespace Art::Vehicles {

Mat4 PartTransform(const VehicleModel& model, size_t part, const Pose& pose) {
    const Part& p = model.Parts[part];
    float angle = part < pose.Angles.size() ? pose.Angles[part] : 0.0f;
    // Steered about the knuckle, spun about the axle through the pivot; whatever moves the parent moves this
    // part too.
    Quat steer = Math::Length(p.SteerAxis) > 0 ? Math::AngleAxis(pose.Steer, p.SteerAxis) : Math::Identity;
    Mat4 local = glm::translate(Mat4(1), p.Pivot) * glm::mat4_cast(steer * Math::AngleAxis(angle, p.Axis));
    if (p.Parent < 0) return local;
    const Part& parent = model.Parts[size_t(p.Parent)];
    Mat4 parentRest = glm::translate(Mat4(1), parent.Pivot);
    return PartTransform(model, size_t(p.Parent), pose) * glm::inverse(parentRest) * local;
}

MeshData PosedMesh(const VehicleModel& model, const Pose& pose) {
    MeshData mesh;
    mesh.Name = model.Name;
    for (size_t i = 0; i < model.Parts.size(); ++i) mesh.Append(model.Parts[i].Mesh, PartTransform(model, i, pose));
    return mesh;
}

} // namespace Art::Vehicles
