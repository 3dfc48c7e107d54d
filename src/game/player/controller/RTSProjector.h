#pragma once
// The ring on the ground that shows a click-to-move body's errand: white where it walks to, red on the enemy
// it was sent after. Project moves the ring there and tints what it draws.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Game::Character::CharacterController {

class RTSProjector : public Engine::Component {
public:
    static void Describe(Engine::Fields&) {}

    /// The registered projector, else the scene's one; null when there is none.
    static RTSProjector* Instance();

    void Project(Engine::Vec3 position, Engine::Color colour);

private:
    void OnWake() override;
    void OnDestroy() override;
};

} // namespace Game::Character::CharacterController
