#pragma once
// The walking ground of a mission arena. The city's walking mesh ends at its shore, so an arena bakes its
// own from the solid boxes under this object (its floor, walls and cover) when it comes into play, and it
// leaves play with the arena.

#include "engine/scene/Component.h"

namespace Game {

class ArenaGround : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    float AgentRadius = 0.6f; ///< metres the mesh keeps from walls: the widest boss
    float CellSize = 0.3f;

private:
    void OnEnable() override;
};

} // namespace Game
