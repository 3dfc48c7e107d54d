#include "engine/input/InputRegistry.h"

#include "engine/core/RunState.h"
#include "engine/scene/World.h"

#include <cmath>
#include <utility>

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

void InputRegistry::HoldKeys(std::string_view name, KeysHeld& keys, float value, bool held) const {
    if (held && !keys.Held) keys.Works = ReachOf(name) == KeyReach::Free;
    keys.Held = held;
    keys.Value = held ? value : 0;
    if (!held) keys.Works = false;
}

void InputRegistry::KeepKeys(std::string_view name, KeysHeld& keys) const {
    if (!keys.Held) return;
    KeyReach reach = ReachOf(name);
    keys.Works = reach == KeyReach::Free || (keys.Works && reach == KeyReach::Covered);
}

void InputRegistry::SetBoundButton(std::string_view name, bool held) {
    auto found = buttons_.find(name);
    if (found == buttons_.end()) found = buttons_.emplace(std::string(name), ButtonEntry{}).first;
    ButtonEntry& button = found->second;
    HoldKeys(name, button.Keys, held ? 1.0f : 0.0f, held);
    Change(button.Bound, button.Keys.Works);
}

void InputRegistry::SetBoundAxis(std::string_view name, float value, bool held) {
    AxisEntry& axis = AxisFor(name);
    if (held && !axis.Keys.Held) axis.KeysFresh = true;
    const float worked = axis.Keys.Works ? axis.Keys.Value : 0.0f;
    HoldKeys(name, axis.Keys, value, held);
    axis.Bound = axis.Keys.Works ? axis.Keys.Value : 0.0f;
    // A tap quicker than a frame would otherwise never be read: the radio switches on the release of a
    // push that it must first have seen.
    if (!held && axis.KeysFresh && worked != 0) {
        axis.Bound = worked;
        axis.Tapped = true;
    }
}

void InputRegistry::AddBoundMotion(std::string_view name, float amount) {
    AxisEntry& axis = AxisFor(name);
    axis.Bound += amount;
    axis.Motion = true;
}

void InputRegistry::ReleaseKeyboardMouse() {
    for (auto& [name, key] : keys_) Change(key, false);
    for (auto& [name, button] : buttons_) {
        button.Keys = {};
        Change(button.Bound, false);
    }
    for (auto& [name, axis] : axes_) {
        axis.Keys = {};
        axis.Bound = 0;
        axis.Tapped = axis.KeysFresh = false;
    }
}

void InputRegistry::BeginEvents() {
    for (auto& [name, button] : buttons_) {
        KeepKeys(name, button.Keys);
        Change(button.Bound, button.Keys.Works);
    }
    for (auto& [name, axis] : axes_) {
        axis.KeysFresh = false;
        const bool tapped = std::exchange(axis.Tapped, false);
        if (axis.Motion || (tapped && !axis.Keys.Held)) {
            axis.Bound = 0;
        } else if (axis.Keys.Held) {
            KeepKeys(name, axis.Keys);
            axis.Bound = axis.Keys.Works ? axis.Keys.Value : 0.0f;
        }
    }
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
