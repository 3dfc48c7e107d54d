#include "game/vehicles/PlantedFeet.h"

#include "engine/animation/Animator.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Transform.h"

namespace Game::Vehicle {

namespace {

const bool plantedFeetRegistered = Engine::Register<PlantedFeet>();

constexpr float GroundProbe = 1.5f; ///< metres above a tip that the look for the ground starts

/// Turns the thigh above `shin`, then the shin, so that the point `tip` (in the shin's space) comes to `target`,
/// the knee bending the way it bends now.
void Reach(Engine::Transform& shin, Engine::Vec3 tip, Engine::Vec3 target) {
    namespace M = Engine::Math;
    Engine::Transform& thigh = *shin.Parent();
    Engine::Vec3 hip = thigh.Position(), knee = shin.Position(), end = shin.TransformPoint(tip);
    float upper = M::Distance(hip, knee), lower = M::Distance(knee, end);
    Engine::Vec3 toTarget = target - hip;
    if (M::LengthSquared(toTarget) < M::Epsilon || upper < M::Epsilon || lower < M::Epsilon) return;
    Engine::Vec3 axis = M::Normalize(toTarget);
    float reach = M::Clamp(M::Length(toTarget), std::abs(upper - lower) + 1e-4f, upper + lower - 1e-4f);
    Engine::Vec3 bend = M::Normalize(M::ProjectOnPlane(knee - hip, axis));
    if (M::LengthSquared(bend) < M::Epsilon) return;
    float cosine = M::Clamp((upper * upper + reach * reach - lower * lower) / (2 * upper * reach), -1.0f, 1.0f);
    Engine::Vec3 joint = hip + upper * (cosine * axis + std::sqrt(1 - cosine * cosine) * bend);
    thigh.SetRotation(M::FromToRotation(knee - hip, joint - hip) * thigh.Rotation());
    Engine::Vec3 kneeNow = shin.Position();
    shin.SetRotation(M::FromToRotation(shin.TransformPoint(tip) - kneeNow, hip + reach * axis - kneeNow) *
                     shin.Rotation());
}

} // namespace

void PlantedFeet::Describe(Engine::Fields& fields) {
    fields.Add("Shins", &PlantedFeet::Shins)
        .Add("Tips", &PlantedFeet::Tips)
        .Add("DownHeight", &PlantedFeet::DownHeight)
        .Add("GroundMask", &PlantedFeet::GroundMask);
}

Engine::Vec3 PlantedFeet::Tip(size_t leg) const {
    const Engine::Transform* shin = leg < Shins.size() && leg < Tips.size() ? Shins[leg].Get() : nullptr;
    return shin ? shin->TransformPoint(Tips[leg]) : Engine::Vec3(0);
}

void PlantedFeet::OnLateUpdate() {
    // The animator poses the legs afresh each frame; a frozen one (the machine sat down) leaves them be.
    auto* animator = Get<Engine::Animator>();
    if (!animator || !animator->Enabled()) {
        feet.clear();
        return;
    }
    feet.resize(std::min(Shins.size(), Tips.size()));
    for (size_t leg = 0; leg < feet.size(); ++leg) {
        Engine::Transform* shin = Shins[leg].Get();
        Foot& foot = feet[leg];
        if (!shin || !shin->Parent()) continue;
        const Engine::Vec3 tip = Tips[leg];
        Engine::Vec3 end = shin->TransformPoint(tip);
        Engine::RaycastHit hit;
        bool down = Engine::Physics::Raycast(end + Engine::Math::Up * GroundProbe, Engine::Math::Down, hit,
                                             GroundProbe + DownHeight, GroundMask, Engine::TriggerInteraction::Ignore);
        if (!down)
            foot.Down = false;
        else if (!foot.Down)
            foot = {true, end};
        else
            Reach(*shin, tip, foot.At);
    }
}

} // namespace Game::Vehicle
