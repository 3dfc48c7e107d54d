#pragma once
// Memory that objects gave back stays with the allocator, which keeps most of it for later requests instead
// of returning it to the system. After a scene or a whole run has gone, most of what it held will not be asked
// for again soon, and a phone counts every page the game keeps against it; so the game hands such pages back.

namespace Engine::FreedMemory {

/// Returns the allocator's free pages to the system. Takes a few milliseconds: call it when a large part of the
/// game has just gone (a scene unloaded, a run ended), not every frame.
void ReturnToSystem();

} // namespace Engine::FreedMemory
