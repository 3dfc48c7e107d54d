#include "art/vehicles/VehicleRig.h"

#include "art/kit/MeshOps.h"
#include "art/models/ModelBake.h"
#include "art/vehicles/VehicleBake.h"
#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWheel.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <map>
#include <vector>

namespace Art::Vehicles {

namespace {

const bool vehicleRigRegistered = Engine::Register<VehicleRig>();

constexpr std::string_view Prefix = "vehicles/";
constexpr std::string_view PaintSuffix = "/Paint";
constexpr std::string_view GlassSuffix = "/Glass"; // see-through, so drawn by a renderer of its own
constexpr std::string_view WholeBody = "Simple";   // every part but the wheels, at rest, as one mesh
constexpr std::string_view WreckBody = "Wreck";    // the same, as the burnt-out vehicle lies

/// Models are read from the bake once per run: a car is asked for by several meshes and every copy of its
/// template.
const VehicleModel& ModelNamed(const std::string& name) {
    static Engine::RunStatic<std::map<std::string, VehicleModel>> models;
    auto found = models->find(name);
    if (found == models->end()) found = models->emplace(name, KeptVehicle(ModelBake::Folder(), name)).first;
    return found->second;
}

/// One material alone (`only`), or every material but paint and glass (`only` < 0); the materials keep the
/// model's numbers, which index the renderer's list. The ranges of one material, from every part of a whole
/// body, join into one (in the order they came), so that each material is one draw.
MeshData MaterialOnly(const MeshData& mesh, int only) {
    MeshData kept = mesh;
    kept.Indices.clear();
    kept.SubMeshes.clear();
    std::vector<int> order; // materials in order of first use
    for (const auto& sub : mesh.SubMeshes) {
        bool own = sub.Material == Materials::Paint || sub.Material == Materials::Glass;
        if (only >= 0 ? sub.Material != only : own) continue;
        if (std::find(order.begin(), order.end(), sub.Material) == order.end()) order.push_back(sub.Material);
    }
    for (int material : order) {
        MeshData::SubMesh range{uint32_t(kept.Indices.size()), 0, material};
        for (const auto& sub : mesh.SubMeshes)
            if (sub.Material == material) {
                kept.Indices.insert(kept.Indices.end(), mesh.Indices.begin() + sub.FirstIndex,
                                    mesh.Indices.begin() + sub.FirstIndex + sub.IndexCount);
                range.IndexCount += sub.IndexCount;
            }
        kept.SubMeshes.push_back(range);
    }
    RemoveUnusedVertices(kept);
    return kept;
}

MeshData WholeBodyOf(const VehicleModel& model, const Pose& pose = {}) {
    MeshData body;
    for (size_t p = 0; p < model.Parts.size(); ++p)
        if (model.Parts[p].Kind != PartKind::Wheel) body.Append(model.Parts[p].Mesh, PartTransform(model, p, pose));
    return body;
}

/// "vehicles/MODEL/PART", "vehicles/MODEL/PART/Paint" and "vehicles/MODEL/PART/Glass"; PART "Simple" is the
/// whole body at rest, "Wreck" the whole body as its wreck lies.
std::optional<MeshData> MakeMesh(std::string_view name) {
    name.remove_prefix(Prefix.size());
    int only = -1;
    if (name.ends_with(PaintSuffix)) only = Materials::Paint, name.remove_suffix(PaintSuffix.size());
    if (name.ends_with(GlassSuffix)) only = Materials::Glass, name.remove_suffix(GlassSuffix.size());
    size_t slash = name.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const VehicleModel& model = ModelNamed(std::string(name.substr(0, slash)));
    std::string_view partName = name.substr(slash + 1);
    if (partName == WholeBody) return MaterialOnly(WholeBodyOf(model), only);
    if (partName == WreckBody) return MaterialOnly(WholeBodyOf(model, model.WreckPose), only);
    for (const Part& part : model.Parts)
        if (part.Name == partName) return MaterialOnly(part.Mesh, only);
    return std::nullopt;
}

const bool vehicleRigProvided = [] {
    Engine::MeshLibrary::AddMaker(std::string(Prefix), MakeMesh);
    return true;
}();

/// The part of that name, made when the template does not author it.
Engine::Transform& ChildNamed(Engine::Transform& parent, std::string_view name) {
    if (Engine::Transform* authored = parent.Find(name)) return *authored;
    return Engine::SceneObject::Create(name, &parent).GetTransform();
}

const std::vector<std::shared_ptr<Engine::Material>>& PartMaterials() {
    static Engine::RunStatic<std::vector<std::shared_ptr<Engine::Material>>> materials;
    if (materials->empty())
        for (const char* name :
             {"vehicles/Paint", "vehicles/Glass", "vehicles/Lights", "vehicles/Rubber", "vehicles/Trim"})
            materials->push_back(Engine::MaterialLibrary::Get(name));
    return *materials;
}

void Draw(Engine::SceneObject& on, const std::string& mesh) {
    auto* renderer = on.Get<Engine::MeshRenderer>();
    if (!renderer) renderer = &on.Add<Engine::MeshRenderer>();
    renderer->SharedMesh = Engine::MeshLibrary::Get(mesh);
    if (renderer->Materials.empty()) renderer->Materials = PartMaterials(); // a template may paint it otherwise
}

/// The part's renderers: paint and glass on the children "Paint" and "Glass", the rest on `on`. A part with
/// no glass gets no glass renderer.
void DrawPart(Engine::Transform& on, const std::string& model, std::string_view part, bool glass) {
    std::string mesh = std::string(Prefix) + model + "/" + std::string(part);
    Draw(on.Owner(), mesh);
    Draw(ChildNamed(on, "Paint").Owner(), mesh + std::string(PaintSuffix));
    if (glass) Draw(ChildNamed(on, "Glass").Owner(), mesh + std::string(GlassSuffix));
}

bool SameMesh(const MeshData& a, const MeshData& b) {
    auto sameRanges = [](const MeshData::SubMesh& x, const MeshData::SubMesh& y) {
        return x.FirstIndex == y.FirstIndex && x.IndexCount == y.IndexCount && x.Material == y.Material;
    };
    return a.Positions == b.Positions && a.Normals == b.Normals && a.UVs == b.UVs && a.Colors == b.Colors &&
           a.Indices == b.Indices &&
           std::equal(a.SubMeshes.begin(), a.SubMeshes.end(), b.SubMeshes.begin(), b.SubMeshes.end(), sameRanges);
}

/// The first wheel of the model built just like this one: wheels alike draw one mesh, so that the wheels of
/// one side (and of every car of the model) go to the device together.
const std::string& AlikeWheel(const VehicleModel& model, const Part& wheel) {
    for (const Part& part : model.Parts)
        if (part.Kind == PartKind::Wheel && SameMesh(part.Mesh, wheel.Mesh)) return part.Name;
    return wheel.Name;
}

bool HasGlass(const MeshData& mesh) {
    for (const auto& sub : mesh.SubMeshes)
        if (sub.Material == Materials::Glass && sub.IndexCount > 0) return true;
    return false;
}

/// Every part is on the vehicle's layer, also those a template authors without one.
void TakeLayer(Engine::Transform& t, int layer) {
    t.Owner().SetLayer(layer);
    for (size_t i = 0; i < t.ChildCount(); ++i) TakeLayer(t.Child(i), layer);
}

void Place(Engine::Transform& parent, std::string_view name, Vec3 position) {
    ChildNamed(parent, name).SetLocalPose(position, Math::Identity);
}

/// The transform of that name anywhere below `t`, or null.
Engine::Transform* FindBelow(Engine::Transform& t, std::string_view name) {
    for (size_t i = 0; i < t.ChildCount(); ++i) {
        Engine::Transform& child = t.Child(i);
        if (child.Owner().Name() == name) return &child;
        if (Engine::Transform* found = FindBelow(child, name)) return found;
    }
    return nullptr;
}

} // namespace

void VehicleRig::Describe(Engine::Fields& fields) {
    fields.Add("Model", &VehicleRig::Model)
        .Add("MovableParts", &VehicleRig::MovableParts)
        .Add("NestParts", &VehicleRig::NestParts)
        .Add("DrawWheels", &VehicleRig::DrawWheels)
        .Add("MakeWheels", &VehicleRig::MakeWheels)
        .Add("MakeCollision", &VehicleRig::MakeCollision)
        .Add("MakeTaillights", &VehicleRig::MakeTaillights)
        .Add("WheelRest", &VehicleRig::WheelRest)
        .Add("PointsOnly", &VehicleRig::PointsOnly)
        .Add("Wreck", &VehicleRig::Wreck);
}

void VehicleRig::Build() {
    if (built_) return;
    built_ = true;
    const VehicleModel& model = ModelNamed(Model);
    if (model.Parts.empty()) {
        Engine::Log::Error("{}: there is no vehicle called \"{}\"", DebugName(), Model);
        return;
    }
    if (PointsOnly) {
        BuildPoints(model);
        return;
    }
    Engine::Transform& root = GetTransform();
    Engine::Transform& drawn = ChildNamed(root, "Model");
    if (!MovableParts) {
        DrawPart(ChildNamed(drawn, "Body"), Model, Wreck ? WreckBody : WholeBody, true);
    } else {
        std::vector<Engine::Transform*> placed(model.Parts.size(), nullptr);
        for (size_t p = 0; p < model.Parts.size(); ++p) {
            const Part& part = model.Parts[p];
            if (part.Kind == PartKind::Wheel) continue;
            // Parts come after the part they hang from.
            Engine::Transform* parent = &drawn;
            Vec3 origin(0);
            if (NestParts && part.Parent >= 0 && size_t(part.Parent) < p && placed[size_t(part.Parent)]) {
                parent = placed[size_t(part.Parent)];
                origin = model.Parts[size_t(part.Parent)].Pivot;
            }
            Engine::Transform& on = ChildNamed(*parent, part.Name);
            placed[p] = &on;
            on.SetLocalPose(part.Pivot - origin, Math::Identity);
            DrawPart(on, Model, part.Name, HasGlass(part.Mesh));
        }
    }

    if (MakeWheels) {
        Engine::Transform& wheels = ChildNamed(root, "Wheels");
        for (const WheelPoint& point : model.Wheels) {
            if (point.Part < 0) continue;
            const Part& part = model.Parts[size_t(point.Part)];
            Engine::Transform& wheel = ChildNamed(wheels, part.Name);
            auto* physics = wheel.Owner().Get<Engine::PhysicsWheel>();
            float travel = physics ? physics->SuspensionDistance * WheelRest : 0;
            wheel.SetLocalPose(point.Centre + Vec3(0, travel, 0), Math::Identity);
            if (physics) physics->Radius = point.Radius;
            if (DrawWheels) {
                Engine::Transform& shown = ChildNamed(wheel, "Model");
                shown.SetLocalPose(Vec3(0, -travel, 0), Math::Identity);
                DrawPart(shown, Model, AlikeWheel(model, part), false);
            }
        }
    }

    if (MakeCollision) BuildCollision(model);
    BuildPoints(model);
    if (MakeTaillights) BuildTaillights(model);
    TakeLayer(root, Owner().Layer());
}

void VehicleRig::BuildCollision(const VehicleModel& model) {
    Engine::Transform& body = ChildNamed(GetTransform(), "Body");
    const auto& boxes = Wreck && !model.WreckCollision.empty() ? model.WreckCollision : model.Collision;
    for (size_t b = 0; b < boxes.size(); ++b) {
        Engine::Transform& on = b == 0 ? body : ChildNamed(body, "Box" + std::to_string(b));
        auto* box = on.Owner().Get<Engine::BoxCollider>();
        if (!box) box = &on.Owner().Add<Engine::BoxCollider>();
        box->SetCenter(boxes[b].Centre);
        box->SetSize(boxes[b].HalfSize * 2.0f);
    }
}

void VehicleRig::BuildPoints(const VehicleModel& model) {
    Engine::Transform& points = ChildNamed(GetTransform(), "Points");
    const Anchors& anchors = model.Points;
    Place(points, "Seat", anchors.DriverSeat);
    // Only vehicles with a wheel or pedals to hold have these.
    const std::pair<const char*, Vec3> controls[] = {{"LeftHand", anchors.LeftHand}, {"RightHand", anchors.RightHand},
                                                     {"LeftFoot", anchors.LeftFoot}, {"RightFoot", anchors.RightFoot},
                                                     {"LeftKnee", anchors.LeftKnee}, {"RightKnee", anchors.RightKnee}};
    // A template may hang a control on a moving part (grips on a handlebar that steers); it is placed
    // there, at the same spot of the vehicle at rest, and turned as the vehicle is.
    Engine::Transform& root = GetTransform();
    Engine::Transform* drawn = root.Find("Model");
    for (const auto& [name, at] : controls) {
        if (at == Vec3(0)) continue;
        if (Engine::Transform* onPart = drawn ? FindBelow(*drawn, name) : nullptr) {
            onPart->SetPosition(root.TransformPoint(at));
            onPart->SetRotation(root.Rotation());
        } else {
            Place(points, name, at);
        }
    }
    Place(points, "EnterLeft", anchors.EnterLeft);
    Place(points, "EnterRight", anchors.EnterRight);
    Place(points, "ExitLeft", anchors.ExitLeft);
    Place(points, "ExitRight", anchors.ExitRight);
    Place(points, "CentreOfMass", anchors.CentreOfMass);
    Place(points, "QuestArrow", anchors.QuestArrow);
    if (!model.Wheels.empty() && !model.Collision.empty()) {
        const CollisionBox& lower = model.Collision.front();
        Place(points, "Engine", {0, lower.Centre.y + lower.HalfSize.y, model.Wheels.front().Centre.z});
        // The front bumper at the bottom of the body: what is ahead of the vehicle is measured from here.
        float nose = lower.Centre.z + lower.HalfSize.z;
        for (const CollisionBox& box : model.Collision) nose = std::max(nose, box.Centre.z + box.HalfSize.z);
        Place(points, "Nose", {0, lower.Centre.y - lower.HalfSize.y, nose});
    }
}

void VehicleRig::BuildTaillights(const VehicleModel& model) {
    constexpr Vec3 LampSize{0.22f, 0.1f, 0.04f}; // metres
    Engine::Transform& lamps = ChildNamed(GetTransform(), "Taillights");
    int count = 0;
    for (const LightPoint& light : model.Points.Lights) {
        if (light.Kind != LightKind::Tail) continue;
        Engine::Transform& lamp = ChildNamed(lamps, "Lamp" + std::to_string(count++));
        lamp.SetLocalPose(light.Position - Vec3(0, 0, 0.02f), Math::Identity);
        lamp.SetLocalScale(LampSize);
        auto* renderer = lamp.Owner().Get<Engine::MeshRenderer>();
        if (!renderer) renderer = &lamp.Owner().Add<Engine::MeshRenderer>();
        renderer->SharedMesh = Engine::MeshLibrary::Get("Box");
        renderer->SetMaterial(Engine::MaterialLibrary::Get("vehicles/BrakeLight"));
        renderer->CastShadows = false;
    }
}

} // namespace Art::Vehicles
