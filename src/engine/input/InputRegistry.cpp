/*
 * Holds the state of named buttons, axes and raw keys, with on-screen controls and bound keys or
 * mouse kept apart so that a reader can ask for either. Each press or release takes the next
 * number from serial_, and Seen tests that number against a window, one for frames and one for
 * fixed steps. A frame runs BeginEvents, then the setters, then EndEvents, which moves the windows
 * up to what has just arrived; EndFixedStep follows each fixed step. Changes made after EndEvents
 * wait for a later window.
 */
#include "engine/input/InputRegistry.h"

#include "engine/core/RunState.h"
#include "engine/scene/World.h"

#include <cmath>

namespace Engine {

InputRegistry& InputRegistry::Current() {
    static RunStatic<InputRegistry> registry;
    return *registry;
}

// Setting the same state again makes no new edge, so a repeated key-down is not a second press.
// Down and Up each keep only their latest number.
void InputRegistry::Change(Edges& edges, bool held) {
    if (edges.Held == held) return;
    edges.Held = held;
    (held ? edges.Down : edges.Up) = ++serial_;
}

bool InputRegistry::Seen(uint64_t serial) const {
    if (serial == 0) return false;
    bool fixed = World::Exists() && World::Current().Clock().InFixed;
    // The lower bound is excluded. With a frame window from 10 to 12, edges 11 and 12 show, and
    // edge 10 belonged to an earlier frame.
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

// Catches an axis that rises and returns to 0 within one frame's events: 0, 1, 0 leaves 1 in Left,
// which Axis then reads for that frame. A value already up when the frame began sets no Rose, so
// its release leaves nothing behind.
void InputRegistry::TapLatch::Change(float before, float after) {
    if (before == 0 && after != 0) Rose = true;
    if (before != 0 && after == 0 && Rose) Left = before;
}

float InputRegistry::Axis(std::string_view name, InputSource source) const {
    auto found = axes_.find(name);
    if (found == axes_.end()) return 0;
    const AxisEntry& axis = found->second;
    float onScreen = axis.OnScreen.value_or(0.0f);
    if (onScreen == 0) onScreen = axis.OnScreenTap.Left;
    const float bound = axis.Bound != 0 ? axis.Bound : axis.BoundTap.Left;
    if (source == InputSource::OnScreen) return onScreen;
    if (source == InputSource::KeyboardMouse) return bound;
    // The sources are not added: an on-screen 0.5 wins over a key's 1, and the key counts only
    // while the screen reads 0.
    return onScreen != 0 ? onScreen : bound;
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

// A press and release within one frame leaves Held false, yet its Down edge is still seen; asking
// both catches such a tap.
bool InputRegistry::ButtonHeldOrPressed(std::string_view name, InputSource source) const {
    return Button(name, source) || ButtonDown(name, source);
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
    // A value in OnScreen marks the name as taken. An entry made by keys alone has none, so a
    // control can still register it.
    if (axis.OnScreen) return false;
    axis.OnScreen = 0.0f;
    return true;
}

bool InputRegistry::HasAxis(std::string_view name) const {
    auto found = axes_.find(name);
    return found != axes_.end() && found->second.OnScreen.has_value();
}

void InputRegistry::SetAxis(std::string_view name, float value) {
    AxisEntry& axis = AxisFor(name);
    // A NaN from a control would stick in every reader's arithmetic; it reads as rest instead.
    const float next = std::isfinite(value) ? value : 0.0f;
    if (inEvents_) axis.OnScreenTap.Change(axis.OnScreen.value_or(0.0f), next);
    axis.OnScreen = next;
}

void InputRegistry::RemoveAxis(std::string_view name) {
    auto found = axes_.find(name);
    if (found == axes_.end()) return;
    // Only the on-screen half goes; keys bound to the same name keep working.
    found->second.OnScreen.reset();
    found->second.OnScreenTap = {};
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
    // Reach is asked only at the first press, so another key of the same name pressed meanwhile
    // does not change whether they work.
    if (held && !keys.Held) keys.Works = ReachOf(name) == KeyReach::Free;
    keys.Held = held;
    keys.Value = held ? value : 0;
    if (!held) keys.Works = false;
}

void InputRegistry::KeepKeys(std::string_view name, KeysHeld& keys) const {
    if (!keys.Held) return;
    KeyReach reach = ReachOf(name);
    // Free lets held keys work even if they were pressed while they could not. Covered keeps
    // things as they were: keys already working go on, others stay without effect. With any other
    // reach they stop.
    keys.Works = reach == KeyReach::Free || (keys.Works && reach == KeyReach::Covered);
}

void InputRegistry::SetBoundButton(std::string_view name, bool held) {
    auto found = buttons_.find(name);
    if (found == buttons_.end()) found = buttons_.emplace(std::string(name), ButtonEntry{}).first;
    ButtonEntry& button = found->second;
    HoldKeys(name, button.Keys, held ? 1.0f : 0.0f, held);
    // The edge follows Works, not held, so a press that does not reach the button gives no Down
    // until its keys start to work.
    Change(button.Bound, button.Keys.Works);
}

void InputRegistry::SetBoundAxis(std::string_view name, float value, bool held) {
    AxisEntry& axis = AxisFor(name);
    HoldKeys(name, axis.Keys, value, held);
    const float next = axis.Keys.Works ? axis.Keys.Value : 0.0f;
    if (inEvents_) axis.BoundTap.Change(axis.Bound, next);
    axis.Bound = next;
}

void InputRegistry::AddBoundMotion(std::string_view name, float amount) {
    AxisEntry& axis = AxisFor(name);
    axis.Bound += amount;
    axis.Motion = true;
}

// Releases go through Change, so readers still see the Up edges. Clearing Keys as well stops
// BeginEvents from bringing a held value back. On-screen state is left alone.
void InputRegistry::ReleaseKeyboardMouse() {
    for (auto& [name, key] : keys_) Change(key, false);
    for (auto& [name, button] : buttons_) {
        button.Keys = {};
        Change(button.Bound, false);
    }
    for (auto& [name, axis] : axes_) {
        axis.Keys = {};
        axis.Bound = 0;
        axis.BoundTap = {};
    }
}

void InputRegistry::BeginEvents() {
    for (auto& [name, button] : buttons_) {
        KeepKeys(name, button.Keys);
        // A change of reach can press or release a button without any key event; its edge falls in
        // the frame now being opened.
        Change(button.Bound, button.Keys.Works);
    }
    inEvents_ = true;
    for (auto& [name, axis] : axes_) {
        axis.OnScreenTap = axis.BoundTap = {};
        if (axis.Motion) {
            // Motion is a sum over one frame's events, so it starts again from 0.
            axis.Bound = 0;
        } else if (axis.Keys.Held) {
            KeepKeys(name, axis.Keys);
            axis.Bound = axis.Keys.Works ? axis.Keys.Value : 0.0f;
        }
    }
}

void InputRegistry::EndEvents() {
    inEvents_ = false;
    frameFrom_ = frameTo_;
    frameTo_ = serial_;
    // Only the upper end moves, so presses from frames without a fixed step gather until one runs.
    fixedTo_ = serial_;
}

void InputRegistry::EndFixedStep() {
    // If a frame closed at 12, the first fixed step sees edges up to 12, and a second step in that
    // frame starts after 12 and does not see them again.
    fixedFrom_ = fixedTo_;
    fixedTo_ = serial_;
}

} // namespace Engine
