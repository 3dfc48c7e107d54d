/*
 * Throws a wreck's wheels off sideways and later puts them back, so that the same pooled object
 * can be used again. Init records where each wheel sits, then detaches and pushes it;
 * DeInitWithDelay starts a routine that restores the recorded poses and hands the wreck to the
 * pool. The recorded list links the two, so the delayed return puts back only wheels that an
 * earlier Init has seen.
 */
#include "game/vehicles/DestroyedCar.h"

#include "engine/physics/RigidBody.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"
#include "game/framework/pools/PoolManager.h"

namespace Game::Vehicle {

namespace {
const bool destroyedCarRegistered = Engine::Register<DestroyedCar>();
}

void DestroyedCar::Describe(Engine::Fields& fields) {
    fields.Add("LeftWheels", &DestroyedCar::LeftWheels)
        .Add("RightWheels", &DestroyedCar::RightWheels)
        .Add("WheelPushStrength", &DestroyedCar::WheelPushStrength);
}

void DestroyedCar::Init() {
    // Recorded on the first Init only, while the wheels still hang on the wreck: once detached,
    // their local pose would no longer be their seat.
    if (startedTranforms.empty())
        for (const auto* side : {&LeftWheels, &RightWheels})
            for (const auto& wheel : *side)
                if (wheel)
                    startedTranforms.push_back({&wheel->Owner(), wheel->GetTransform().LocalPosition(),
                                                wheel->GetTransform().LocalRotation()});
    Engine::Vec3 right = GetTransform().Right();
    for (const auto& [side, sign] : {std::pair{&LeftWheels, -1.0f}, std::pair{&RightWheels, 1.0f}})
        for (const auto& wheel : *side) {
            if (!wheel) continue;
            wheel->GetTransform().SetParent(nullptr);
            wheel->SetKinematic(false);
            wheel->AddForce(right * (sign * WheelPushStrength), Engine::ForceMode::VelocityChange);
        }
}

void DestroyedCar::DeInitWithDelay(float delay) { StartRoutine(PutBack(this, delay)); }

Engine::Routine DestroyedCar::PutBack(Engine::Ref<DestroyedCar> wreck, float delay) {
    co_await Engine::Wait(delay);
    // The wreck may have been destroyed during the wait.
    if (!wreck) co_return;
    for (const StartedTranform& started : wreck->startedTranforms) {
        if (!started.Object) continue;
        Engine::Transform& t = started.Object->GetTransform();
        t.SetParent(&wreck->GetTransform(), false);
        t.SetLocalPose(started.LocalPosition, started.LocalRotation);
        if (auto* body = started.Object->Get<Engine::RigidBody>()) {
            // Speed left from the flight is cleared before the wheel is made kinematic again; the
            // next Init makes it dynamic.
            body->SetVelocity(Engine::Vec3(0));
            body->SetKinematic(true);
        }
    }
    if (PoolManager::Exists()) PoolManager::Instance().ReturnToPool(&wreck->Owner());
}

} // namespace Game::Vehicle
