/*
 * Hands out table slots to objects and takes them back through a linked list of free slots.
 * Register reuses the slot freed last or adds one; Unregister raises the generation, which makes
 * old handles resolve to null.
 */
#include "engine/core/Object.h"

#include <cstdlib>
#include <vector>

namespace Engine {

struct ObjectTableStorage {
    static std::vector<ObjectTable::Slot>& Slots() {
        static std::vector<ObjectTable::Slot> slots;
        return slots;
    }
    static inline uint32_t firstFree = UINT32_MAX;
    static void Publish() {
        // Growth can move the vector's memory, so the pointer that Resolve reads must be refreshed
        // after each added slot.
        ObjectTable::slots_ = Slots().data();
        ObjectTable::size_ = static_cast<uint32_t>(Slots().size());
    }
};

Handle ObjectTable::Register(Object* object) {
    auto& slots = ObjectTableStorage::Slots();
    uint32_t index;
    if (ObjectTableStorage::firstFree != UINT32_MAX) {
        index = ObjectTableStorage::firstFree;
        ObjectTableStorage::firstFree = slots[index].NextFree;
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
        ObjectTableStorage::Publish();
    }
    slots[index].Target = object;
    return {index, slots[index].Generation};
}

void ObjectTable::Unregister(Handle handle) {
    auto& slots = ObjectTableStorage::Slots();
    if (handle.Index >= slots.size() || slots[handle.Index].Generation != handle.Generation) return;
    Slot& slot = slots[handle.Index];
    slot.Target = nullptr;
    // If slot 3 had generation 1, its next object gets {3,2} and {3,1} stays empty. Zero is
    // skipped on wrap because it marks an empty handle.
    if (++slot.Generation == 0) slot.Generation = 1;
    slot.NextFree = ObjectTableStorage::firstFree;
    ObjectTableStorage::firstFree = handle.Index;
}

EmptyRefError::EmptyRefError(const char* typeName)
    : std::logic_error(std::string("used an empty reference to ") + typeName) {}

} // namespace Engine
