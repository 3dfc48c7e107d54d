/*
 * Turns a bindings document into lookup tables and feeds platform events through them into the
 * registry. FromJson fills one table each for buttons, key axes and mouse motion, plus uses_,
 * which leads from a key back to the names it drives. Apply sends keys and mouse buttons to
 * ApplyKey, which works out each affected name afresh from its whole key list, and adds motion and
 * wheel movement directly. What is held is kept in the registry, not here, so the tables stay
 * unchanged while events are applied.
 */
#include "engine/input/Bindings.h"

#include "engine/core/JsonFull.h"
#include "engine/core/Log.h"
#include "engine/input/InputRegistry.h"
#include "engine/platform/KeyNames.h"
#include "engine/platform/PlatformEvent.h"

namespace Engine {

namespace {

// Reads a list of key names at `place`; bad names are logged and dropped.
std::vector<std::string> KeyList(const Json& list, std::string_view source, const std::string& place) {
    // The names are stored as CanonicalKeyName returns them, and uses_ is searched by exact match,
    // so an event's key must be spelled the same way to be found.
    std::vector<std::string> keys;
    if (!list.is_array()) {
        Log::Error("{}: {} must be a list of key names", source, place);
        return keys;
    }
    for (const Json& item : list) {
        std::optional<std::string> key = item.is_string() ? CanonicalKeyName(item.get<std::string>()) : std::nullopt;
        if (key)
            keys.push_back(*key);
        else
            Log::Error("{}: {} names no key or mouse button: {}", source, place, item.dump());
    }
    return keys;
}

bool AnyHeld(const std::vector<std::string>& keys, const InputRegistry& registry) {
    for (const std::string& key : keys)
        if (registry.Key(key)) return true;
    return false;
}

} // namespace

Bindings Bindings::FromJson(const Json& document, std::string_view source) {
    Bindings bindings;
    if (!document.is_object()) {
        Log::Error("{}: bindings must be an object with \"buttons\" and \"axes\"", source);
        return bindings;
    }
    for (auto& [member, value] : document.items())
        if (member != "buttons" && member != "axes") Log::Error("{}: unknown member \"{}\"", source, member);
    if (document.contains("buttons"))
        for (auto& [name, keys] : document["buttons"].items()) {
            std::vector<std::string> list = KeyList(keys, source, "buttons." + name);
            // The index is filled before the list is moved away. Each use recorded here gets its
            // entry in buttons_ on the next line, which lets ApplyKey use the result of its find
            // unchecked; key axes below keep the same rule.
            for (const std::string& key : list) bindings.uses_[key].push_back({name, Role::Button});
            bindings.buttons_[name] = std::move(list);
        }
    if (document.contains("axes"))
        for (auto& [name, axis] : document["axes"].items()) {
            std::string place = "axes." + name;
            // "mouse" is looked for first, so an axis that also lists keys becomes a motion axis
            // and its keys are not read.
            if (axis.is_object() && axis.contains("mouse")) {
                std::string from = axis["mouse"].is_string() ? axis["mouse"].get<std::string>() : "";
                float scale = 1.0f;
                // A scale that is not a number is logged, but the axis is kept with a scale of 1.
                if (axis.contains("scale") && axis["scale"].is_number())
                    scale = axis["scale"].get<float>();
                else if (axis.contains("scale"))
                    Log::Error("{}: {}.scale must be a number", source, place);
                if (from == "x")
                    bindings.motion_.push_back({name, Motion::X, scale});
                else if (from == "y")
                    bindings.motion_.push_back({name, Motion::Y, scale});
                else if (from == "wheel")
                    bindings.motion_.push_back({name, Motion::Wheel, scale});
                else
                    Log::Error("{}: {}.mouse must be \"x\", \"y\" or \"wheel\"", source, place);
            } else if (axis.is_object() && (axis.contains("negative") || axis.contains("positive"))) {
                KeyAxis keys;
                // One side is enough: an axis with only "positive" keys reads 0 or 1.
                if (axis.contains("negative")) keys.Negative = KeyList(axis["negative"], source, place + ".negative");
                if (axis.contains("positive")) keys.Positive = KeyList(axis["positive"], source, place + ".positive");
                for (const std::string& key : keys.Negative) bindings.uses_[key].push_back({name, Role::Negative});
                for (const std::string& key : keys.Positive) bindings.uses_[key].push_back({name, Role::Positive});
                bindings.keyAxes_[name] = std::move(keys);
            } else {
                Log::Error("{}: {} needs \"negative\" and \"positive\" keys, or \"mouse\"", source, place);
            }
        }
    return bindings;
}

void Bindings::ApplyKey(const std::string& key, bool held, InputRegistry& registry) const {
    // The key's own state must be stored first, because AnyHeld reads it back from the registry
    // below.
    registry.SetKey(key, held);
    auto found = uses_.find(key);
    if (found == uses_.end()) return;
    for (const KeyUse& use : found->second) {
        if (use.Role == Role::Button) {
            // All of the button's keys are asked, not just this one: with Space and W both bound
            // to "Jump", letting go of Space while W is down keeps it held.
            registry.SetBoundButton(use.Name, AnyHeld(buttons_.find(use.Name)->second, registry));
        } else {
            const KeyAxis& axis = keyAxes_.find(use.Name)->second;
            bool positive = AnyHeld(axis.Positive, registry), negative = AnyHeld(axis.Negative, registry);
            // Opposite keys cancel: A and D together give 1 - 1 = 0. The last argument still says
            // that keys are held, which the value alone could not show.
            registry.SetBoundAxis(use.Name, (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f), positive || negative);
        }
    }
}

void Bindings::Apply(const PlatformEvent& event, InputRegistry& registry) const {
    switch (event.Kind) {
    case PlatformEventKind::KeyDown:
    case PlatformEventKind::KeyUp:
        ApplyKey(event.Key, event.Kind == PlatformEventKind::KeyDown, registry);
        break;
    case PlatformEventKind::MouseButtonDown:
    case PlatformEventKind::MouseButtonUp:
        // Mouse buttons go in under a name of their own, so from here on they behave just like
        // keys.
        ApplyKey(MouseButtonName(event.MouseButton), event.Kind == PlatformEventKind::MouseButtonDown, registry);
        break;
    case PlatformEventKind::MouseMotion:
    case PlatformEventKind::MouseWheel: {
        bool wheel = event.Kind == PlatformEventKind::MouseWheel;
        for (const MotionAxis& axis : motion_) {
            // A wheel event feeds only wheel axes and a motion event only x and y axes.
            if (wheel != (axis.Source == Motion::Wheel)) continue;
            // A wheel axis takes the vertical part, so a sideways turn adds nothing to it. The
            // amounts add up over the frame: with a scale of 0.1, movements of 12 and 8 pixels
            // give 1.2 + 0.8 = 2.
            float amount = axis.Source == Motion::X ? event.Delta.x : event.Delta.y;
            registry.AddBoundMotion(axis.Name, amount * axis.Scale);
        }
        break;
    }
    default:
        break;
    }
}

} // namespace Engine
