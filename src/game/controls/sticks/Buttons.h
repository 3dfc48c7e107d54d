#pragma once
// The plain on-screen buttons: a handler that holds named buttons of the input registry, two relays that
// call bound operations when a finger goes down or up, and an axis that buttons set (a pedal sets 1 while
// pressed and 0 on release). A control switched off under a finger lets go of what it held.

#include "engine/scene/CallList.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandler.h"
#include "game/controls/sticks/VirtualInput.h"

#include <string>
#include <vector>

namespace Game::UI {

/// Holds named buttons of the input registry down and lets them go. While enabled it answers its names, so
/// their keys work only while a tap on it could.
class ButtonHandler : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    std::string Name;                   ///< the button its own operations work
    std::vector<std::string> AlsoHolds; ///< buttons held together with it (the super power also fires)

    void SetDownState() {
        SetDownState(Name);
        for (const std::string& other : AlsoHolds) SetDownState(other);
    }
    void SetUpState() {
        SetUpState(Name);
        for (const std::string& other : AlsoHolds) SetUpState(other);
    }
    void SetDownState(std::string_view name);
    void SetUpState(std::string_view name);
    bool Holds(std::string_view name) const;

private:
    void OnEnable() override;
    void OnDisable() override;
    std::vector<std::string> held_;
};

/// Calls its operations when a finger presses the object. While enabled it answers the axes it sets, so that
/// their keys work only while a tap on it could (the radio's button beside the axis it turns).
class ButtonOnDown : public Engine::Component, public Engine::Ui::PointerHandler {
public:
    static void Describe(Engine::Fields& fields) { fields.Add("OnDownEvents", &ButtonOnDown::OnDownEvents); }
    Engine::CallList OnDownEvents;
    void OnPointerDown(const Engine::Ui::PointerEvent&) override { OnDownEvents.Invoke(); }

private:
    void OnEnable() override;
    void OnDisable() override;
};

/// Calls its operations when the finger that pressed the object lifts, or when the object is switched off
/// while pressed.
class ButtonOnUp : public Engine::Component, public Engine::Ui::PointerHandler {
public:
    static void Describe(Engine::Fields& fields) { fields.Add("OnUpEvents", &ButtonOnUp::OnUpEvents); }
    Engine::CallList OnUpEvents;
    void OnPointerDown(const Engine::Ui::PointerEvent&) override { ++presses_; }
    void OnPointerUp(const Engine::Ui::PointerEvent&) override;

private:
    void OnDisable() override;
    int presses_ = 0;
};

/// An axis that buttons set by name ("Vertical": the pedals of a car).
class ControlButtonManager : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    std::string AxisName = "Vertical";
    void SetAxis(float value) { axis_.Update(value); }

private:
    void OnEnable() override { axis_.Create(AxisName, *this); }
    void OnDisable() override { axis_.Remove(); }
    VirtualAxis axis_;
};

} // namespace Game::UI
