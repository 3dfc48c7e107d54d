/*
 * Hands callers one shared Atmosphere, reached through a static local RunStatic.
 */
#include "engine/render/Atmosphere.h"

#include "engine/core/RunState.h"

namespace Engine {

Atmosphere& Atmosphere::Current() {
    static RunStatic<Atmosphere> atmosphere;
    return *atmosphere;
}

} // namespace Engine
