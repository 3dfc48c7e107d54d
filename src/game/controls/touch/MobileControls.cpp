/*
 * Runs the set's frame and answers its queries. Each frame the touches are scanned first, then the
 * controls update from them in priority order, then they draw. Queries find a control by input
 * name and read the values its last update left, so they change nothing, except that reading a pan
 * also decides whether zoom and rotation are reported. Layout loading and the create methods add
 * controls to the same owner object, and every control shares the one touch processor held here.
 */
#include "game/controls/touch/MobileControls.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/scene/World.h"
#include "game/camera/utils/CameraInstance.h"
#include "game/controls/touch/TouchAreas.h"
#include "game/framework/Registered.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Game::Character {

static const bool mobileControlsRegistered = Engine::Register<MobileControls>({.PlacedBy = Engine::Placement::Code});

namespace {
constexpr int TouchCount = 2;
constexpr int PanReportedAfter = 3; ///< operations of a pan before it is reported

// Null both when no control has the name and when the first one that has it is of another type.
// The search does not go on to later controls with the same name, so one name shared by a button
// and a zoom area answers for only one of them.
template <class T>
T* Find(const MobileControls& set, std::string_view name) {
    BaseControl* control = nullptr;
    return set.TryGetControl(name, control) ? dynamic_cast<T*>(control) : nullptr;
}
} // namespace

MobileControls& MobileControls::Instance() {
    if (MobileControls* found = RegisteredOrFound<MobileControls>()) return *found;
    return Utils::CameraInstance::CreateInstance<MobileControls>("MobileControls");
}

void MobileControls::OnWake() {
    Init();
    isPanning_ = false;
}

// Safe to repeat: once the processor exists, the call does nothing. If another set is registered,
// this one gets no processor and its frames do nothing.
void MobileControls::Init() {
    if (Registered<MobileControls>() && Registered<MobileControls>().Get() != this) return;
    if (touchProcessor_) return;
    Registered<MobileControls>() = this;
    touchProcessor_ = std::make_unique<TouchProcessor>(TouchCount);
    // Reaches the controls added before the processor existed; later ones are given it in Make.
    for (BaseControl* control : Owner().GetAll<BaseControl>()) control->Init(*touchProcessor_);
}

void MobileControls::OnFrame() {
    // Tried again each frame, so a set that woke while another was registered can start once none
    // is.
    Init();
    if (!touchProcessor_) return;
    // Must come before the updates: controls read the statuses set here, and a touch's Start would
    // otherwise be seen a frame late.
    touchProcessor_->ScanInput();
    std::vector<BaseControl*> controls = GetControls();
    for (BaseControl* control : controls) control->GameUpdate();
    // Drawing is more than display: several areas store in Draw the rectangle that their touch
    // tests use.
    for (BaseControl* control : controls) control->Draw();
}

std::vector<BaseControl*> MobileControls::GetControls() const {
    std::vector<BaseControl*> controls = Owner().GetAll<BaseControl>();
    // Lower numbers come first, so they update first, win name lookups and are drawn beneath later
    // ones.
    std::stable_sort(controls.begin(), controls.end(),
                     [](const BaseControl* a, const BaseControl* b) { return a->Priority < b->Priority; });
    return controls;
}

bool MobileControls::TryGetControl(std::string_view name, BaseControl*& control) const {
    for (BaseControl* candidate : GetControls())
        if (candidate->InputKey0 == name || candidate->InputKey1 == name) {
            control = candidate;
            return true;
        }
    // A failed lookup clears the caller's pointer, so an old result cannot be mistaken for a
    // match.
    control = nullptr;
    return false;
}

bool MobileControls::GetButton(std::string_view name) const {
    auto* button = Find<Button>(*this, name);
    return button && button->pressed;
}

// True while the button's state is Begin, the update in which a finger came down on it. The next
// update with the finger still held turns the state to Pressed.
bool MobileControls::GetButtonDown(std::string_view name) const {
    auto* button = Find<Button>(*this, name);
    return button && button->State == Button::ButtonState::Begin;
}

bool MobileControls::GetButtonUp(std::string_view name) const {
    auto* button = Find<Button>(*this, name);
    return button && button->State == Button::ButtonState::End;
}

// The name picks the component: InputKey0 gives x and InputKey1 gives y. If both keys are the
// same, x is returned. An unknown name or another type of control gives 0.
float MobileControls::GetAxis(std::string_view name) const {
    BaseControl* control = nullptr;
    if (!TryGetControl(name, control)) return 0;
    if (control->Type() != ControlType::Stick && control->Type() != ControlType::CameraPanel) return 0;
    if (control->InputKey0 == name) return control->GetInputAxis().x;
    return control->GetInputAxis().y;
}

// Gives 0 while a pan is under way. That is known from the latest GetPan call, so a caller wanting
// this frame's answer asks for the pan first. GetRotation follows the same rule.
float MobileControls::GetZoom(std::string_view name) const {
    auto* zoom = Find<Zoom>(*this, name);
    return !isPanning_ && zoom && zoom->Active ? zoom->ZoomDelta : 0;
}

float MobileControls::GetRotation(std::string_view name) const {
    auto* rotate = Find<Rotate>(*this, name);
    return !isPanning_ && rotate && rotate->Active ? rotate->RotateAngle : 0;
}

// Not const because it records whether a pan is in progress, which silences zoom and rotation.
// Asking for a name that has no pan area clears that record.
Engine::Vec2 MobileControls::GetPan(std::string_view name) {
    auto* pan = Find<Pan>(*this, name);
    isPanning_ = pan && pan->Active && pan->Operations > PanReportedAfter;
    return isPanning_ ? pan->PanPosition : Engine::Vec2(0, 0);
}

// Init runs before the caller sets anything else, so values set by the caller or read from a
// layout replace the defaults Init gives. Without a processor yet, the set's own Init does that
// step later.
template <class T>
T& MobileControls::Make(std::string_view name) {
    T& control = Owner().Add<T>();
    if (touchProcessor_) control.Init(*touchProcessor_);
    control.InputKey0 = std::string(name);
    return control;
}

BaseControl& MobileControls::CreateButton(std::string_view name) { return Make<Button>(name); }
BaseControl& MobileControls::CreateZoom(std::string_view name) { return Make<Zoom>(name); }
BaseControl& MobileControls::CreateRotation(std::string_view name) { return Make<Rotate>(name); }
BaseControl& MobileControls::CreatePan(std::string_view name) { return Make<Pan>(name); }

// Keeps one stick or camera panel per side by removing the present one first. Any type other than
// CameraPanel gives a Stick.
BaseControl& MobileControls::CreateMasterControl(std::string_view axis0, std::string_view axis1, ControlType type,
                                                 ControlSide side) {
    RemoveMasterControl(side);
    BaseControl& control = type == ControlType::CameraPanel ? static_cast<BaseControl&>(Make<CameraPanel>(axis0))
                                                            : static_cast<BaseControl&>(Make<Stick>(axis0));
    control.Side = side;
    control.InputKey1 = std::string(axis1);
    return control;
}

void MobileControls::RemoveMasterControl(ControlSide side) {
    for (BaseControl* control : Owner().GetAll<BaseControl>())
        if ((control->Type() == ControlType::Stick || control->Type() == ControlType::CameraPanel) &&
            control->Side == side)
            RemoveControl(*control);
}

void MobileControls::RemoveControl(BaseControl& control) { Engine::Destroy(control); }

// Between two buttons this also copies the toggle mode and both textures. For other types it stops
// after the placement and texture ratio. Input keys and the hold and drag settings stay as the
// target has them.
void MobileControls::DuplicateButtonValues(BaseControl& target, const BaseControl& source) {
    DuplicateBasicValues(target, source);
    target.PreserveTextureRatio = source.PreserveTextureRatio;
    auto* to = dynamic_cast<Button*>(&target);
    auto* from = dynamic_cast<const Button*>(&source);
    if (!to || !from) return;
    to->Toggle = from->Toggle;
    to->TextureDefault = from->TextureDefault;
    to->TexturePressed = from->TexturePressed;
}

void MobileControls::DuplicateBasicValues(BaseControl& target, const BaseControl& source) {
    target.Position = source.Position;
    target.Size = source.Size;
}

void MobileControls::LoadLayout(Layout layout) {
    std::string path = "Config/MobileLayouts/" + std::string(Engine::EnumName(layout)) + "Layout.json";
    std::optional<std::string> text = Engine::Assets::ReadText(path);
    // A missing or empty file leaves the current controls in place.
    if (!text || text->empty()) return;
    // With exceptions off, malformed text gives a discarded value, not an object, so Deserialize
    // clears the set and adds nothing.
    Engine::Json map = Engine::Json::parse(*text, nullptr, false);
    Deserialize(map);
}

Engine::Json MobileControls::Serialize() const {
    Engine::Json map = Engine::Json::object();
    int index = 0;
    for (BaseControl* control : Owner().GetAll<BaseControl>()) {
        Engine::Json entry = Engine::Json::object();
        control->SerializeJSON(entry);
        // The key is a running number from "0"; Deserialize ignores it and reads just the entry.
        map[std::to_string(index++)] = entry;
    }
    return map;
}

void MobileControls::Deserialize(const Engine::Json& map) {
    LeftPanelIndex = RightPanelIndex = 0;
    // Happens before the map is checked, so loading replaces the whole set even when the map is
    // unusable.
    for (BaseControl* control : Owner().GetAll<BaseControl>()) RemoveControl(*control);
    if (!map.is_object()) return;
    for (const auto& [key, entry] : map.items()) {
        BaseControl* control = nullptr;
        // The number follows the order of ControlType, so 1 makes a Stick and 3 a Button. None and
        // numbers outside the enum add no control.
        switch (ControlType(LayoutJson::Integer(entry, "Type"))) {
        case ControlType::Stick:
            // Made directly, not through CreateMasterControl, which would remove an earlier
            // control on the same side.
            control = &Make<Stick>("");
            break;
        case ControlType::CameraPanel:
            control = &Make<CameraPanel>("");
            break;
        case ControlType::Button:
            control = &CreateButton("");
            break;
        case ControlType::Zoom:
            control = &CreateZoom("");
            break;
        case ControlType::Rotate:
            control = &CreateRotation("");
            break;
        case ControlType::Pan:
            control = &CreatePan("");
            break;
        case ControlType::None:
            break;
        }
        if (control) control->DeserializeJSON(entry);
    }
}

} // namespace Game::Character
