#pragma once
// What the game may ask of the device beyond its window: how much memory and what screen it has, what it
// is called, and a few requests (open a link, quit). Main thread only.

#include "engine/core/Math.h"

#include <string>
#include <string_view>

namespace Engine {

class EventQueue;

namespace Device {

int MemoryMegabytes();
/// Pixels of the main display, and its density; zero and a desktop guess where the device does not say.
IVec2 ScreenSize();
float ScreenDpi();
/// The maker's name of the machine ("ThinkPad X1 Carbon", a phone's model), or "Unknown device".
std::string Model();
/// The system and its version, e.g. "Linux 6.1.0".
std::string SystemName();

/// Hands a web or mail link to the system's browser or mail program, never through a shell. Links of any other
/// kind, and text that is not a plain link, are refused. Returns whether the system took it.
bool OpenLink(std::string_view url);
/// Asks the game to quit the way the device's own quit does: a Quit event in the queue.
void RequestQuit(EventQueue& queue);
/// A build with assertions on, for developers: their panels show there and nowhere else.
bool IsDevelopmentBuild();
/// Keeps the screen from dimming or sleeping while the game runs.
void KeepScreenAwake();

} // namespace Device
} // namespace Engine
