// The arrow that floats over the hero and points at the marked quest's target: a thick, bevelled arrow
// pointing along +z, amber on both broad faces with darker flanks, so that the sun shades it and it reads as
// a solid from the follow camera, whichever face it turns that way.

#include "art/kit/Extrude.h"
#include "art/kit/MeshOps.h"
#include "art/kit/Paint.h"
#include "engine/render/MeshLibrary.h"

#include <optional>
#include <string>

namespace Art::Marks {

namespace {

constexpr float Thickness = 0.16f;

MeshData QuestArrow() {
    // Seen from above: a broad head on a short shaft, the tip at +z (the extrusion lays y of the outline on z).
    const std::vector<Vec2> corners = {{-0.11f, -0.5f}, {0.11f, -0.5f},  {0.11f, 0.02f}, {0.33f, 0.02f},
                                       {0.0f, 0.56f},   {-0.33f, 0.02f}, {-0.11f, 0.02f}};
    Shape shape{Filleted(corners, 0.03f, 2), {}};
    ExtrudeOptions options;
    options.Axis = Axis::Y;
    options.Bevel = 0.035f;
    options.BevelSegments = 2;
    MeshData arrow = Translated(Extrude(shape, Thickness, options), Vec3(0, -Thickness / 2, 0));
    PaintByFacing(arrow, {Color::Hex(0xFFB238), Color::Hex(0xD9741C), Color::Hex(0xF29F2C)});
    arrow.Name = "marks/QuestArrow";
    return arrow;
}

const bool questArrowProvided = [] {
    Engine::MeshLibrary::AddMaker("marks/", [](std::string_view name) -> std::optional<MeshData> {
        if (name == "marks/QuestArrow") return QuestArrow();
        return std::nullopt;
    });
    return true;
}();

} // namespace

} // namespace Art::Marks
