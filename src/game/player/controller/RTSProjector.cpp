/*
 * Keeps one projector reachable through Instance, and on each Project call moves it and recolours
 * the renderers beneath it.
 */
#include "game/player/controller/RTSProjector.h"

#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/framework/Registered.h"

namespace Game::Character::CharacterController {

static const bool rtsProjectorRegistered = Engine::Register<RTSProjector>();

RTSProjector* RTSProjector::Instance() { return RegisteredOrFound<RTSProjector>(); }

void RTSProjector::OnWake() {
    // The first projector to wake keeps the place; a later one leaves it alone.
    if (!Registered<RTSProjector>()) Registered<RTSProjector>() = this;
}

void RTSProjector::OnDestroy() {
    // A projector that never held the place must not clear another's entry.
    if (Registered<RTSProjector>().Get() == this) Registered<RTSProjector>().Reset();
}

void RTSProjector::Project(Engine::Vec3 position, Engine::Color colour) {
    GetTransform().SetPosition(position);
    for (Engine::Renderer* ring : Owner().GetAllInChildren<Engine::Renderer>(true)) ring->SetColor(colour);
}

} // namespace Game::Character::CharacterController
