#pragma once
// Places the active children of its object in a row, a column or a grid, in reference pixels, instead of
// their own anchors. A group that fits its content grows or shrinks along its main axis to hold every child
// (the content of a scrolling list, a dialog as tall as its choices), keeping its pivot where it was: a
// list pinned at its top grows downwards, a centred dialog stays centred. A fitting group inside another
// is laid out at its fitted size, so a panel can fit a list that fits its rows.

#include "engine/render/canvas/DrawList.h"
#include "engine/scene/Component.h"

namespace Engine::Ui {

enum class LayoutKind { Horizontal, Vertical, Grid };

class LayoutGroup : public Component {
public:
    static void Describe(Fields& fields) {
        fields.Add("Kind", &LayoutGroup::Kind)
            .Add("Spacing", &LayoutGroup::Spacing)
            .Add("Padding", &LayoutGroup::Padding)
            .Add("CellSize", &LayoutGroup::CellSize)
            .Add("Columns", &LayoutGroup::Columns)
            .Add("StretchAcross", &LayoutGroup::StretchAcross)
            .Add("FitContent", &LayoutGroup::FitContent);
    }

    LayoutKind Kind = LayoutKind::Vertical;
    Vec2 Spacing{16, 16};
    Vec4 Padding{0, 0, 0, 0};  ///< left, right, top, bottom
    Vec2 CellSize{200, 200};   ///< grid cells
    int Columns = 0;           ///< grid columns; 0 for as many as fit
    bool StretchAcross = true; ///< rows and columns take the group's full cross size
    bool FitContent = false;

    /// Walks the children in order; sizes are the children's own, in reference pixels.
    struct Cursor {
        Vec2 At{0, 0};
        int Index = 0;
    };
    Cursor Begin(const PixelRect& rect, float scale) const;
    PixelRect Next(Cursor& cursor, Vec2 childSize, const PixelRect& rect, float scale, int childCount) const;
    /// The group's rectangle grown or shrunk to hold its children, when it fits its content, about `pivot`.
    PixelRect Fit(const PixelRect& rect, float scale, Vec2 pivot) const;
    /// The group's own size in reference pixels (`own`), with its main axis fitted to its children when it fits
    /// its content. Rows and columns only: a grid's height needs the width it is given.
    Vec2 Measure(Vec2 own) const;

private:
    int GridColumns(const PixelRect& rect, float scale) const;
};

} // namespace Engine::Ui
