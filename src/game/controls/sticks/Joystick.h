#pragma once
// The move stick: pressed, it centres under the finger (or stays put with StaticPosition), and the knob's
// offset from the ring, up to MovementRange reference pixels, becomes the named axes through a response
// curve. Released, switched off or losing the finger, it rests and reads 0.

#include "engine/core/Curve.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandler.h"
#include "game/controls/sticks/StickParts.h"
#include "game/controls/sticks/VirtualInput.h"

#include <string>

namespace Game::UI {

class Joystick : public Engine::Component, public Engine::Ui::PointerHandler {
public:
    enum class AxisOption { Both, OnlyHorizontal, OnlyVertical };
    static void Describe(Engine::Fields& fields);

    bool DebugLog = false;
    int MovementRange = 100;                      ///< reference pixels
    Engine::Ref<Engine::SceneObject> Thumb, Base; ///< the knob sits inside the ring
    bool StaticPosition = false;
    Engine::Curve InputModefaer; ///< |value| 0..1 to output; none is straight
    AxisOption axesToUse = AxisOption::Both;
    std::string horizontalAxisName = "Horizontal";
    std::string verticalAxisName = "Vertical";

    void OnPointerDown(const Engine::Ui::PointerEvent& event) override;
    void OnPointerUp(const Engine::Ui::PointerEvent& event) override;
    /// The value before the curve, each axis in -1..1.

private:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

    void DragStep(Engine::Vec2 pointer);
    void Release();
    float Curved(float value) const;

    ThumbAndBase parts_;
    TrackedFinger finger_;
    Engine::Vec2 centre_{0}; ///< the ring's centre while held, screen pixels
    Engine::Vec2 last_{0};
    Engine::Vec2 raw_{0};
    VirtualAxisPair axes_;
};

} // namespace Game::UI
