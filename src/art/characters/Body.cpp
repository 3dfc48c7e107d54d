/*
 * Builds a person's mesh from a table of part builders, one row per slot. BuildSlot makes a slot's
 * parts at the reference height, binds them to bones there and then scales the joined result;
 * BuildBody does this for every slot in turn and optimises the merged mesh once at the end.
 */
#include "art/characters/Body.h"

#include "art/characters/BodyParts.h"
#include "art/characters/Wardrobe.h"
#include "art/kit/MeshOps.h"
#include "art/kit/Optimize.h"

namespace Art::Characters {
namespace {

using PartsBuilder = std::vector<BodyPart> (*)(const Look&, const Skeleton&);

struct SlotRow {
    std::string_view Name;
    PartsBuilder Build, AlsoBuild; ///< AlsoBuild may be null
};

// Rows are looked up by the number of the Slot, so their order must follow the enum; two rows
// swapped would build the wrong parts without any error.
const std::array<SlotRow, SlotCount> Slots = {{
    {"Head", HeadParts, nullptr},
    {"Hair", HairParts, nullptr},
    {"Torso", TorsoParts, nullptr},
    {"Arms", ArmParts, nullptr},
    {"Hands", HandParts, nullptr},
    {"Legs", LegParts, SkirtParts},
    {"Feet", FootParts, nullptr},
    {"Headwear", HeadwearParts, nullptr},
    {"Neckwear", ScarfParts, nullptr},
    {"Eyewear", EyewearParts, nullptr},
    {"Back", BackParts, nullptr},
}};

} // namespace

std::string_view SlotName(Slot slot) { return Slots[size_t(slot)].Name; }

Skeleton SkeletonFor(const Look& look) { return Skeleton(look.Height, ShapeOf(look.Build).ShoulderWidth); }

MeshData BuildSlot(Slot slot, const Look& look, const Skeleton& skeleton) {
    // Parts are shaped at the reference height and grown to the body's height afterwards; weights from
    // distances do not change when everything grows together.
    Skeleton reference(ReferenceHeight, ShapeOf(look.Build).ShoulderWidth);
    std::vector<BodyPart> parts = Slots[size_t(slot)].Build(look, reference);
    if (PartsBuilder more = Slots[size_t(slot)].AlsoBuild) {
        std::vector<BodyPart> extra = more(look, reference);
        for (BodyPart& part : extra) parts.push_back(std::move(part));
    }
    MeshData mesh;
    mesh.Name = std::string(SlotName(slot));
    for (BodyPart& part : parts) {
        // Each part is skinned before it is joined, because its bones and falloff are its own and
        // the bones are still those of the reference skeleton.
        SkinToBones(part.Mesh, part.Bones, {.Falloff = part.Falloff});
        mesh.Append(part.Mesh);
    }
    float scale = skeleton.Height() / ReferenceHeight;
    // Only positions need scaling: growing evenly in all directions leaves the normals as they
    // were.
    for (Vec3& p : mesh.Positions) p *= scale;
    mesh.SubMeshes.clear();
    return mesh;
}

Body BuildBody(const Look& look, std::string name) {
    Body body{SkeletonFor(look), {}, {}};
    for (int s = 0; s < SlotCount; ++s) {
        MeshData slot = BuildSlot(Slot(s), look, body.Skeleton);
        // Counted before Optimize runs, so the counts describe the slots as built and need not add
        // up to the final mesh's.
        body.SlotTriangles[size_t(s)] = slot.TriangleCount();
        body.Mesh.Append(slot);
    }
    body.Mesh.SubMeshes.clear();
    Optimize(body.Mesh);
    body.Mesh.Name = std::move(name);
    return body;
}

} // namespace Art::Characters
