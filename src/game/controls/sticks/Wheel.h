#pragma once
// The steering wheel: a finger on its rim turns it, up to MaxMinRotationAngle degrees either way, and the
// named axis reads the turn as -1..1, positive clockwise (steering right). Let go, it eases back to straight
// on the fixed step.

#include "engine/scene/Component.h"
#include "engine/ui/PointerHandler.h"
#include "game/controls/sticks/StickParts.h"
#include "game/controls/sticks/VirtualInput.h"

#include <string>

namespace Engine::Ui {
class RectTransform;
}

namespace Game::UI {

class Wheel : public Engine::Component, public Engine::Ui::PointerHandler {
public:
    static void Describe(Engine::Fields& fields);

    int MovementRange = 100; ///< kept for the scene; nothing reads it
    Engine::Ref<Engine::SceneObject> WheelImage;
    float MaxMinRotationAngle = 540; ///< degrees
    float WheelMoveSmoothness = 1;   ///< per second, how fast a free wheel straightens
    std::string horizontalAxisName = "Horizontal";

    void OnPointerDown(const Engine::Ui::PointerEvent& event) override;
    void OnPointerUp(const Engine::Ui::PointerEvent& event) override;
    /// Degrees, anticlockwise as the picture turns.
    float Angle() const { return currWheelAngle_; }

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnFrame() override;
    void OnFixedStep() override;
    void DragStep(Engine::Vec2 pointer);
    void Release();
    void Show();
    Engine::Ui::RectTransform* Image() const;

    TrackedFinger finger_;
    Engine::Vec2 last_{0};
    Engine::Vec2 startPos_{0};      ///< the wheel's centre at rest, screen pixels
    Engine::Vec2 wheelStartPos_{0}; ///< the picture's rest position, reference pixels
    Engine::Vec2 tempWheelPos_{0};  ///< the wheel's centre while held, screen pixels
    float wheelRadius_ = 0;         ///< screen pixels
    bool isSteering_ = false;
    int restFrames_ = 0; ///< frames at rest since let go: the layout lags one frame
    float currWheelAngle_ = 0, angleOld_ = 0, angleNew_ = 0;
    VirtualAxis axis_;
};

} // namespace Game::UI
