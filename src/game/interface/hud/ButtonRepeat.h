#pragma once
// Holding a button repeats it: after a first pause the click comes again and again, faster the longer the
// finger stays, as the curve of retrigger intervals says.

#include "engine/core/Curve.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandler.h"

namespace Engine::Ui {
class Button;
}

namespace Game {

class ButtonRepeat : public Engine::Component, public Engine::Ui::PointerHandler {
public:
    static void Describe(Engine::Fields& fields);
    float m_repeatDelay = 1; ///< seconds before the first repeat
    Engine::Ref<Engine::Ui::Button> m_button;
    /// Seconds to the next repeat, by seconds held.
    Engine::Curve m_RepeatRetriggerIntervalCurve;

    void OnPointerDown(const Engine::Ui::PointerEvent& event) override;
    void OnPointerUp(const Engine::Ui::PointerEvent& event) override;

private:
    void OnFrame() override;
    bool held = false;
    double m_lastTrigger = 0, nextTrigger = 0;
    float repeatActivetime = 0;
};

} // namespace Game
