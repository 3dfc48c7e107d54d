#pragma once
// The player's rope as it is seen: a line from the hand that spirals out toward its target, pulls straight,
// stays attached while the body is pulled or the target yanked, and snaps back. A throw that finds nothing
// spirals out along the aim and vanishes.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/player/abilities/RopePointsMaker.h"

#include <vector>

namespace Engine {
class LineRenderer;
class Transform;
} // namespace Engine

namespace Game::Character::RopeNamespace {

enum class State { disabled = 0, increasing = 1, straightening = 2, decreasing = 3, dragDecreasing = 4, fail = 5 };

class Rope : public Engine::Component {
public:
    static constexpr float MinTargetDistance = 1; ///< metres; a nearer fixed target is not thrown at

    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::Transform> HookPlaceholder;        ///< where the rope leaves the hand
    float increasingTime = 0.5f, straighteningTime = 0.5f; ///< seconds; each throw sets its own
    float dragDecreasingTime = 0.1f;                       ///< seconds to snap back

    bool RopeEnabled() const;
    void ShootTarget(Engine::Vec3 target, float incTime, float strTime, bool useDelay);
    void ShootMovingTarget(Engine::Transform& target, Engine::Vec3 offset, float incTime, float strTime, bool useDelay);
    void ShootFail(Engine::Vec3 direction, float maxDistance, float incTime, float strTime, bool useDelay);
    void Disable();
    void Decrease();
    Engine::Vec3 target() const;
    /// The share of the rope drawn from the hand on, 0 to 1.
    void SetRopeExpandProgress(float n) { progress = n; }
    State CurrentState() const { return state; }
    bool FailShoot() const { return failShoot; }

private:
    void OnStart() override;
    void OnLateUpdate() override;
    void Begin(float incTime, float strTime);
    void FollowHook();
    void ShowPoints(const std::vector<Engine::Vec3>& points);
    /// The attached rope: straight from the hand to `end`, in the rope's own frame.
    void ShowLine(Engine::Vec3 end);

    State state = State::disabled;
    double startTime = 0;
    bool failShoot = false;
    Engine::Vec3 staticTarget{0};
    Engine::Ref<Engine::Transform> movingTarget;
    Engine::Vec3 offset{0};
    Engine::Ref<Engine::LineRenderer> lr;
    RopePointsMaker maker{Engine::Math::Pi / 5, 0.1f, 20, 0.1f};
    float t = 0;
    float progress = 1;
    std::vector<Engine::Vec3> straight{Engine::Vec3(0), Engine::Vec3(0)};
};

} // namespace Game::Character::RopeNamespace
