#include "engine/ui/Ui.h"

#include "engine/assets/Templates.h"
#include "engine/platform/KeyNames.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/render/canvas/CanvasRenderer.h"
#include "engine/render/gl/GlContext.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UiRun.h"
#include "engine/ui/Widget.h"

#include <algorithm>
#include <memory>

namespace Engine::Ui {

namespace {

IVec2 screenSize{1920, 1080};
CanvasRenderer* renderer = nullptr;
bool keyboardInUse = false;
float diagonalInches = 6;
Run* current = nullptr;

// Owned by the world's phase hooks, so that the run's state ends with the world.
struct RunOwner {
    std::unique_ptr<Run> State = std::make_unique<Run>();
    ~RunOwner() {
        if (current == State.get()) current = nullptr;
    }
};

constexpr int DrawOrder = 1000; ///< after the 3D scene's drawing

} // namespace

Run::Run() = default;
Run::~Run() {
    if (DrawnBy && Graphics::Current() == DrawnBy) DrawnBy->RemoveOverlay(OverlayId);
}

Run& Run::Current() {
    if (current) return *current;
    auto owner = std::make_shared<RunOwner>();
    current = owner->State.get();
    World& world = World::Current();
    world.AddPhaseHook(Phase::Draw, DrawOrder, [owner] { owner->State->Draw(); });
    world.AddPhaseHook(Phase::EndFrame, DrawOrder, [owner] { owner->State->EndFrame(); });
    current->Attach();
    return *current;
}

Run* Run::Existing() { return current; }

bool Run::Attach() {
    Graphics* graphics = Graphics::Current();
    // A drawing system made for a new context may take the old one's place in memory: the context tells them apart.
    if (!graphics || (graphics == DrawnBy && DrawnIn == GlContext::Generation())) return false;
    DrawnBy = graphics;
    DrawnIn = GlContext::Generation();
    OwnRenderer.reset(); // its names were the old context's
    OverlayId = graphics->AddOverlay(DrawOrder, [this](const Graphics::OverlayTarget& target) {
        // A frame's picture is the screen; a capture's is a multiple of it and leaves the screen as it was.
        if (target.Size == Screen::Size()) SetScreenSize(target.Size);
        if (!renderer && !OwnRenderer) OwnRenderer = std::make_unique<CanvasRenderer>();
        DrawInto(target.Size, target.Region, renderer ? renderer : OwnRenderer.get());
    });
    return true;
}

void Run::DrawInto(IVec2 size, Vec4 region, CanvasRenderer* drawWith) {
    if (!Style) Style = &Theme::Current();
    FontLibrary& fonts = FontLibrary::Shared();
    // Few canvases: an insertion sort keeps the frame free of allocation.
    for (size_t i = 1; i < Canvases.size(); ++i)
        for (size_t j = i; j > 0 && Canvases[j - 1]->SortOrder > Canvases[j]->SortOrder; --j)
            std::swap(Canvases[j - 1], Canvases[j]);
    IVec2 viewport{int(region.z), int(region.w)};
    Vec2 origin{region.x, region.y};
    for (Canvas* canvas : Canvases) {
        canvas->Build(*Style, fonts, size);
        if (drawWith) drawWith->Draw(canvas->Drawing(), fonts.Atlas(), viewport, origin);
    }
    if (drawWith) drawWith->Draw(Overlay, fonts.Atlas(), viewport, origin);
}

void Run::Draw() {
    // With a drawing system the interface is drawn as its overlay, inside its frames; the frame in which
    // it finds that system it is only laid out, so that the pointer finds it at once.
    // A run whose frames are not drawn still lays the interface out every frame, for the pointer and the
    // texts on the screen.
    bool attached = Attach();
    if (DrawnBy && !attached && DrawnBy->FramesDrawn()) return;
    DrawInto(screenSize, {0, 0, float(screenSize.x), float(screenSize.y)}, DrawnBy ? nullptr : renderer);
}

void Run::EndFrame() {
    Overlay.Clear();
    OverlayTextsUsed = 0;
    OverlayButtonsLastFrame.swap(OverlayButtons);
    OverlayButtons.clear();
    ReleaseCount = 0;
}

void SetScreenSize(IVec2 pixels) { screenSize = glm::max(pixels, IVec2(1, 1)); }
IVec2 ScreenSize() { return screenSize; }
void SetScreenDiagonal(float inches) { diagonalInches = std::max(inches, 1.0f); }
float PixelsPerMillimetre() { return glm::length(Vec2(screenSize)) / (diagonalInches * 25.4f); }
void SetRenderer(CanvasRenderer* drawWith) { renderer = drawWith; }
void SetKeyboardInUse(bool inUse) { keyboardInUse = inUse; }
bool KeyboardInUse() { return keyboardInUse; }

SceneObject* PressTarget(Vec2 position) {
    Run& run = Run::Current();
    for (const PixelRect& button : run.OverlayButtonsLastFrame)
        if (button.Contains(position)) return nullptr;
    // The topmost widget drawn at the point takes the press, even a plain panel: what lies beneath is
    // covered. A control's own drawing beats the touch margin of another; a panel's does not.
    const HitEntry* margin = nullptr;
    for (auto canvas = run.Canvases.rbegin(); canvas != run.Canvases.rend(); ++canvas) {
        const auto& hits = (*canvas)->Hits();
        for (auto hit = hits.rbegin(); hit != hits.rend(); ++hit) {
            if (!hit->Target) continue;
            if (!hit->Visible.Contains(position)) {
                if (!margin && hit->Control && hit->Interactable && hit->Touch.Contains(position)) margin = &*hit;
                continue;
            }
            const HitEntry& chosen = hit->Control || !margin ? *hit : *margin;
            return chosen.Interactable ? HandlerAbove(&chosen.Target->Owner(), false) : nullptr;
        }
    }
    return margin ? HandlerAbove(&margin->Target->Owner(), false) : nullptr;
}

void ObjectsAt(Vec2 position, std::vector<SceneObject*>& out) {
    out.clear();
    Run& run = Run::Current();
    for (auto canvas = run.Canvases.rbegin(); canvas != run.Canvases.rend(); ++canvas) {
        const auto& hits = (*canvas)->Hits();
        for (auto hit = hits.rbegin(); hit != hits.rend(); ++hit) {
            Widget* widget = hit->Target.Get();
            if (!widget || !hit->Visible.Contains(position)) continue;
            if (std::find(out.begin(), out.end(), &widget->Owner()) == out.end()) out.push_back(&widget->Owner());
        }
    }
}

float PixelsPerUnit(const SceneObject& object) {
    const Canvas* canvas = object.GetInParent<Canvas>(true);
    return canvas ? canvas->Scale() : 1.0f;
}

namespace {
/// Calls `found` with each visible, interactable control that nothing covers and the centre of its drawing,
/// topmost canvas first, until it returns true.
template <typename Found>
void ForEachUncoveredControl(Found&& found) {
    Run& run = Run::Current();
    for (auto canvas = run.Canvases.rbegin(); canvas != run.Canvases.rend(); ++canvas)
        for (const HitEntry& hit : (*canvas)->Hits()) {
            Widget* widget = hit.Target.Get();
            if (!widget || !hit.Interactable) continue;
            SceneObject* control = HandlerAbove(&widget->Owner(), false);
            Vec2 centre = hit.Visible.Center();
            if (control && PressTarget(centre) == control && found(widget->Owner(), centre)) return;
        }
}
} // namespace

bool Reachable(const SceneObject& control) {
    for (const Canvas* canvas : Run::Current().Canvases)
        for (const HitEntry& hit : canvas->Hits()) {
            Widget* widget = hit.Target.Get();
            if (widget && hit.Interactable && Within(&widget->Owner(), control) &&
                Within(PressTarget(hit.Visible.Center()), control))
                return true;
        }
    return false;
}

bool GroupsLetPressesThrough(const SceneObject& control) {
    for (const SceneObject* object = &control; object; object = object->ParentObject())
        if (const auto* group = object->Get<CanvasGroup>(); group && (!group->Interactable || !group->BlocksPointer))
            return false;
    return true;
}

std::optional<Vec2> FindControl(std::string_view name) {
    std::optional<Vec2> at;
    ForEachUncoveredControl([&](const SceneObject& owner, Vec2 centre) {
        if (owner.Name() != name) return false;
        at = centre;
        return true;
    });
    return at;
}

void UncoveredControls(std::vector<std::pair<std::string, Vec2>>& out) {
    out.clear();
    ForEachUncoveredControl([&](const SceneObject& owner, Vec2 centre) {
        out.emplace_back(owner.Name(), centre);
        return false;
    });
}

namespace {
/// A key cap's short label ("Esc", "Enter") names the same key as the device's name for it ("Escape").
bool LabelNames(std::string_view label, std::string_view key) {
    if (label == key) return true;
    static const std::pair<std::string_view, std::string_view> shortNames[] = {
        {"Enter", "Return"},     {"Enter", "Keypad Enter"}, {"Esc", "Escape"},
        {"Shift", "Left Shift"}, {"Ctrl", "Left Ctrl"},     {"Alt", "Left Alt"}};
    for (const auto& [shortName, name] : shortNames)
        if (label == shortName && key == name) return true;
    std::optional<std::string> canonical = CanonicalKeyName(label);
    return canonical && *canonical == key;
}
} // namespace

bool PressKey(std::string_view key) {
    Run& run = Run::Current();
    for (auto canvas = run.Canvases.rbegin(); canvas != run.Canvases.rend(); ++canvas)
        for (const HitEntry& hit : (*canvas)->Hits()) {
            auto* control = dynamic_cast<Selectable*>(hit.Target.Get());
            if (!control || !hit.Interactable || !control->Interactable || control->Key.empty() ||
                !LabelNames(control->Key, key))
                continue;
            if (PressTarget(hit.Visible.Center()) != &control->Owner()) continue;
            control->Activate();
            return true;
        }
    return false;
}

SceneObject* OpenScreen(std::string_view name) { return Templates::Spawn("screens/" + std::string(name)); }

} // namespace Engine::Ui
