#include "engine/ui/LayoutGroup.h"

#include "engine/ui/RectTransform.h"

namespace Engine::Ui {

static const bool layoutGroupRegistered = Register<LayoutGroup>();

int LayoutGroup::GridColumns(const PixelRect& rect, float scale) const {
    if (Columns > 0) return Columns;
    float inner = rect.Size().x - (Padding.x + Padding.y) * scale;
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
        float top = cursor.At.y - (innerHeight - height) * 0.5f;
        PixelRect placed{{cursor.At.x, top - height}, {cursor.At.x + size.x, top}};
        cursor.At.x += size.x + spacing.x;
        return placed;
    }
    case LayoutKind::Grid: {
        int columns = GridColumns(rect, scale);
        Vec2 cell = CellSize * scale;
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

PixelRect LayoutGroup::Fit(const PixelRect& rect, float scale) const {
    if (!FitContent) return rect;
    int count = 0;
    Vec2 total{0, 0};
    const SceneObject& owner = Owner();
    for (size_t i = 0; i < owner.ChildCount(); ++i) {
        const SceneObject& child = owner.ChildObject(i);
        if (!child.ActiveSelf()) continue;
        const RectTransform* childRect = child.Get<RectTransform>();
        Vec2 size = childRect ? childRect->Size : Vec2(100, 100);
        total += size;
        ++count;
    }
    PixelRect fitted = rect;
    float gaps = float(std::max(count - 1, 0));
    if (Kind == LayoutKind::Vertical) {
        float height = (total.y + gaps * Spacing.y + Padding.z + Padding.w) * scale;
        fitted.Min.y = rect.Max.y - height;
    } else if (Kind == LayoutKind::Horizontal) {
        float width = (total.x + gaps * Spacing.x + Padding.x + Padding.y) * scale;
        fitted.Max.x = rect.Min.x + width;
    } else {
        int columns = GridColumns(rect, scale);
        int rows = (count + columns - 1) / columns;
        float height =
            (float(rows) * CellSize.y + float(std::max(rows - 1, 0)) * Spacing.y + Padding.z + Padding.w) * scale;
        fitted.Min.y = rect.Max.y - height;
    }
    return fitted;
}

} // namespace Engine::Ui
