/*
 * Holds what the touch controls have in common: a layout kept as JSON, a pixel rectangle worked
 * out from it, and the claim on one touch. DeserializeJSON fills the members through the
 * LayoutJson readers. Init supplies the touch processor, without which DetectTouches does nothing.
 * From then on GameUpdate looks for a touch on the control's side and keeps its index in
 * TouchIndex.
 */
#include "game/controls/touch/BaseControl.h"

#include "engine/ui/Ui.h"
#include "game/controls/InputManager.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace Game::Character {

namespace LayoutJson {
namespace {
const Engine::Json& At(const Engine::Json& in, const char* key) {
    // Checked first because operator[] on a const nlohmann object must not be given a missing key.
    if (!in.is_object() || !in.contains(key)) throw std::out_of_range(std::string("the layout lacks \"") + key + "\"");
    return in[key];
}
} // namespace

bool Has(const Engine::Json& in, const char* key) { return in.is_object() && in.contains(key); }

float Number(const Engine::Json& in, const char* key) {
    const Engine::Json& value = At(in, key);
    // Text that does not start with a number makes std::stof throw std::invalid_argument.
    if (value.is_string()) return std::stof(value.get<std::string>());
    if (value.is_boolean()) return value.get<bool>() ? 1.0f : 0.0f;
    return value.get<float>();
}

bool Flag(const Engine::Json& in, const char* key) {
    const Engine::Json& value = At(in, key);
    if (value.is_string()) {
        std::string text = value.get<std::string>();
        // Any other text, such as "TRUE" or "yes", reads as false.
        return text == "true" || text == "True" || text == "1";
    }
    if (value.is_number()) return value.get<double>() != 0;
    return value.get<bool>();
}

// Goes through float and drops the fraction, so "2.9" gives 2, and whole numbers beyond 16777216
// may lose their last digits.
int Integer(const Engine::Json& in, const char* key) { return int(Number(in, key)); }

std::string Text(const Engine::Json& in, const char* key) {
    const Engine::Json& value = At(in, key);
    if (value.is_null()) return {};
    return value.is_string() ? value.get<std::string>() : value.dump();
}
} // namespace LayoutJson

void BaseControl::Init(TouchProcessor& processor) {
    touchProcessor = &processor;
    // Drops an index that came with the layout, since it refers to no touch of this processor.
    TouchIndex = -1;
    rect = ScreenRect();
}

Engine::PixelRect BaseControl::ScreenRect() const {
    Engine::Vec2 screen(Engine::Ui::ScreenSize());
    Engine::Vec2 min = Position * screen;
    return {min, min + Size * screen};
}

bool BaseControl::InRect(const Engine::PixelRect& area, Engine::Vec2 point) {
    // Flips the vertical axis: on a screen 1080 high, a point at y = 980 lies 100 from the top.
    float fromTop = float(Engine::Ui::ScreenSize().y) - point.y;
    return area.Contains({point.x, fromTop});
}

bool BaseControl::IsSide(Engine::Vec2 point) const {
    if (Side == ControlSide::Arbitrary) return true;
    // The exact middle counts as right: on a width of 1920, x = 960 does.
    bool right = point.x >= float(Engine::Ui::ScreenSize().x) * 0.5f;
    return right == (Side == ControlSide::Right);
}

void BaseControl::DetectTouches() {
    if (!touchProcessor) return;
    // A claimed index is given up here only when no touch at all is active; until then the search
    // below is skipped.
    if (touchProcessor->GetActiveTouchCount() == 0) TouchIndex = -1;
    if (TouchIndex != -1) return;
    for (int i = 0; i < touchProcessor->GetTouchCount(); ++i) {
        const SimTouch& touch = touchProcessor->GetTouch(i);
        // Judged by where the touch began, so a finger dragged across the middle still belongs to
        // its first side. The first match in index order wins.
        if (touch.Status != TouchStatus::Invalid && IsSide(touch.StartPosition)) {
            TouchIndex = i;
            return;
        }
    }
}

// Must be paired with OnTouchUp, which switches the same group on again.
void BaseControl::OnTouchDown() {
    if (InputManager* manager = InputManager::Instance())
        manager->EnableInputGroup(InputGroup(DisableInputGroup), false);
}

void BaseControl::OnTouchUp() {
    if (InputManager* manager = InputManager::Instance())
        manager->EnableInputGroup(InputGroup(DisableInputGroup), true);
}

// The keys have to match those DeserializeJSON reads, as it throws on a missing one. "Type" is
// written but not read back there.
void BaseControl::SerializeJSON(Engine::Json& out) const {
    out["Type"] = int(Type());
    out["PositionX"] = Position.x;
    out["PositionY"] = Position.y;
    out["SizeX"] = Size.x;
    out["SizeY"] = Size.y;
    out["PreserveTextureRatio"] = PreserveTextureRatio;
    out["Side"] = int(Side);
    out["InputGroup"] = DisableInputGroup;
    out["TouchIndex"] = TouchIndex;
    out["TouchIndexAux"] = TouchIndexAux;
    out["InputKey0"] = InputKey0;
    out["InputKey1"] = InputKey1;
    out["HideGUI"] = HideGUI;
    out["Priority"] = Priority;
}

// Members are set one after another, so a throw part way leaves the earlier ones changed and rect
// as it was.
void BaseControl::DeserializeJSON(const Engine::Json& in) {
    using namespace LayoutJson;
    Position = {Number(in, "PositionX"), Number(in, "PositionY")};
    Size = {Number(in, "SizeX"), Number(in, "SizeY")};
    PreserveTextureRatio = Flag(in, "PreserveTextureRatio");
    Side = ControlSide(Integer(in, "Side"));
    DisableInputGroup = Integer(in, "InputGroup");
    TouchIndex = Integer(in, "TouchIndex");
    TouchIndexAux = Integer(in, "TouchIndexAux");
    InputKey0 = Text(in, "InputKey0");
    InputKey1 = Text(in, "InputKey1");
    HideGUI = Flag(in, "HideGUI");
    Priority = Integer(in, "Priority");
    rect = ScreenRect();
}

} // namespace Game::Character
