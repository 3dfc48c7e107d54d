#pragma once
// Where a widget sits inside its parent: anchors and pivot as fractions of the parent's rectangle, then a
// position and size in reference pixels (1920 × 1080 units, scaled to the screen by the canvas). Origin
// bottom left. Anchors apart stretch the widget with its parent; together they pin it to one point.

#include "engine/render/canvas/DrawList.h"
#include "engine/scene/Component.h"

namespace Engine::Ui {

class RectTransform : public Component {
public:
    static void Describe(Fields& fields) {
        fields.Add("AnchorMin", &RectTransform::AnchorMin)
            .Add("AnchorMax", &RectTransform::AnchorMax)
            .Add("Pivot", &RectTransform::Pivot)
            .Add("Position", &RectTransform::Position)
            .Add("Size", &RectTransform::Size)
            .Add("Scale", &RectTransform::Scale)
            .Add("Rotation", &RectTransform::Rotation)
            .Add("Clip", &RectTransform::Clip);
    }

    Vec2 AnchorMin{0.5f, 0.5f};
    Vec2 AnchorMax{0.5f, 0.5f};
    Vec2 Pivot{0.5f, 0.5f};
    Vec2 Position{0, 0}; ///< reference pixels from the anchor point to the pivot
    Vec2 Size{100, 100}; ///< reference pixels added to the anchors' span (the whole size when anchors meet)
    float Scale = 1;     ///< of the widget and everything in it, about the pivot
    float Rotation = 0;  ///< degrees counter-clockwise about the pivot; drawing only, hits stay upright
    bool Clip = false;   ///< children are cut to this rectangle, and hit only inside it

    /// Anchors meet at `anchor`, so that the widget keeps its size; the pivot goes there too.
    void Pin(Vec2 anchor, Vec2 position, Vec2 size) {
        AnchorMin = AnchorMax = Pivot = anchor;
        Position = position;
        Size = size;
    }
    /// Fills the parent, inset by `inset` reference pixels on every side.
    void Fill(float inset = 0) {
        AnchorMin = {0, 0};
        AnchorMax = {1, 1};
        Pivot = {0.5f, 0.5f};
        Position = {0, 0};
        Size = {-2 * inset, -2 * inset};
    }

    /// The pivot's place in a rectangle laid out for this widget.
    Vec2 PivotIn(const PixelRect& rect) const { return rect.Min + rect.Size() * Pivot; }
    /// The rectangle grown by Scale about the pivot.
    PixelRect Scaled(const PixelRect& rect) const {
        Vec2 at = PivotIn(rect);
        return {at - (at - rect.Min) * Scale, at + (rect.Max - at) * Scale};
    }

    /// The rectangle in screen pixels inside `parent`, at `scale` screen pixels per reference pixel.
    PixelRect Resolve(const PixelRect& parent, float scale) const {
        Vec2 span = parent.Size();
        Vec2 low = parent.Min + span * AnchorMin;
        Vec2 high = parent.Min + span * AnchorMax;
        Vec2 size = high - low + Size * scale;
        Vec2 pivotAt = low + (high - low) * Pivot + Position * scale;
        Vec2 min = pivotAt - size * Pivot;
        return {min, min + size};
    }
};

} // namespace Engine::Ui
