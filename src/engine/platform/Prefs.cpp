/*
 * Keeps one unowned pointer, null until Use sets it; its owner must call Use(nullptr) or replace
 * it before destroying the store.
 */
#include "engine/platform/Prefs.h"

#include <stdexcept>

namespace Engine::Prefs {

namespace {
KeyValueStore*& Current() {
    static KeyValueStore* store = nullptr;
    return store;
}
} // namespace

KeyValueStore& Store() {
    if (!Current()) throw std::logic_error("no key-value store is open");
    return *Current();
}
bool HasStore() { return Current() != nullptr; }
void Use(KeyValueStore* store) { Current() = store; }

} // namespace Engine::Prefs
