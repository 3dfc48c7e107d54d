#pragma once
// The aim-and-fire control laid over the look area: pressed, it switches the look pad off and its own
// JoyPad on, hands it the press and holds the named buttons ("Aim", "Fire"), so that the finger steers the
// aim like a stick while the player fires. Released, or switched off under the finger, it undoes all that.

#include "engine/scene/Component.h"
#include "engine/ui/PointerHandler.h"

#include <string>
#include <vector>

namespace Game::UI {

class ButtonHandler;
class JoyPad;
class TouchPad;

class LookControlsSwitcher : public Engine::Component, public Engine::Ui::PointerHandler {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Ref<UI::TouchPad> TouchPad; ///< the look pad; by default the first among the parent's children
    Engine::Ref<UI::JoyPad> JoyPad;     ///< its own
    Engine::Ref<UI::ButtonHandler> ButtonHandler;
    std::vector<std::string> InputButtons{"Aim", "Fire"};

    void OnPointerDown(const Engine::Ui::PointerEvent& event) override;
    void OnPointerUp(const Engine::Ui::PointerEvent& event) override;
    bool Pressed() const { return finger_ >= 0; }

private:
    void OnWake() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;
    void Release();

    int finger_ = -1;
};

} // namespace Game::UI
