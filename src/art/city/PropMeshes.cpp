/*
 * Two parallel sources describe each prop: a table row holding its name, collider half size and
 * how it reacts to a hit, and a builder that assembles its mesh from painted primitives. A prop
 * kind is the key to both, through a search of the table and a switch over the builders. Nothing
 * ties a mesh's measurements to its row's box, so a change to one has to be carried over to the
 * other by hand.
 */
#include "art/city/PropMeshes.h"

#include "art/kit/Assembly.h"
#include "art/kit/Lathe.h"
#include "art/kit/MeshOps.h"
#include "art/kit/Paint.h"
#include "art/kit/Palette.h"
#include "art/kit/Primitives.h"

namespace Art::City {

namespace {

// A sign's post and a hydrant go down under a car at town speed, as the lamps do, instead of stopping it dead like
// a wall. A tree or a palm stays rooted, and so does a traffic light, whose lamps and stop box work the crossing.
const PropInfo Props[] = {
    {PropKind::Lamp, "Lamp", true, {0.15f, 3.0f, 0.15f}},
    {PropKind::Bench, "Bench", true, {0.9f, 0.45f, 0.3f}, true},
    {PropKind::Bin, "Bin", true, {0.3f, 0.5f, 0.3f}},
    {PropKind::Hydrant, "Hydrant", true, {0.2f, 0.4f, 0.2f}, false, true},
    {PropKind::Tree, "Tree", false, {0.25f, 2.5f, 0.25f}},
    {PropKind::Palm, "Palm", false, {0.25f, 3.5f, 0.25f}},
    {PropKind::TrafficLight, "TrafficLight", false, {0.15f, 2.2f, 0.15f}},
    {PropKind::Sign, "Sign", true, {0.1f, 1.4f, 0.1f}, false, true},
};

const Color Metal = Color::Hex(0x46546B);

// Takes the mesh by value and hands it back, so a primitive can be made, coloured and added to an
// assembly in one expression.
MeshData Painted(MeshData mesh, Color colour) {
    Paint(mesh, colour);
    return mesh;
}

MeshData Lamp() {
    Assembly a;
    a.Add(
        Painted(Lathe({{0.16f, 0}, {0.16f, 0.4f}, {0.07f, 0.55f}, {0.06f, 5.6f}, {0, 5.6f}}, {.Segments = 6}), Metal));
    // The arm is centred 0.6 out and 1.3 long, so it runs from z = -0.05, inside the post, to
    // 1.25. The collider box covers the post alone.
    a.Add(Painted(Box({0.1f, 0.1f, 1.3f}), Metal), 0, Vec3(0, 5.55f, 0.6f));
    a.Add(Painted(Box({0.35f, 0.2f, 0.6f}), Color::Hex(0xFFF2C8)), 0, Vec3(0, 5.45f, 1.15f));
    return a.Build("Lamp");
}

MeshData Bench() {
    Assembly a;
    Color wood = Color::Hex(0xB5773F);
    a.Add(Painted(Box({1.8f, 0.08f, 0.45f}), wood), 0, Vec3(0, 0.45f, 0));
    a.Add(Painted(Box({1.8f, 0.35f, 0.06f}), wood), 0, Vec3(0, 0.75f, -0.22f));
    for (float x : {-0.75f, 0.75f}) a.Add(Painted(Box({0.08f, 0.45f, 0.45f}), Metal), 0, Vec3(x, 0.22f, 0));
    return a.Build("Bench");
}

MeshData Bin() {
    Assembly a;
    a.Add(Painted(Cylinder(0.28f, 0.9f, 8), Color::Hex(0x5E7F7A)));
    a.Add(Painted(Cylinder(0.31f, 0.08f, 8), Metal), 0, Vec3(0, 0.9f, 0));
    return a.Build("Bin");
}

MeshData Hydrant() {
    Assembly a;
    a.Add(Painted(
        Lathe({{0.16f, 0}, {0.14f, 0.06f}, {0.12f, 0.6f}, {0.13f, 0.62f}, {0.09f, 0.78f}, {0, 0.8f}}, {.Segments = 8}),
        Color::Hex(0xE5484D)));
    a.Add(Painted(Box({0.42f, 0.1f, 0.1f}), Color::Hex(0xE5484D)), 0, Vec3(0, 0.45f, 0));
    return a.Build("Hydrant");
}

MeshData Tree() {
    Assembly a;
    a.Add(Painted(Cylinder(0.14f, 2.4f, 6), Color::Hex(0x7A5A3E)));
    // The crown is flattened to 1.7 * 0.9 = 1.53 half height, so its underside lies near 2.07 and
    // hides the trunk's top at 2.4.
    MeshData crown = Sphere(1.7f, 7, 5);
    PaintHeightGradient(crown, Color::Hex(0x4E8A45), Color::Hex(0x8CC06B));
    a.Add(crown, 0, Vec3(0, 3.6f, 0), Math::Identity, Vec3(1, 0.9f, 1));
    a.Add(Painted(Sphere(1.1f, 6, 4), Color::Hex(0x6AA556)), 0, Vec3(0.7f, 4.5f, 0.3f));
    return a.Build("Tree");
}

MeshData Palm() {
    Assembly a;
    a.Add(Painted(Cone(0.22f, 0.14f, 6.5f, 6), Color::Hex(0x9C7A55)), 0, Vec3(0), glm::angleAxis(0.08f, Math::Forward));
    // Fronds: flat drooping leaves around the crown.
    for (int k = 0; k < 6; ++k) {
        float yaw = float(k) * 60.0f * Math::Deg2Rad;
        // The tilt applies first and the yaw second, so each frond droops alike whichever way it
        // points. The same turn swings its offset, which keeps its inner end at the crown.
        Quat turn = glm::angleAxis(yaw, Math::Up) * glm::angleAxis(0.45f, Math::Right);
        a.Add(Painted(Box({0.7f, 0.06f, 2.6f}), Color::Hex(0x5E9E4A)), 0, Vec3(0.5f, 6.4f, 0) + turn * Vec3(0, 0, 1.2f),
              turn);
    }
    return a.Build("Palm");
}

MeshData TrafficLight() {
    Assembly a;
    a.Add(Painted(Cylinder(0.08f, 3.0f, 6), Metal));
    a.Add(Painted(Box({0.35f, 1.0f, 0.3f}), Color::Hex(0x2B3038)), 0, Vec3(0, 2.9f, 0.1f));
    const Color lights[] = {Color::Hex(0xE5484D), Color::Hex(0xFFB238), Color::Hex(0x4CC38A)};
    // Red is on top, at 3.25, then 2.95 and 2.65. The housing's front is at z = 0.25 and the
    // lights reach 0.295, so they stand proud of it.
    for (int k = 0; k < 3; ++k)
        a.Add(Painted(Box({0.2f, 0.2f, 0.05f}), lights[k]), 0, Vec3(0, 3.25f - 0.3f * float(k), 0.27f));
    return a.Build("TrafficLight");
}

MeshData Sign() {
    Assembly a;
    a.Add(Painted(Cylinder(0.05f, 2.6f, 6), Metal));
    a.Add(Painted(Box({1.2f, 0.3f, 0.04f}), Color::Hex(0x2E8F5A)), 0, Vec3(0, 2.45f, 0));
    // A centimetre thicker than the board, so the stripe shows on both faces without flickering
    // against them.
    a.Add(Painted(Box({1.0f, 0.06f, 0.05f}), Palette::White), 0, Vec3(0, 2.45f, 0));
    return a.Build("Sign");
}

} // namespace

const PropInfo& InfoOf(PropKind kind) {
    // Matches on the kind, not the position, so lookups don't depend on the rows' order;
    // AllPropKinds does.
    for (const PropInfo& info : Props)
        if (info.Kind == kind) return info;
    return Props[0];
}

BoxCollider PropBox(PropKind kind, Vec3 position, float heading) {
    const PropInfo& info = InfoOf(kind);
    // Raised by the half height so that the box stands on `position`: a hydrant's 0.4 gives a box
    // from 0 to 0.8 above it.
    return {position + Vec3(0, info.Half.y, 0), info.Half, heading, Layers::Solid};
}

std::vector<PropKind> AllPropKinds() {
    std::vector<PropKind> kinds;
    for (const PropInfo& info : Props) kinds.push_back(info.Kind);
    return kinds;
}

MeshData BuildPropMesh(PropKind kind) {
    switch (kind) {
    case PropKind::Lamp:
        return Lamp();
    case PropKind::Bench:
        return Bench();
    case PropKind::Bin:
        return Bin();
    case PropKind::Hydrant:
        return Hydrant();
    case PropKind::Tree:
        return Tree();
    case PropKind::Palm:
        return Palm();
    case PropKind::TrafficLight:
        return TrafficLight();
    case PropKind::Sign:
        return Sign();
    }
    // A kind without a case gets the lamp's mesh, as one without a row gets the lamp's info, so a
    // new kind needs both.
    return Lamp();
}

} // namespace Art::City
