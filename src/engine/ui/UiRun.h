#pragma once
// The interface's state for one run of the world: its canvases, the fingers on the screen and the
// developer overlay of this frame. Made on first use in a world and gone with it.

#include "engine/core/Object.h"
#include "engine/render/canvas/DrawList.h"
#include "engine/ui/TextLayout.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class CanvasRenderer;
class Graphics;
class SceneObject;

namespace Ui {

class Canvas;
class Theme;

struct Finger {
    bool Down = false;
    bool Dragging = false;
    bool PressHandedOver = false; ///< the pressed object heard its release when a parent took the drag
    bool Inside = false;
    Ref<SceneObject> Pressed;
    Ref<SceneObject> Dragged;
    Vec2 PressPosition{0, 0}, Last{0, 0};
};

struct Release {
    Vec2 From, To;
};

struct Run {
    /// The current world's, made on first use.
    static Run& Current();
    /// The current world's if it has one yet; null while a world ends.
    static Run* Existing();

    std::vector<Canvas*> Canvases; ///< enabled ones; each removes itself when disabled
    std::array<Finger, 10> Fingers;
    const Theme* Style = nullptr;

    // The overlay: drawn over every canvas, then forgotten at the end of the frame.
    DrawList Overlay;
    std::vector<TextLayout> OverlayTexts; ///< reused slot by slot, so that a steady overlay allocates nothing
    size_t OverlayTextsUsed = 0;
    std::vector<PixelRect> OverlayButtons, OverlayButtonsLastFrame;
    std::array<Release, 10> Releases;
    size_t ReleaseCount = 0;

    Run();
    ~Run();
    /// Lays out and draws every canvas, then the overlay, for a picture of `size` pixels; the bound
    /// framebuffer holds its part at `region` (x, y, width, height from the bottom left).
    void DrawInto(IVec2 size, Vec4 region, CanvasRenderer* drawWith);
    void Draw();
    void EndFrame();
    /// Draws over the frames of the drawing system when there is one, so that captures show the interface;
    /// true when it has just begun to.
    bool Attach();
    Graphics* DrawnBy = nullptr;
    unsigned DrawnIn = 0; ///< the context DrawnBy draws into
    int OverlayId = 0;
    std::unique_ptr<CanvasRenderer> OwnRenderer; ///< made on first drawing, in the drawing system's context
};

/// The nearest object from `object` up with an enabled pointer handler (one that drags, when asked).
SceneObject* HandlerAbove(SceneObject* object, bool drag);
/// The object is `ancestor` or lies under it; false for none.
bool Within(const SceneObject* object, const SceneObject& ancestor);

} // namespace Ui
} // namespace Engine
