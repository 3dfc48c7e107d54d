#pragma once
// Two short rays forward from a high and a low point of the body tell the animation controller whether a wall
// to climb is in front, and whether the body has reached its upper edge (the low ray still hits, the high one
// no longer does). A few misses in a row are forgiven, so that a window or a seam does not drop the climber.
// A third ray, straight up from the high point, finds a ledge over the climber's head: a house's eaves, a
// balcony or a cornice end the climb there as the upper edge does, or the body would hang under them for good.

#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"

namespace Engine {
class Transform;
}

namespace Game::Character {

class ClimbingSensors : public Engine::Component {
public:
    static constexpr float ForgetAfter = 0.5f; ///< seconds without a check after which the last answer is stale
    static constexpr float LedgeReach = 0.6f;  ///< metres above the high point in which a ledge stops the climb
    static constexpr float LedgeInset = 0.2f;  ///< metres toward the wall from the high point that ray rises at

    static void Describe(Engine::Fields& fields);

    float RaycastLength = 1; ///< metres, both rays
    Engine::Ref<Engine::Transform> TopPoint, BottomPoint;
    Engine::Ref<Engine::Transform> playerTransform; ///< its forward axis is the rays' direction
    Engine::LayerMask HookLayerMask = Engine::LayerMask::All();
    int maxNoWallTick = 10; ///< misses forgiven per climb
    float disableTime = 1;  ///< seconds the rays stay off after a jump off the wall

    struct Answer {
        bool hasWall = false;
        bool shouldClimbToTop = false;
        bool underLedge = false; ///< the way up ends under something that juts out over the wall
    };
    Answer CheckWall();
    /// Blinds both rays for `disableTime`, so that a body jumping off does not cling to the same wall at once.
    void DisableSensorsForJumpOffTheWall();
    void EnableSensors() { disabled = false; }
    bool Disabled() const { return disabled; }

private:
    bool prevHasWall = false;
    int timer = 0;
    bool disabled = false;
    double lastCheckTime = -1000;
};

} // namespace Game::Character
