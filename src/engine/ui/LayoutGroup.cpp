/*
 * Turns a group's rectangle and its children's sizes into one rectangle per child, and resizes the
 * group's own rectangle to its content. Begin puts a cursor at the top left inside the padding,
 * and Next is then called once per child in order, because rows and columns keep their running
 * position in the cursor while a grid works out its cell from the cursor's index. Measure works in
 * reference pixels and recurses through nested groups; Fit works in screen pixels and converts
 * around its call to Measure.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/ui/RectTransform.h"

namespace Engine::Ui {

static const bool layoutGroupRegistered = Register<LayoutGroup>();

int LayoutGroup::GridColumns(const PixelRect& rect, float scale) const {
    if (Columns > 0) return Columns;
    float inner = rect.Size().x - (Padding.x + Padding.y) * scale;
    // One spacing is added to the width because n cells have only n - 1 gaps: at scale 1, 632
    // pixels with cells of 200 and spacing 16 give 648 / 216 = 3 columns. The minimum of one keeps
    // the divisions by the column count in Next and Fit valid.
    return std::max(1, int((inner + Spacing.x * scale) / ((CellSize.x + Spacing.x) * scale)));
}

LayoutGroup::Cursor LayoutGroup::Begin(const PixelRect& rect, float scale) const {
    return {{rect.Min.x + Padding.x * scale, rect.Max.y - Padding.z * scale}, 0};
}

PixelRect LayoutGroup::Next(Cursor& cursor, Vec2 childSize, const PixelRect& rect, float scale, int childCount) const {
    Vec2 size = childSize * scale;
    Vec2 spacing = Spacing * scale;
    float innerWidth = rect.Size().x - (Padding.x + Padding.y) * scale;
    float innerHeight = rect.Size().y - (Padding.z + Padding.w) * scale;
    int index = cursor.Index++;
    switch (Kind) {
    case LayoutKind::Vertical: {
        float width = StretchAcross ? innerWidth : size.x;
        PixelRect placed{{cursor.At.x, cursor.At.y - size.y}, {cursor.At.x + width, cursor.At.y}};
        cursor.At.y -= size.y + spacing.y;
        return placed;
    }
    case LayoutKind::Horizontal: {
        float height = StretchAcross ? innerHeight : size.y;
        // Centres the child between the paddings: a height of 60 in 100 starts 20 below the
        // cursor. A stretched child has no difference to halve.
        float top = cursor.At.y - (innerHeight - height) * 0.5f;
        PixelRect placed{{cursor.At.x, top - height}, {cursor.At.x + size.x, top}};
        cursor.At.x += size.x + spacing.x;
        return placed;
    }
    case LayoutKind::Grid: {
        int columns = GridColumns(rect, scale);
        Vec2 cell = CellSize * scale;
        // Only the columns in use are centred, so two children in a four-column grid sit in the
        // middle; with more children than columns, the last row still starts at the common left
        // edge. At least one is counted, so an empty grid gets no negative gap.
        int used = std::min(columns, std::max(childCount, 1));
        float rowWidth = float(used) * cell.x + float(used - 1) * spacing.x;
        float left = rect.Min.x + Padding.x * scale + std::max(0.0f, (innerWidth - rowWidth) * 0.5f);
        int column = index % columns, row = index / columns;
        Vec2 min{left + float(column) * (cell.x + spacing.x),
                 rect.Max.y - Padding.z * scale - float(row + 1) * cell.y - float(row) * spacing.y};
        return {min, min + cell};
    }
    }
    return rect;
}

namespace {
/// A child's size as a layout sees it: its own, or what its children need when it fits them.
Vec2 MeasuredChild(const SceneObject& child) {
    const RectTransform* placement = child.Get<RectTransform>();
    Vec2 size = placement ? placement->Size : Vec2(100, 100);
    const LayoutGroup* inner = child.Get<LayoutGroup>();
    // Measure calls back here for its own children, so nested groups are sized from the innermost
    // outwards.
    return inner ? inner->Measure(size) : size;
}
} // namespace

Vec2 LayoutGroup::Measure(Vec2 own) const {
    if (!FitContent || Kind == LayoutKind::Grid) return own;
    int count = 0;
    Vec2 total{0, 0};
    const SceneObject& owner = Owner();
    for (size_t i = 0; i < owner.ChildCount(); ++i) {
        const SceneObject& child = owner.ChildObject(i);
        if (!child.ActiveSelf()) continue;
        total += MeasuredChild(child);
        ++count;
    }
    // A group with no active children has no gaps, not minus one, and measures as its padding
    // alone.
    float gaps = float(std::max(count - 1, 0));
    if (Kind == LayoutKind::Vertical)
        own.y = total.y + gaps * Spacing.y + Padding.z + Padding.w;
    else
        own.x = total.x + gaps * Spacing.x + Padding.x + Padding.y;
    return own;
}

PixelRect LayoutGroup::Fit(const PixelRect& rect, float scale, Vec2 pivot) const {
    if (!FitContent) return rect;
    PixelRect fitted = rect;
    auto fitAxis = [&](int axis, float length) {
        // The pivot point is found first and the new length is spread around it: from 0 to 100
        // with pivot 1, a length of 150 gives -50 to 100, so the top stays put.
        float at = rect.Min[axis] + rect.Size()[axis] * pivot[axis];
        fitted.Min[axis] = at - length * pivot[axis];
        fitted.Max[axis] = fitted.Min[axis] + length;
    };
    if (Kind == LayoutKind::Grid) {
        int count = 0;
        const SceneObject& owner = Owner();
        for (size_t i = 0; i < owner.ChildCount(); ++i) count += owner.ChildObject(i).ActiveSelf() ? 1 : 0;
        int columns = GridColumns(rect, scale);
        // Rounds up so that a part-filled row counts: 7 children in 3 columns give 9 / 3 = 3 rows,
        // and none give 0.
        int rows = (count + columns - 1) / columns;
        float height =
            (float(rows) * CellSize.y + float(std::max(rows - 1, 0)) * Spacing.y + Padding.z + Padding.w) * scale;
        fitAxis(1, height);
    } else {
        Vec2 size = Measure(rect.Size() / scale) * scale;
        if (Kind == LayoutKind::Vertical)
            fitAxis(1, size.y);
        else
            fitAxis(0, size.x);
    }
    return fitted;
}

} // namespace Engine::Ui
