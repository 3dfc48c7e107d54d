#pragma once
// The ways of measuring how far the camera boom may reach behind its target point without passing through
// solid geometry: one ray, a swept sphere, or a cone of rays. Transparent occluders met on the way are
// handed to the fader instead of shortening the boom.

#include "engine/core/Math.h"
#include "engine/physics/Physics.h"

#include <array>
#include <string_view>
#include <vector>

namespace Engine {
class Collider;
}

namespace Game::Character::Config {
class Config;
}

namespace Game::Character::CollisionSystem {

enum class CollisionClass { Collision = 0, Trigger = 1, Ignore = 2, IgnoreTransparent = 3 };

/// Orders hits nearest first.
struct RayHitComparer {
    bool operator()(const Engine::RaycastHit& a, const Engine::RaycastHit& b) const { return a.Distance < b.Distance; }
};

/// The ray-cast layers the camera sees: every layer but "IgnoreRaycast".
Engine::LayerMask CameraCastLayers();

class ViewCollision {
public:
    explicit ViewCollision(Config::Config& config) : config_(&config) {}
    virtual ~ViewCollision() = default;
    /// The boom length allowed behind cameraTarget along −cameraDir, at most `distance`.
    virtual float Process(Engine::Vec3 cameraTarget, Engine::Vec3 cameraDir, float distance) = 0;

    static CollisionClass GetCollisionClass(const Engine::Collider& collider, std::string_view ignoreTag,
                                            std::string_view transparentTag);
    static void UpdateTransparency(const Engine::Collider& collider);

protected:
    /// Sorts the hits, fades transparent ones, and returns `distance` shortened by the nearest solid hit:
    /// to its distance less `tolerance`, plus `extra`; clamped to ["MinDistance", distance].
    float Walk(std::vector<Engine::RaycastHit>& hits, float distance, float tolerance, float extra) const;
    Config::Config* config_;
};

class SimpleCollision : public ViewCollision {
public:
    using ViewCollision::ViewCollision;
    float Process(Engine::Vec3 cameraTarget, Engine::Vec3 cameraDir, float distance) override;

private:
    std::vector<Engine::RaycastHit> hits_;
};

class SphericalCollision : public ViewCollision {
public:
    using ViewCollision::ViewCollision;
    float Process(Engine::Vec3 cameraTarget, Engine::Vec3 cameraDir, float distance) override;

private:
    std::vector<Engine::RaycastHit> hits_;
};

class VolumetricCollision : public ViewCollision {
public:
    static constexpr int maxRays = 10;
    static constexpr float offset = -0.5f;
    struct Ray {
        Engine::Vec3 Origin{0}, Direction{0};
    };

    explicit VolumetricCollision(Config::Config& config) : ViewCollision(config) { hits_.reserve(40); }
    float Process(Engine::Vec3 cameraTarget, Engine::Vec3 cameraDir, float distance) override;
    const std::array<Ray, maxRays>& Rays() const { return rays_; }

private:
    std::vector<Engine::RaycastHit> hits_;
    std::array<Ray, maxRays> rays_{};
    std::array<Engine::RaycastHit, 10> currentHits_{};
};

/// How far the look point must be pulled toward the head when something solid lies between them.
class TargetCollision {
public:
    static constexpr std::string_view Ignorecollisiontag = "IgnoreCollisionTag";
    static constexpr std::string_view Transparentcollisiontag = "TransparentCollisionTag";
    static constexpr std::string_view Targetsphereradius = "TargetSphereRadius";

    explicit TargetCollision(Config::Config& config) : config_(&config) {}
    /// 1 with a free line from the head to the look point, less as the nearest solid hit comes closer.
    float CalculateTarget(Engine::Vec3 targetHead, Engine::Vec3 cameraTarget);

private:
    Config::Config* config_;
    std::vector<Engine::RaycastHit> hits_;
    std::array<Engine::RaycastHit, 10> currentHits_{};
};

} // namespace Game::Character::CollisionSystem
