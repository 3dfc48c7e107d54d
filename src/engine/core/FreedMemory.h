#pragma once
// Memory that objects gave back stays with the allocator, which keeps most of it for later requests instead
// of returning it to the system. After a scene or a whole run has gone, most of what it held will not be asked
// for again soon, and a phone counts every page the game keeps against it; so the game hands such pages back.

namespace Engine::FreedMemory {

/// From now on, blocks of a megabyte or more (pixels, meshes, sounds, parsed files) get pages of their own and go
/// back to the system as soon as they are freed. Left to itself the allocator takes such blocks from its heap
/// once some have been freed, and the small blocks made between them keep the holes they leave from shrinking.
void GiveLargeBlocksPagesOfTheirOwn();

/// Returns the allocator's free pages to the system. Takes a few milliseconds: call it when a large part of the
/// game has just gone (a scene unloaded, a run ended), not every frame.
void ReturnToSystem();

} // namespace Engine::FreedMemory
