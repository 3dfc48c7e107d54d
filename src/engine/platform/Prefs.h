#pragma once
// The run's key-value store, for code that keeps settings and progress. The runtime opens it in the data
// folder and hands it here; tests hand in one of their own. Main thread only.

namespace Engine {

class KeyValueStore;

namespace Prefs {
/// The store in use; throws when none has been handed in.
KeyValueStore& Store();
bool HasStore();
/// Hands in the store (or null); the caller keeps ownership.
void Use(KeyValueStore* store);
} // namespace Prefs

} // namespace Engine
