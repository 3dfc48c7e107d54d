#pragma once
// Holds a walking machine's feet where they come down. The walk clips turn each leg's joints in straight
// lines between keys, so a foot on the ground drifts under the moving body; while a foot is down, its leg
// bends to keep the tip on the spot where it landed, and lets go once the clip lifts it.

#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"

#include <vector>

namespace Game::Vehicle {

class PlantedFeet : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    std::vector<Engine::Ref<Engine::Transform>> Shins; ///< each hangs from its thigh
    std::vector<Engine::Vec3> Tips;                    ///< where each shin's foot ends, in the shin's space
    float DownHeight = 0.12f;                          ///< metres over the ground under which a foot is down
    Engine::LayerMask GroundMask = Engine::LayerMask::All();

    Engine::Vec3 Tip(size_t leg) const;

private:
    void OnDisable() override { feet.clear(); }
    void OnLateUpdate() override;
    struct Foot {
        bool Down = false;
        Engine::Vec3 At{0};
    };
    std::vector<Foot> feet;
};

} // namespace Game::Vehicle
