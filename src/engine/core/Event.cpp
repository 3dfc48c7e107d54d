/*
 * Hands out listener ids from 1, as 0 means none.
 */
#include "engine/core/Event.h"

namespace Engine::Detail {
uint64_t NextListenerId() {
    static uint64_t next = 0;
    return ++next;
}
} // namespace Engine::Detail
