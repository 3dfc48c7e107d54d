#include "engine/input/InputRegistry.h"

#include "engine/core/RunState.h"
#include "engine/scene/World.h"

#include <cmath>

namespace Engine {

InputRegistry& InputRegistry::Current() {
    static RunStatic<InputRegistry> registry;
    return *registry;
}

void InputRegistry::Change(Edges& edges, bool held) {
    if (edges.Held == held) return;
    edges.Held = held;
    (held ? edges.Down : edges.Up) = ++serial_;
}

bool InputRegistry::Seen(uint64_t serial) const {
    if (serial == 0) return false;
    bool fixed = World::Exists() && World::Current().Clock().InFixed;
    return fixed ? serial > fixedFrom_ && serial <= fixedTo_ : serial > frameFrom_ && serial <= frameTo_;
}

const InputRegistry::ButtonEntry* InputRegistry::FindButton(std::string_view name) const {
    auto found = buttons_.find(name);
    return found == buttons_.end() ? nullptr : &found->second;
}

InputRegistry::AxisEntry& InputRegistry::AxisFor(std::string_view name) {
    auto found = axes_.find(name);
    if (found == axes_.end()) found = axes_.emplace(std::string(name), AxisEntry{}).first;
    return found->second;
}

float InputRegistry::Axis(std::string_view name, InputSource source) const {
    auto found = axes_.find(name);
    if (found == axes_.end()) return 0;
    const AxisEntry& axis = found->second;
    float onScreen = axis.OnScreen.value_or(0.0f);
    if (source == InputSource::OnScreen) return onScreen;
    if (source == InputSource::KeyboardMouse) return axis.Bound;
    return onScreen != 0 ? onScreen : axis.Bound;
}

bool InputRegistry::Button(std::string_view name, InputSource source) const {
    const ButtonEntry* button = FindButton(name);
    if (!button) return false;
    return (source != InputSource::KeyboardMouse && button->OnScreen.Held) ||
           (source != InputSource::OnScreen && button->Bound.Held);
}

bool InputRegistry::ButtonDown(std::string_view name, InputSource source) const {
    const ButtonEntry* button = FindButton(name);
    if (!button) return false;
    return (source != InputSource::KeyboardMouse && Seen(button->OnScreen.Down)) ||
           (source != InputSource::OnScreen && Seen(button->Bound.Down));
}

bool InputRegistry::ButtonUp(std::string_view name, InputSource source) const {
    const ButtonEntry* button = FindButton(name);
    if (!button) return false;
    return (source != InputSource::KeyboardMouse && Seen(button->OnScreen.Up)) ||
           (source != InputSource::OnScreen && Seen(button->Bound.Up));
}

bool InputRegistry::Key(std::string_view name) const {
    auto found = keys_.find(name);
    return found != keys_.end() && found->second.Held;
}

bool InputRegistry::KeyDown(std::string_view name) const {
    auto found = keys_.find(name);
    return found != keys_.end() && Seen(found->second.Down);
}

bool InputRegistry::KeyUp(std::string_view name) const {
    auto found = keys_.find(name);
    return found != keys_.end() && Seen(found->second.Up);
}

bool InputRegistry::RegisterAxis(std::string_view name) {
    AxisEntry& axis = AxisFor(name);
    if (axis.OnScreen) return false;
    axis.OnScreen = 0.0f;
    return true;
}

bool InputRegistry::HasAxis(std::string_view name) const {
    auto found = axes_.find(name);
    return found != axes_.end() && found->second.OnScreen.has_value();
}

void InputRegistry::SetAxis(std::string_view name, float value) {
    // A NaN from a control would stick in every reader's arithmetic; it reads as rest instead.
    AxisFor(name).OnScreen = std::isfinite(value) ? value : 0.0f;
}

void InputRegistry::RemoveAxis(std::string_view name) {
    auto found = axes_.find(name);
    if (found != axes_.end()) found->second.OnScreen.reset();
}

void InputRegistry::SetButton(std::string_view name, bool held) {
    auto found = buttons_.find(name);
    if (found == buttons_.end()) {
        if (!held) return;
        found = buttons_.emplace(std::string(name), ButtonEntry{}).first;
    }
    Change(found->second.OnScreen, held);
}

void InputRegistry::SetKey(std::string_view name, bool held) {
    auto found = keys_.find(name);
    if (found == keys_.end()) found = keys_.emplace(std::string(name), Edges{}).first;
    Change(found->second, held);
}

void InputRegistry::SetBoundButton(std::string_view name, bool held) {
    auto found = buttons_.find(name);
    if (found == buttons_.end()) found = buttons_.emplace(std::string(name), ButtonEntry{}).first;
    Change(found->second.Bound, held);
}

void InputRegistry::SetBoundAxis(std::string_view name, float value) { AxisFor(name).Bound = value; }

void InputRegistry::AddBoundMotion(std::string_view name, float amount) {
    AxisEntry& axis = AxisFor(name);
    axis.Bound += amount;
    axis.Motion = true;
}

void InputRegistry::ReleaseKeyboardMouse() {
    for (auto& [name, key] : keys_) Change(key, false);
    for (auto& [name, button] : buttons_) Change(button.Bound, false);
    for (auto& [name, axis] : axes_) axis.Bound = 0;
}

void InputRegistry::BeginEvents() {
    for (auto& [name, axis] : axes_)
        if (axis.Motion) axis.Bound = 0;
}

void InputRegistry::EndEvents() {
    frameFrom_ = frameTo_;
    frameTo_ = serial_;
    fixedTo_ = serial_;
}

void InputRegistry::EndFixedStep() {
    fixedFrom_ = fixedTo_;
    fixedTo_ = serial_;
}

} // namespace Engine
