#include "engine/input/InputFrame.h"

#include "engine/input/InputRegistry.h"
#include "engine/input/Pointers.h"
#include "engine/platform/EventPump.h"
#include "engine/scene/World.h"

#include <limits>

namespace Engine {

namespace {
// Input comes before everything else in the phase, so that the interface can hand out this frame's fingers;
// the edges are closed after everything else, so that buttons the interface sets count for this frame too.
constexpr int First = std::numeric_limits<int>::min();
constexpr int Last = std::numeric_limits<int>::max();
} // namespace

InputFrame::InputFrame(EventQueue& queue, EventPump* pump, Engine::Bindings bindings)
    : queue_(queue), pump_(pump), bindings_(std::move(bindings)) {}

InputFrame::~InputFrame() { Detach(); }

void InputFrame::Attach(World& world) {
    Detach();
    world_ = &world;
    beginHook_ = world.AddPhaseHook(Phase::BeginFrame, First, [this] { BeginFrame(); });
    closeHook_ = world.AddPhaseHook(Phase::BeginFrame, Last, [this] { CloseFrameInput(); });
    fixedHook_ = world.AddPhaseHook(Phase::FixedStep, Last, [this] { EndFixedStep(); });
}

void InputFrame::Detach() {
    // The world may have ended first; its hooks went with it.
    if (world_ && World::Exists() && &World::Current() == world_) {
        world_->RemovePhaseHook(beginHook_);
        world_->RemovePhaseHook(closeHook_);
        world_->RemovePhaseHook(fixedHook_);
    }
    world_ = nullptr;
}

void InputFrame::BeginFrame() {
    InputRegistry& registry = InputRegistry::Current();
    typed_.clear();
    unboundPresses_.clear();
    wheelTurns_.clear();
    Pointers::Current().BeginFrame();
    registry.BeginEvents();
    if (pump_) pump_->Pump(queue_);
    while (std::optional<PlatformEvent> event = queue_.Pop()) Apply(*event);
}

void InputFrame::CloseFrameInput() { InputRegistry::Current().EndEvents(); }

void InputFrame::EndFixedStep() { InputRegistry::Current().EndFixedStep(); }

void InputFrame::Apply(const PlatformEvent& event) {
    Pointers& pointers = Pointers::Current();
    switch (event.Kind) {
    case PlatformEventKind::FingerDown:
        if (event.Finger > 0) keyboardInUse_ = false; // a touch; finger 0 is the mouse
        pointers.Press(event.Finger, event.Position);
        break;
    case PlatformEventKind::FingerMove:
        pointers.Move(event.Finger, event.Position);
        break;
    case PlatformEventKind::FingerUp:
        pointers.Lift(event.Finger, event.Position);
        break;
    case PlatformEventKind::TextInput:
        typed_ += event.Key;
        break;
    case PlatformEventKind::FocusLost:
    case PlatformEventKind::EnteringBackground:
        // Releases that happen while another window has the keyboard never reach us: nothing may stay held.
        InputRegistry::Current().ReleaseKeyboardMouse();
        pointers.CancelAll();
        WindowEvent(event);
        break;
    case PlatformEventKind::WindowResized:
    case PlatformEventKind::FocusGained:
    case PlatformEventKind::EnteredForeground:
    case PlatformEventKind::DeviceLost:
    case PlatformEventKind::Quit:
        WindowEvent(event);
        break;
    default:
        if (event.Kind == PlatformEventKind::KeyDown) {
            keyboardInUse_ = true;
            if (!bindings_.Binds(event.Key)) unboundPresses_.push_back(event.Key);
        }
        if (event.Kind == PlatformEventKind::MouseWheel) wheelTurns_.push_back({event.Position, event.Delta});
        bindings_.Apply(event, InputRegistry::Current());
        break;
    }
}

} // namespace Engine
