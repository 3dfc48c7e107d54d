/*
 * Turns the tracked touches into button states, stick axes, camera drags, pinch, twist and pan
 * values. Each area claims touches by index, usually when they start inside its rectangle, and
 * keeps its result in fields until its next update. Button, Zoom, Rotate and Pan refresh that
 * rectangle when they draw, so drawing feeds later touch tests. The two-finger areas share the
 * pairing logic of TwoFingerGesture, while Pan follows the first two touches by itself because it
 * also works with one.
 */
#include "game/controls/touch/TouchAreas.h"

#include "engine/assets/Assets.h"
#include "engine/scene/Time.h"
#include "engine/ui/Overlay.h"
#include "engine/ui/Ui.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace Game::Character {

namespace {
constexpr float DragCancelDistanceSquared = 10; ///< pixels²: a finger moved farther cancels an InvalidateOnDrag press
// The smallest positive float, so comparing a length with it is in effect a test for zero.
constexpr float FloatEpsilon = std::numeric_limits<float>::denorm_min();

/// The rectangle (top-left origin) as the overlay draws it (bottom-left origin).
Engine::PixelRect OnScreen(const Engine::PixelRect& rect) {
    float height = float(Engine::Ui::ScreenSize().y);
    // Flipping swaps the edges, so Min comes from the old Max. On a screen 1080 high, y from 100
    // to 200 becomes 880 to 980.
    return {{rect.Min.x, height - rect.Max.y}, {rect.Max.x, height - rect.Min.y}};
}

Engine::PixelRect Square(Engine::Vec2 centre, float side) { return {centre - side * 0.5f, centre + side * 0.5f}; }

void LabelledBox(const Engine::PixelRect& rect, const char* label) {
    Engine::PixelRect shown = OnScreen(rect);
    Engine::Ui::Overlay::Box(shown, {0.11f, 0.13f, 0.17f, 0.35f});
    Engine::Ui::Overlay::Text({shown.Min.x + 8, shown.Max.y - 32}, label, {1, 1, 1, 0.8f}, 24);
}

// An empty name is left out, and ReadTexture gives an empty name for an absent key, so the two
// agree.
void WriteTexture(Engine::Json& out, const char* key, const std::string& texture) {
    if (!texture.empty()) out[key] = texture;
}

// A name whose picture cannot be read also comes back empty, and is then left out of the next
// save.
std::string ReadTexture(const Engine::Json& in, const char* key) {
    return LayoutJson::Has(in, key) ? TouchTexture(LayoutJson::Text(in, key)) : std::string();
}
} // namespace

std::string TouchTexture(const std::string& name) {
    if (name.empty() || !Engine::Assets::ReadText("MobileResources/" + name)) return {};
    return name;
}

// ---- Button

void Button::Init(TouchProcessor& processor) {
    BaseControl::Init(processor);
    State = ButtonState::None;
    Side = ControlSide::Arbitrary;
}

void Button::SerializeJSON(Engine::Json& out) const {
    BaseControl::SerializeJSON(out);
    out["Toggle"] = Toggle;
    out["HoldDrag"] = HoldDrag;
    out["HoldTimeout"] = HoldTimeout;
    out["InvalidateOnDrag"] = InvalidateOnDrag;
    WriteTexture(out, "TextureDefault", TextureDefault);
    WriteTexture(out, "TexturePressed", TexturePressed);
}

void Button::DeserializeJSON(const Engine::Json& in) {
    BaseControl::DeserializeJSON(in);
    Toggle = LayoutJson::Flag(in, "Toggle");
    HoldDrag = LayoutJson::Flag(in, "HoldDrag");
    HoldTimeout = LayoutJson::Number(in, "HoldTimeout");
    // Unlike the fields above, an absent key keeps the button's present setting.
    if (LayoutJson::Has(in, "InvalidateOnDrag")) InvalidateOnDrag = LayoutJson::Flag(in, "InvalidateOnDrag");
    TextureDefault = ReadTexture(in, "TextureDefault");
    TexturePressed = ReadTexture(in, "TexturePressed");
}

// New presses are looked for first, then the tracked finger is followed. If several fingers start
// on the button in one frame, the last one is tracked.
void Button::DetectTouches() {
    if (!touchProcessor) return;
    bool begun = false;
    for (int i = 0; i < touchProcessor->GetTouchCount(); ++i) {
        const SimTouch& touch = touchProcessor->GetTouch(i);
        if (touch.Status != TouchStatus::Start || !InRect(rect, touch.StartPosition)) continue;
        pressed = Toggle ? !pressed : true;
        OnTouchDown();
        State = ButtonState::Begin;
        TouchIndex = i;
        startTouch = touch.StartPosition;
        begun = true;
    }
    // A cancelled finger can leave no active touch without an End. The held time is passed as 0,
    // so HoldTimeout does not apply.
    if (touchProcessor->GetActiveTouchCount() == 0) return Release(TouchIndex != -1, 0);
    // Returning after a new press keeps Begin visible for this frame; the switch below would
    // handle the touch again.
    if (begun || TouchIndex == -1) return;
    const SimTouch& touch = touchProcessor->GetTouch(TouchIndex);
    auto dragCheck = [&] {
        Engine::Vec2 moved = touch.Position - startTouch;
        // The distances are compared squared, so the limit is about 3.2 pixels from the start. A
        // move of (3, 1) gives 10 and is kept, while (3, 2) gives 13 and cancels.
        if (InvalidateOnDrag && glm::dot(moved, moved) > DragCancelDistanceSquared) {
            State = ButtonState::None;
            pressed = false;
        }
    };
    switch (touch.Status) {
    case TouchStatus::Stationary:
    case TouchStatus::Moving:
        State = ButtonState::Pressed;
        dragCheck();
        break;
    case TouchStatus::End:
        // Set first, so that the drag check or Release can still withdraw it. Release must come
        // last because it drops the touch index.
        State = ButtonState::End;
        dragCheck();
        Release(true, touch.PressTime);
        break;
    case TouchStatus::Invalid:
        Release(true, touch.PressTime);
        break;
    case TouchStatus::Start:
        break;
    }
}

// Lets go of the finger. With no finger tracked, it clears a state left over from an earlier
// frame. A toggle button keeps `pressed` here, since only its next press flips it.
void Button::Release(bool tracked, float heldFor) {
    if (!tracked || (!HoldDrag && heldFor > HoldTimeout)) State = ButtonState::None;
    TouchIndex = -1;
    // A press made from code has no touch index, so `pressed` is checked too. Such a press ends at
    // the next touch check that finds no active touches.
    if (!Toggle && (tracked || pressed)) {
        pressed = false;
        OnTouchUp();
    }
}

// State is not changed, so GetButton sees this press but GetButtonDown does not.
void Button::Press() {
    pressed = Toggle ? !pressed : true;
    OnTouchDown();
}

// Also turns off a toggle, and reports a touch up even if the button was not pressed.
void Button::Reset() {
    pressed = false;
    OnTouchUp();
}

void Button::Draw() {
    // While hidden, the rectangle is not refreshed here and keeps its last value.
    if (HideGUI) return;
    rect = ScreenRect();
    Engine::Ui::Overlay::Box(OnScreen(rect), pressed ? Engine::Color(0.18f, 0.77f, 0.71f, 0.6f)
                                                     : Engine::Color(0.11f, 0.13f, 0.17f, 0.5f));
}

// ---- Stick

void Stick::SerializeJSON(Engine::Json& out) const {
    BaseControl::SerializeJSON(out);
    out["CircleSize"] = CircleSize;
    out["HitSize"] = HitSize;
    out["Sensitivity"] = Sensitivity;
    WriteTexture(out, "MoveControlsCircle", MoveControlsCircle);
    WriteTexture(out, "MoveControlsHit", MoveControlsHit);
}

void Stick::DeserializeJSON(const Engine::Json& in) {
    BaseControl::DeserializeJSON(in);
    CircleSize = LayoutJson::Number(in, "CircleSize");
    HitSize = LayoutJson::Number(in, "HitSize");
    Sensitivity = LayoutJson::Number(in, "Sensitivity");
    MoveControlsCircle = ReadTexture(in, "MoveControlsCircle");
    MoveControlsHit = ReadTexture(in, "MoveControlsHit");
}

// Input and `pressed` are cleared every update, so each early return leaves the stick centred.
void Stick::GameUpdate() {
    DetectTouches();
    input = {0, 0};
    pressed = false;
    if (TouchIndex == -1) return;
    const SimTouch& touch = touchProcessor->GetTouch(TouchIndex);
    if (touch.Status == TouchStatus::Invalid) {
        TouchIndex = -1;
        return;
    }
    pressed = true;
    Engine::Vec2 d = touch.Position - touch.StartPosition;
    // The length of the drag is kept and only its direction changes. A drag of (10, 0) becomes
    // about (7.1, 7.1) at 0.5 and (0, 10) at 0.
    if (Sensitivity < 1) {
        // Turned toward straight up: all the way at 0, not at all at 1.
        float toUp = std::atan2(d.x, d.y);
        float turn = toUp * (1 - Engine::Math::Clamp01(Sensitivity));
        float c = std::cos(turn), s = std::sin(turn);
        d = {c * d.x - s * d.y, s * d.x + c * d.y};
    }
    float length = glm::length(d);
    if (length <= FloatEpsilon) return;
    // The travel at which an axis is full: with sizes 160 and 32 it is 64 pixels.
    float r = CircleSize * 0.5f - HitSize * 0.5f;
    // A hit mark as large as the circle leaves no travel, and the division below would fail.
    if (r <= 0) return;
    // The response is squared, giving finer control near the centre. With r at 64, a drag of 32
    // pixels along x gives 32 * 32 / 64 = 16, which is 0.25, and 64 pixels gives 1. Each axis is
    // clamped on its own, so a diagonal can reach (1, 1).
    input = glm::clamp(d * length / r, Engine::Vec2(-r), Engine::Vec2(r)) / r;
}

void Stick::Draw() {
    if (HideGUI || TouchIndex == -1) return;
    const SimTouch& touch = touchProcessor->GetTouch(TouchIndex);
    // Touch positions already have a bottom-left origin, so these squares do not go through
    // OnScreen.
    Engine::Ui::Overlay::Box(Square(touch.StartPosition, CircleSize), {1, 1, 1, 0.25f});
    Engine::Ui::Overlay::Box(Square(touch.Position, HitSize), {1, 1, 1, 0.75f});
}

// ---- CameraPanel

void CameraPanel::SerializeJSON(Engine::Json& out) const {
    BaseControl::SerializeJSON(out);
    out["SensitivityX"] = Sensitivity.x;
    out["SensitivityY"] = Sensitivity.y;
}

void CameraPanel::DeserializeJSON(const Engine::Json& in) {
    BaseControl::DeserializeJSON(in);
    Sensitivity = {LayoutJson::Number(in, "SensitivityX"), LayoutJson::Number(in, "SensitivityY")};
}

// Works from the finger's movement this frame, not its distance from the start as the stick does.
// Without a finger the input is zero at once, whatever the filter holds.
void CameraPanel::GameUpdate() {
    DetectTouches();
    input = {0, 0};
    if (TouchIndex == -1) return;
    const SimTouch& touch = touchProcessor->GetTouch(TouchIndex);
    if (touch.Status == TouchStatus::Invalid) {
        TouchIndex = -1;
        return;
    }
    // At the default sensitivity of 0.5, a movement of (10, 4) pixels adds the sample (5, 2).
    cameraFilter.AddSample(touch.DeltaPosition * Sensitivity);
    input = cameraFilter.GetValue();
}

// ---- two-finger gestures

void TwoFingerGesture::Init(TouchProcessor& processor) {
    BaseControl::Init(processor);
    Side = ControlSide::Arbitrary;
    Priority = 2;
}

// The frame that completes a pair still returns false, so measuring begins a frame later, against
// what Paired recorded. One finger alone is not claimed, since the search needs two active
// touches.
bool TwoFingerGesture::Pair() {
    if (touchProcessor->GetActiveTouchCount() < 2) {
        Active = false;
        TouchIndex = TouchIndexAux = -1;
        Idle();
        return false;
    }
    if (!Active) {
        for (int i = 0; i < touchProcessor->GetTouchCount(); ++i) {
            const SimTouch& touch = touchProcessor->GetTouch(i);
            // Tests where the touch began, so a finger that slid into the area is not taken.
            if (touch.Status == TouchStatus::Invalid || !InRect(rect, touch.StartPosition)) continue;
            if (TouchIndex == -1) {
                TouchIndex = i;
            } else if (TouchIndexAux == -1 && i != TouchIndex) {
                TouchIndexAux = i;
                Paired();
            }
        }
        Active = TouchIndex != -1 && TouchIndexAux != -1;
        OperationTimer = 0;
        return false;
    }
    // With only two tracked touches the count above already ensures this; it matters when there
    // are more.
    return touchProcessor->GetTouch(TouchIndex).Status != TouchStatus::Invalid &&
           touchProcessor->GetTouch(TouchIndexAux).Status != TouchStatus::Invalid;
}

void Zoom::SerializeJSON(Engine::Json& out) const {
    BaseControl::SerializeJSON(out);
    out["Sensitivity"] = Sensitivity;
    out["ReverseZoom"] = ReverseZoom;
}

void Zoom::DeserializeJSON(const Engine::Json& in) {
    BaseControl::DeserializeJSON(in);
    Sensitivity = LayoutJson::Number(in, "Sensitivity");
    ReverseZoom = LayoutJson::Flag(in, "ReverseZoom");
}

void Zoom::Idle() {
    lastDistance = 0;
    ZoomDelta = 0;
}

// Records the starting gap, so the first measured frame compares with it and not with 0.
void Zoom::Paired() {
    lastDistance =
        glm::length(touchProcessor->GetTouch(TouchIndex).Position - touchProcessor->GetTouch(TouchIndexAux).Position);
}

void Zoom::GameUpdate() {
    if (!touchProcessor || !Pair()) return;
    float distance =
        glm::length(touchProcessor->GetTouch(TouchIndex).Position - touchProcessor->GetTouch(TouchIndexAux).Position);
    // Moves part of the way to the real gap, so a sudden change is spread over several frames.
    // With a frame of 0.02 seconds the share is 0.2, and a gap going from 200 to 260 is taken as
    // 212.
    float smoothed = Engine::Math::Lerp(lastDistance, distance, Engine::Time::Delta() * 10);
    // Spreading the fingers gives a negative value: 200 to 212 gives -0.12 at sensitivity 1. A
    // previous gap of 0 has nothing to compare with and gives 0.
    ZoomDelta = lastDistance > 0 ? (lastDistance - smoothed) * 0.01f * Sensitivity : 0;
    if (ReverseZoom) ZoomDelta = -ZoomDelta;
    // Keeps the smoothed gap, not the real one, so the remaining difference is worked off in later
    // frames.
    lastDistance = smoothed;
}

void Zoom::Draw() {
    if (HideGUI) return;
    rect = ScreenRect();
    LabelledBox(rect, "Zoom area");
}

void Rotate::SerializeJSON(Engine::Json& out) const {
    BaseControl::SerializeJSON(out);
    out["Sensitivity"] = Sensitivity;
}

void Rotate::DeserializeJSON(const Engine::Json& in) {
    BaseControl::DeserializeJSON(in);
    Sensitivity = LayoutJson::Number(in, "Sensitivity");
}

void Rotate::Idle() {
    RotateAngle = 0;
    // Forgets the old direction, so the next pair does not start with a jump from it.
    lastVector.reset();
}

void Rotate::GameUpdate() {
    if (!touchProcessor || !Pair()) return;
    Engine::Vec2 v = Engine::Math::Normalize(touchProcessor->GetTouch(TouchIndexAux).Position -
                                             touchProcessor->GetTouch(TouchIndex).Position);
    // The first frame of a pair compares the direction with itself, which makes the target 0.
    Engine::Vec2 last = lastVector.value_or(v);
    float target = (std::atan2(v.y, v.x) - std::atan2(last.y, last.x)) * 20 * Sensitivity;
    // Eases from the last angle toward the target. A turn of 0.05 radians at sensitivity 1 has the
    // target 1, and a frame of 0.02 seconds moves the angle from 0 to 0.04.
    RotateAngle = Engine::Math::Lerp(RotateAngle, target, 2 * Engine::Time::Delta());
    lastVector = v;
}

void Rotate::Draw() {
    if (HideGUI) return;
    rect = ScreenRect();
    LabelledBox(rect, "Rotate area");
}

// ---- Pan

void Pan::Init(TouchProcessor& processor) {
    BaseControl::Init(processor);
    Side = ControlSide::Arbitrary;
    Priority = 2;
}

void Pan::SerializeJSON(Engine::Json& out) const {
    BaseControl::SerializeJSON(out);
    out["Sensitivity"] = Sensitivity;
    out["DoublePan"] = DoublePan;
}

void Pan::DeserializeJSON(const Engine::Json& in) {
    BaseControl::DeserializeJSON(in);
    Sensitivity = LayoutJson::Number(in, "Sensitivity");
    DoublePan = LayoutJson::Flag(in, "DoublePan");
}

// Counting comes first, so it uses the Active and Operating values of the previous update. The
// touch step then has the last word on Operations.
void Pan::GameUpdate() {
    CountOperations();
    DetectTouches();
}

// Operations measures how steadily the pan moves: it gains one for each moving update, up to 20,
// and loses one roughly every 0.1 seconds. MobileControls reports the pan once it passes its
// threshold, so a brief two-finger movement is ignored.
void Pan::CountOperations() {
    if (!Active) {
        OperationTimer = 0;
        Operations = 0;
        return;
    }
    float dt = Engine::Time::Delta();
    OperationTimer += dt;
    if (Operating) Operations = std::min(Operations + 1, 20);
    if (OperationTimer > 0.1f) {
        OperationTimer = 0;
        Operations = std::max(Operations - 1, 0);
    }
    negTimeout -= dt;
    // For a second after the fingers moved against each other, the count is held at 0 and no
    // two-finger pan is reported.
    if (negTimeout > 0) Operations = 0;
}

void Pan::DetectTouches() {
    if (!touchProcessor || touchProcessor->GetTouchCount() < 2) return;
    const SimTouch& first = touchProcessor->GetTouch(0);
    const SimTouch& second = touchProcessor->GetTouch(1);
    auto ends = [](const SimTouch& touch) {
        return touch.Status == TouchStatus::End || touch.Status == TouchStatus::Invalid;
    };
    if (first.Status == TouchStatus::Start && InRect(rect, first.StartPosition)) {
        TouchIndex = 0;
        offset = {0, 0};
    }
    if (second.Status == TouchStatus::Start && InRect(rect, second.StartPosition)) TouchIndexAux = 1;
    if (TouchIndex == 0 && ends(first)) {
        // The remaining finger carries on from where the pan was.
        if (TouchIndexAux == 1 && !ends(second)) offset = first.Position - second.Position;
        TouchIndex = -1;
    }
    if (TouchIndexAux == 1 && ends(second)) TouchIndexAux = -1;

    Active = TouchIndex != -1 || TouchIndexAux != -1;
    if (!Active) {
        Operating = false;
        PanPosition = offset = {0, 0};
        return;
    }
    // The pan is a position in screen pixels, not a movement, and follows the first finger
    // whenever that one is down.
    Engine::Vec2 position = (TouchIndex != -1 ? first.Position : second.Position) + offset;
    Operating = glm::length(position - PanPosition) > FloatEpsilon;
    bool both = TouchIndex != -1 && TouchIndexAux != -1;
    if (!both) {
        // Must stay above PanReportedAfter in MobileControls.cpp, or a single finger would not be
        // reported.
        Operations = 4; // one finger pans at once
    } else if (!DoublePan) {
        // With DoublePan off, a second finger stops the reporting.
        Operations = 0;
    } else if (negTimeout > 0) {
        // The trailing points stay on the fingers during the pause, so the comparison afterwards
        // starts from fresh movement.
        start0 = first.Position;
        start1 = second.Position;
    } else {
        // The start points trail behind the fingers, so finger minus start gives a smoothed
        // direction of movement. The clamp keeps a long frame from carrying them past the fingers.
        float follow = Engine::Math::Clamp01(Engine::Time::Delta() * 10);
        start0 += (first.Position - start0) * follow;
        start1 += (second.Position - start1) * follow;
        // The dot product of two unit directions is the cosine of the angle between them: 1 for
        // parallel movement and about 0.8 at 37 degrees. Wider angles do not count as panning, and
        // below 0 the fingers move apart or together, as in a pinch, which starts the one second
        // pause.
        float agreement = glm::dot(Engine::Math::Normalize(first.Position - start0),
                                   Engine::Math::Normalize(second.Position - start1));
        if (agreement < 0.8f) Operating = false;
        if (agreement < 0) negTimeout = 1;
    }
    // Stored last, because Operating above compares the new position with the previous one.
    PanPosition = position;
}

void Pan::Draw() {
    if (HideGUI) return;
    rect = ScreenRect();
    LabelledBox(rect, "Pan area");
}

} // namespace Game::Character
