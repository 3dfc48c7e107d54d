#pragma once
// A rectangular touch area of the touch-control set, working on the raw touches without the interface
// toolkit: its place and size are fractions of the screen (left and top edges), and it finds its control by
// InputKey0 or InputKey1. Written to and read from a JSON layout. Main thread only.

#include "engine/core/Json.h"
#include "engine/render/canvas/DrawList.h"
#include "engine/scene/Component.h"
#include "game/controls/touch/SimTouch.h"

#include <string>

namespace Game::Character {

class BaseControl : public Engine::Component {
public:
    Engine::Vec2 Position{0, 0}; ///< left and top edges, fractions of the screen
    Engine::Vec2 Size{0, 0};     ///< fractions of the screen
    bool PreserveTextureRatio = true;
    ControlSide Side = ControlSide::Left;
    int DisableInputGroup = 3; ///< an InputGroup switched off while a button is held; None by default
    int TouchIndex = -1, TouchIndexAux = -1;
    std::string InputKey0, InputKey1;
    bool HideGUI = false;
    int Priority = 1;
    float OperationTimer = 0;
    bool Active = false, Operating = false;
    int Operations = 0;

    virtual ControlType Type() const = 0;
    virtual void Init(TouchProcessor& processor);
    virtual void SerializeJSON(Engine::Json& out) const;
    /// Reads the control's members; a missing required one throws std::out_of_range.
    virtual void DeserializeJSON(const Engine::Json& in);
    virtual void GameUpdate() { DetectTouches(); }
    virtual void Draw() = 0;
    virtual Engine::Vec2 GetInputAxis() const { return {0, 0}; }
    virtual bool AbortUpdateOtherControls() const { return false; }
    virtual void DetectTouches();
    virtual void OnTouchDown();
    virtual void OnTouchUp();

    /// The touch starting at `point` may work this control by its side.
    bool IsSide(Engine::Vec2 point) const;

protected:
    /// The screen rectangle in pixels, top-left origin, from Position and Size.
    Engine::PixelRect ScreenRect() const;
    /// `point` (bottom-left origin) lies in `rect` (top-left origin).
    static bool InRect(const Engine::PixelRect& rect, Engine::Vec2 point);
    TouchProcessor* touchProcessor = nullptr;
    Engine::PixelRect rect;
};

namespace LayoutJson {
// Lenient readers: a number written as text is taken too. A missing key throws std::out_of_range.
float Number(const Engine::Json& in, const char* key);
bool Flag(const Engine::Json& in, const char* key);
int Integer(const Engine::Json& in, const char* key);
std::string Text(const Engine::Json& in, const char* key);
bool Has(const Engine::Json& in, const char* key);
} // namespace LayoutJson

} // namespace Game::Character
