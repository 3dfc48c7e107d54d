/*
 * Probes for a climbable wall with raycasts aimed along the forward axis of playerTransform, or of
 * the component's own transform when none is set. Each check builds on the one before:
 * prevHasWall, timer and lastCheckTime carry over so that a short loss of the wall can be bridged.
 * After a jump off the wall the answers are empty until a delayed call turns the sensors on again.
 */
#include "game/player/abilities/ClimbingSensors.h"

#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace Game::Character {

static const bool climbingSensorsRegistered = Engine::Register<ClimbingSensors>();

void ClimbingSensors::Describe(Engine::Fields& fields) {
    using C = ClimbingSensors;
    fields.Add("RaycastLength", &C::RaycastLength)
        .Add("TopPoint", &C::TopPoint)
        .Add("BottomPoint", &C::BottomPoint)
        .Add("playerTransform", &C::playerTransform)
        .Add("HookLayerMask", &C::HookLayerMask)
        .Add("maxNoWallTick", &C::maxNoWallTick)
        .Add("disableTime", &C::disableTime);
    fields.Operation("EnableSensors", &C::EnableSensors);
}

ClimbingSensors::Answer ClimbingSensors::CheckWall() {
    const double now = Engine::Time::Now();
    // Only a miss that follows a recent wall may be forgiven, so an answer older than ForgetAfter
    // must not count as the previous one.
    if (now - lastCheckTime > ForgetAfter) prevHasWall = false;
    if (disabled) {
        prevHasWall = false;
        return {};
    }
    Engine::Vec3 forward = playerTransform ? playerTransform->Forward() : GetTransform().Forward();
    auto ray = [&](const Engine::Ref<Engine::Transform>& from) {
        return from && Engine::Physics::Raycast(from->Position(), forward, RaycastLength, HookLayerMask,
                                                Engine::TriggerInteraction::Ignore);
    };
    const bool top = ray(TopPoint);
    const bool bottom = ray(BottomPoint);
    const bool ledge = bottom && TopPoint &&
                       Engine::Physics::Raycast(TopPoint->Position() + forward * LedgeInset, Engine::Math::Up,
                                                LedgeReach, HookLayerMask, Engine::TriggerInteraction::Ignore);
    Answer answer{top && bottom, bottom && (!top || ledge), ledge};
    // The forgiven misses are counted over the whole climb, not reset when the wall is seen again.
    if (!answer.hasWall && prevHasWall) {
        // With maxNoWallTick at 10 and timer at 0, ten misses still answer hasWall; the eleventh
        // answers false and restores the count. Only hasWall is bridged, so shouldClimbToTop shows
        // at once.
        if (timer < maxNoWallTick) {
            ++timer;
            answer.hasWall = true;
        } else {
            timer = 0;
        }
    }
    prevHasWall = answer.hasWall;
    lastCheckTime = now;
    return answer;
}

void ClimbingSensors::DisableSensorsForJumpOffTheWall() {
    disabled = true;
    Invoke([this] { EnableSensors(); }, disableTime);
}

} // namespace Game::Character
