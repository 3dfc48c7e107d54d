#pragma once
// Small triggers of the world: one inside each building that puts a player who has ended up in there back
// on the ground outside, and one that only keeps a trigger-stay handler so that stays are reported.

#include "engine/scene/Component.h"

namespace Game {

class DontGoTrowBuilding : public Engine::Component {
public:
    static constexpr int Tries = 131;
    static constexpr int WalkableLayer = 8; ///< ground a player may be put back on
    static constexpr float CastHeight = 10; ///< metres above each try that its ray starts

private:
    void OnTriggerEnter(Engine::Collider& other) override;
};

class ActivateOnTriggerStayHack : public Engine::Component {
    void OnTriggerStay(Engine::Collider&) override {}
};

} // namespace Game
