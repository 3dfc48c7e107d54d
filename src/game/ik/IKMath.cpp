#include "game/ik/IKMath.h"

namespace Game::IK {

Engine::Quat Look(Engine::Vec3 forward, Engine::Vec3 up) {
    if (IsZero(forward)) return Engine::Math::Identity;
    Engine::Vec3 f = Engine::Math::Normalize(forward);
    if (IsZero(Engine::Math::Cross(Engine::Math::Normalize(up), f)))
        return Engine::Math::FromToRotation(Engine::Math::Forward, f);
    return Engine::Math::LookRotation(f, up);
}

} // namespace Game::IK
