/*
 * Turns a vehicle model into a flat stream of values and back, so that a built model can be kept
 * and reloaded. `WriteVehicle` and `ReadVehicle` must make matching calls in the same order, since
 * neither marks which field comes next; each list is preceded by its count. Reading also checks
 * the indices and meshes that later code relies on. `KeptVehicle` ties the two to the builder
 * through `ModelBake::Kept`.
 */
#include "art/vehicles/VehicleBake.h"

#include "art/models/ModelBake.h"
#include "art/vehicles/VehicleList.h"

#include <algorithm>
#include <optional>

namespace Art::Vehicles {

namespace {

constexpr std::string_view Kind = "vehicles";

void WriteBoxes(BakeWriter& w, const std::vector<CollisionBox>& boxes) {
    w.Count(boxes.size());
    for (const CollisionBox& box : boxes) {
        w.Vector(box.Centre);
        w.Vector(box.HalfSize);
    }
}

void ReadBoxes(BakeReader& r, std::vector<CollisionBox>& boxes) {
    boxes.resize(r.Count());
    for (CollisionBox& box : boxes) {
        box.Centre = r.Vector();
        box.HalfSize = r.Vector();
    }
}

/// The anchors' points, in one order for writing and reading.
template <class Anchors, class Visit>
void EachPoint(Anchors& a, Visit visit) {
    // A template so that one list serves const anchors when writing and mutable ones when reading.
    // A new point in `Anchors` has to be added here or it is lost in the bake, and reordering the
    // list changes the layout. `Lights` varies in length and is handled by the callers.
    for (auto* point : {&a.DriverSeat, &a.EnterLeft, &a.EnterRight, &a.ExitLeft, &a.ExitRight, &a.CentreOfMass,
                        &a.QuestArrow, &a.LeftHand, &a.RightHand, &a.LeftFoot, &a.RightFoot, &a.LeftKnee, &a.RightKnee})
        visit(*point);
}

} // namespace

void WriteVehicle(BakeWriter& w, const VehicleModel& model) {
    w.Text(model.Name);
    w.Int(int32_t(model.Type));
    w.Count(model.Parts.size());
    for (const Part& part : model.Parts) {
        w.Text(part.Name);
        w.Int(int32_t(part.Kind));
        w.Mesh(part.Mesh);
        w.Vector(part.Pivot);
        w.Vector(part.Axis);
        w.Vector(part.SteerAxis);
        w.Int(part.Parent);
    }
    w.Count(model.Wheels.size());
    for (const WheelPoint& wheel : model.Wheels) {
        w.Vector(wheel.Centre);
        w.Float(wheel.Radius);
        w.Float(wheel.Width);
        w.U32(wheel.Steers);
        w.Int(wheel.Part);
    }
    EachPoint(model.Points, [&](const Vec3& point) { w.Vector(point); });
    w.Count(model.Points.Lights.size());
    for (const LightPoint& light : model.Points.Lights) {
        w.Vector(light.Position);
        w.Int(int32_t(light.Kind));
    }
    WriteBoxes(w, model.Collision);
    w.Mesh(model.Distant);
    w.Count(model.WreckPose.Angles.size());
    for (float angle : model.WreckPose.Angles) w.Float(angle);
    w.Float(model.WreckPose.Steer);
    WriteBoxes(w, model.WreckCollision);
}

// Fills `model` as it goes, so after a false result it is only partly read and must not be used.
bool ReadVehicle(BakeReader& r, VehicleModel& model) {
    model.Name = r.Text();
    // `Mech` is the last type, so a stored 9 becomes `Mech` instead of an invalid enum value. A
    // type added after it needs this bound moved; the same goes for `Arm` and `Beacon` below.
    model.Type = VehicleType(std::clamp(r.Int(), 0, int32_t(VehicleType::Mech)));
    // Sized before the loop, so that a part's address gives its index for the parent check: part 2
    // may hang from -1, 0 or 1, but not from itself. `PartTransform` climbs the parents
    // recursively and relies on this to end.
    model.Parts.resize(r.Count());
    for (Part& part : model.Parts) {
        part.Name = r.Text();
        part.Kind = PartKind(std::clamp(r.Int(), 0, int32_t(PartKind::Arm)));
        part.Mesh = r.Mesh();
        part.Pivot = r.Vector();
        part.Axis = r.Vector();
        part.SteerAxis = r.Vector();
        part.Parent = r.Int();
        // A part hangs from one before it, so that a damaged file cannot make a loop or point past the list.
        if (part.Parent < -1 || part.Parent >= &part - model.Parts.data() || !part.Mesh.Validate().empty())
            return false;
    }
    model.Wheels.resize(r.Count());
    for (WheelPoint& wheel : model.Wheels) {
        wheel.Centre = r.Vector();
        wheel.Radius = r.Float();
        wheel.Width = r.Float();
        wheel.Steers = r.U32() != 0;
        wheel.Part = r.Int();
        // Needs the parts already read, as it compares against their count; -1 stays valid for
        // wheels without a part.
        if (wheel.Part < -1 || wheel.Part >= int(model.Parts.size())) return false;
    }
    EachPoint(model.Points, [&](Vec3& point) { point = r.Vector(); });
    model.Points.Lights.resize(r.Count());
    for (LightPoint& light : model.Points.Lights) {
        light.Position = r.Vector();
        light.Kind = LightKind(std::clamp(r.Int(), 0, int32_t(LightKind::Beacon)));
    }
    ReadBoxes(r, model.Collision);
    model.Distant = r.Mesh();
    // The count need not match the parts, as `PartTransform` treats missing angles as zero.
    model.WreckPose.Angles.resize(r.Count());
    for (float& angle : model.WreckPose.Angles) angle = r.Float();
    model.WreckPose.Steer = r.Float();
    ReadBoxes(r, model.WreckCollision);
    return model.Distant.Validate().empty();
}

VehicleModel KeptVehicle(const std::filesystem::path& folder, std::string_view name) {
    auto make = [name]() -> std::optional<VehicleModel> {
        // `BuildVehicle` answers an unknown name with an empty model, which would look like a real
        // result here; asking the list first turns it into `nullopt`.
        bool known = std::ranges::any_of(VehicleList(), [name](const VehicleEntry& e) { return e.Name == name; });
        if (!known) return std::nullopt;
        return BuildVehicle(name);
    };
    std::optional<VehicleModel> model =
        ModelBake::Kept<VehicleModel>(folder, Kind, name, make, WriteVehicle, ReadVehicle);
    return model ? std::move(*model) : VehicleModel{};
}

} // namespace Art::Vehicles
