#pragma once
// The interface toolkit's entry points for the rest of the game: the screen it draws on, the renderer it
// draws with, the pointer fed from the input layer, and the look-ups that play-tests use.

#include "engine/core/Math.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class CanvasRenderer;
class SceneObject;

namespace Ui {

enum class PointerPhase { Down, Move, Up, Cancel };

/// One finger (or the mouse, as finger 0) in screen pixels, origin bottom left. Fingers 0..9.
void Pointer(int finger, PointerPhase phase, Vec2 position);
/// The mouse wheel turned `notches` (up positive) with the pointer at `position`: the nearest list there scrolls.
void Scroll(Vec2 position, Vec2 notches);

void SetScreenSize(IVec2 pixels);
IVec2 ScreenSize();
/// The screen's diagonal in inches (6 by default, a phone), from which touch targets get their size.
void SetScreenDiagonal(float inches);
float PixelsPerMillimetre();
/// What canvases draw with; none draws nothing (they still lay out and can be hit).
void SetRenderer(CanvasRenderer* renderer);
/// Controls show their keys while a keyboard is in use.
void SetKeyboardInUse(bool inUse);
bool KeyboardInUse();

/// The object a press at `position` would go to, or null.
SceneObject* PressTarget(Vec2 position);
/// Every object with a widget that can be hit at `position`, topmost first, covered ones too (a hint laid
/// over the controls hands presses on to what lies beneath). Clears `out` first.
void ObjectsAt(Vec2 position, std::vector<SceneObject*>& out);
/// Screen pixels per reference pixel for the canvas that holds `object` (1 when none does): turns finger
/// movement into positions and sizes of widgets.
float PixelsPerUnit(const SceneObject& object);
/// The screen position of a visible control of that name that nothing covers, for play-tests.
std::optional<Vec2> FindControl(std::string_view name);
/// A press on the control would reach it: some drawing of it, or of a part inside it (a stick's knob), is
/// shown and interactable, and a press at that drawing's centre goes to the control or a part inside it, not
/// to a panel that covers it. A key that stands for a tap on the control works only then.
bool Reachable(const SceneObject& control);
/// No canvas group over the control (its own included) holds presses off it: none is made not interactable or
/// lets the pointer through, as a panel fading out under another does.
bool GroupsLetPressesThrough(const SceneObject& control);
/// Every visible control that nothing covers, by name, with the centre of its drawing. Clears `out` first.
void UncoveredControls(std::vector<std::pair<std::string, Vec2>>& out);
/// Works the visible, uncovered control whose key cap names `key` ("Esc", or the device's "Escape"), as its
/// key does; false when none has it. The run hands it every key that no named input reads.
bool PressKey(std::string_view key);
/// Shows a screen: a template under templates/screens/ whose root holds its canvas.
SceneObject* OpenScreen(std::string_view name);

} // namespace Ui
} // namespace Engine
