#pragma once
// The kinds of touch area: a button, a thumb stick, a camera drag panel, and the two-finger gestures pinch
// zoom, twist and pan. Each reads only its own touches. None of the game's presets reads them; the
// strategy and orbit presets do, on the device.

#include "game/controls/InputFilter.h"
#include "game/controls/touch/BaseControl.h"

#include <optional>

namespace Game::Character {

/// A texture by name, looked up among the touch controls' pictures; empty when none has that name.
std::string TouchTexture(const std::string& name);

class Button : public BaseControl {
public:
    enum class ButtonState { Pressed, Begin, End, None };

    bool Toggle = false;
    bool HoldDrag = false;
    bool InvalidateOnDrag = false;
    float HoldTimeout = 0.3f; ///< seconds: held longer without HoldDrag, a release reports no End
    std::string TextureDefault, TexturePressed;
    ButtonState State = ButtonState::None;
    bool pressed = false;
    Engine::Vec2 startTouch{0};

    ControlType Type() const override { return ControlType::Button; }
    void Init(TouchProcessor& processor) override;
    void SerializeJSON(Engine::Json& out) const override;
    void DeserializeJSON(const Engine::Json& in) override;
    void DetectTouches() override;
    void Draw() override;
    /// Pressed from code, as by a touch.
    void Press();
    void Reset();

private:
    void Release(bool tracked, float heldFor);
};

class Stick : public BaseControl {
public:
    float CircleSize = 160; ///< pixels
    float HitSize = 32;     ///< pixels
    std::string MoveControlsCircle, MoveControlsHit;
    float Sensitivity = 1; ///< below 1 turns the stick toward straight up
    bool pressed = false;

    ControlType Type() const override { return ControlType::Stick; }
    void SerializeJSON(Engine::Json& out) const override;
    void DeserializeJSON(const Engine::Json& in) override;
    void GameUpdate() override;
    void Draw() override;
    Engine::Vec2 GetInputAxis() const override { return input; }

private:
    Engine::Vec2 input{0};
};

class CameraPanel : public BaseControl {
public:
    Engine::Vec2 Sensitivity{0.5f, 0.5f};

    ControlType Type() const override { return ControlType::CameraPanel; }
    void SerializeJSON(Engine::Json& out) const override;
    void DeserializeJSON(const Engine::Json& in) override;
    void GameUpdate() override;
    void Draw() override {}
    Engine::Vec2 GetInputAxis() const override { return input; }

private:
    InputFilter cameraFilter{10, 0.5f};
    Engine::Vec2 input{0};
};

/// Pairs the first two touches that start inside a gesture's area.
class TwoFingerGesture : public BaseControl {
public:
    void Init(TouchProcessor& processor) override;

protected:
    /// True while two touches are paired; false (with everything reset by `idle`) otherwise.
    bool Pair();
    virtual void Idle() = 0;
    virtual void Paired() {}
};

class Zoom : public TwoFingerGesture {
public:
    float ZoomDelta = 0;
    float Sensitivity = 1;
    bool ReverseZoom = false;

    ControlType Type() const override { return ControlType::Zoom; }
    void SerializeJSON(Engine::Json& out) const override;
    void DeserializeJSON(const Engine::Json& in) override;
    void GameUpdate() override;
    void Draw() override;

private:
    void Idle() override;
    void Paired() override;
    float lastDistance = 0;
};

class Rotate : public TwoFingerGesture {
public:
    float RotateAngle = 0;
    float Sensitivity = 1;

    ControlType Type() const override { return ControlType::Rotate; }
    void SerializeJSON(Engine::Json& out) const override;
    void DeserializeJSON(const Engine::Json& in) override;
    void GameUpdate() override;
    void Draw() override;

private:
    void Idle() override;
    std::optional<Engine::Vec2> lastVector;
};

class Pan : public BaseControl {
public:
    Engine::Vec2 PanPosition{0};
    float Sensitivity = 1;
    bool DoublePan = true;

    ControlType Type() const override { return ControlType::Pan; }
    void Init(TouchProcessor& processor) override;
    void SerializeJSON(Engine::Json& out) const override;
    void DeserializeJSON(const Engine::Json& in) override;
    void GameUpdate() override;
    void DetectTouches() override;
    void Draw() override;

private:
    void CountOperations();
    Engine::Vec2 offset{0}, start0{0}, start1{0};
    float negTimeout = 0;
};

} // namespace Game::Character
