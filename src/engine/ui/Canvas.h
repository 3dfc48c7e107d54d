#pragma once
// The root of a tree of widgets in screen space. Each frame, after the 3D scene, it lays its tree out at
// the screen's size (1920 × 1080 reference pixels scaled to fit, so that nothing designed for 16:9 is cut
// off from 4:3 to 21:9), draws it in tree order and notes where each widget can be hit. Canvases with a
// higher sort order lie on top.

#include "engine/core/Object.h"
#include "engine/render/canvas/DrawList.h"
#include "engine/scene/Component.h"

#include <vector>

namespace Engine::Ui {

class Theme;
class FontLibrary;
class Widget;
class Panel;
struct DrawContext;

/// Where a widget could be hit last frame, topmost last.
struct HitEntry {
    Ref<Widget> Target;
    PixelRect Visible; ///< what is drawn and not clipped away
    PixelRect Touch;   ///< where a finger takes it: a small control's is larger than its drawing
    bool Control = false;
    bool Interactable = true;
};

class Canvas : public Component {
public:
    static void Describe(Fields& fields) {
        fields.Add("SortOrder", &Canvas::SortOrder)
            .Add("ReferenceSize", &Canvas::ReferenceSize)
            .Add("BottomInset", &Canvas::BottomInset);
    }

    int SortOrder = 0;
    Vec2 ReferenceSize{1920, 1080};
    float BottomInset = 0; ///< reference pixels at the bottom of the screen left to what lies below, like a banner

    /// Screen pixels per reference pixel on a screen of `screen` pixels: the reference fits inside.
    float ScaleFor(IVec2 screen) const;
    /// Lays out and draws the tree for a screen of `screen` pixels.
    void Build(const Theme& theme, FontLibrary& fonts, IVec2 screen);

    const DrawList& Drawing() const { return list_; }
    const std::vector<HitEntry>& Hits() const { return hits_; }
    float Scale() const { return scale_; }
    /// Screen pixels up from the bottom at which the layout starts, above the strip `BottomInset` leaves.
    float Inset() const { return inset_; }
    /// The least side of a control's touch area, screen pixels.
    float MinTouch() const { return minTouch_; }

private:
    struct Walk {
        float Alpha = 1;
        bool Interactable = true;
        bool Blocks = true;
        PixelRect Clip;
        bool Clipped = false;
        float Scale = 1; ///< screen pixels per reference pixel in this subtree
    };
    struct Parts; ///< what an object holds that the layout looks at
    void Visit(SceneObject& object, const Parts& parts, const PixelRect& rect, Walk walk, DrawContext& context);
    void VisitChildren(SceneObject& object, const Parts& parts, const PixelRect& rect, const Walk& walk,
                       DrawContext& context);
    PixelRect Settle(Panel* panel, PixelRect rect, Walk& walk, const Theme& theme) const;

    void OnEnable() override;
    void OnDisable() override;

    DrawList list_;
    std::vector<HitEntry> hits_;
    float scale_ = 1;
    float inset_ = 0;
    float minTouch_ = 0;
};

} // namespace Engine::Ui
