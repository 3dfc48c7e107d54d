#include "engine/render/Atmosphere.h"

namespace Engine {

Atmosphere& Atmosphere::Current() {
    static Atmosphere atmosphere;
    return atmosphere;
}

} // namespace Engine
