/*
 * Keeps an effect's clock and turns its phase into camera changes. Play resets the clock;
 * PostUpdate advances it, picks the fade phase, handles the end or the loop, and calls OnUpdate
 * last. There a derived effect can weigh its strength with Envelope and change the view through
 * ApplyRotationOffset or MoveCamera, which do nothing while no camera is held.
 */
#include "game/camera/effects/CameraEffect.h"

#include "engine/render/Camera.h"
#include "engine/scene/Time.h"
#include "game/camera/CameraManager.h"
#include "game/camera/effects/EffectManager.h"
#include "game/camera/utils/Interpolation.h"

namespace Game::Character::CameraEffects {

namespace EM = Engine::Math;
using Utils::Interpolation;

void CameraEffect::Describe(Engine::Fields& fields) {
    fields.Add("Loop", &CameraEffect::Loop)
        .Add("Length", &CameraEffect::Length)
        .Add("FadeIn", &CameraEffect::FadeIn)
        .Add("FadeOut", &CameraEffect::FadeOut);
}

void CameraEffect::Init() {
    playing_ = false;
    if (CameraManager* manager = CameraManager::Instance()) viewCamera = manager->ViewCamera;
}

void CameraEffect::OnStart() {
    // A camera already held means Init has run, as it does in EffectManager::Create. A second Init
    // would clear playing_ and silence an effect played before its start.
    if (viewCamera) return;
    if (EffectManager* registry = EffectManager::Instance()) registry->Register(this);
    Init();
}

void CameraEffect::Play() {
    playing_ = true;
    timeout_ = 0;
    // The clamped fades overwrite the fields: with Length 0.3, a FadeIn of 0.5 becomes 0.3 and
    // stays there if Length grows later.
    FadeIn = EM::Clamp(FadeIn, 0.0f, Length);
    FadeOut = EM::Clamp(FadeOut, 0.0f, Length);
    OnPlay();
}

void CameraEffect::Stop() {
    playing_ = false;
    OnStop();
}

void CameraEffect::Delete() {
    if (EffectManager* registry = EffectManager::Instance()) registry->Delete(this);
}

void CameraEffect::PostUpdate() {
    timeout_ += Engine::Time::Delta();
    timeoutNormalized_ = Length > 0 ? EM::Clamp01(timeout_ / Length) : 1.0f;
    fadeState_ = FadeState::Full;
    if (FadeIn > 0) {
        if (FadeIn > timeout_) {
            fadeInNormalized_ = timeout_ / FadeIn;
            fadeState_ = FadeState::FadeIn;
        } else {
            fadeInNormalized_ = 1;
        }
    }
    // Tested after the fade-in, so the fade-out wins where they overlap: Length 1, FadeIn 0.8 and
    // FadeOut 0.5 give FadeOut at 0.6 seconds.
    if (FadeOut > 0) {
        if (timeout_ > Length - FadeOut) {
            fadeOutNormalized_ = (timeout_ - (Length - FadeOut)) / FadeOut;
            fadeState_ = FadeState::FadeOut;
        } else {
            fadeOutNormalized_ = 0;
        }
    }
    if (timeout_ > Length) {
        if (Loop) {
            Play();
        } else {
            playing_ = false;
            OnStop();
        }
    }
    OnUpdate();
}

float CameraEffect::Envelope(float value) const {
    switch (fadeState_) {
    case FadeState::FadeIn:
        return Interpolation::LerpS3(0.0f, value, 1 - fadeInNormalized_);
    case FadeState::FadeOut:
        return Interpolation::LerpS2(value, 0.0f, fadeOutNormalized_);
    case FadeState::Full:
        break;
    }
    return value;
}

Engine::Transform* CameraEffect::CameraTransform() const { return viewCamera ? &viewCamera->GetTransform() : nullptr; }

void CameraEffect::ApplyRotationOffset(Engine::Vec3 offset, Engine::Vec3& diff, bool local) {
    Engine::Transform* camera = CameraTransform();
    if (!camera || !EM::IsFinite(offset)) return;
    // diff is the offset already in the angles, so it comes off before the new one goes on: 12
    // degrees with diff 2 and offset 3 become 13.
    Engine::Vec3 euler = (local ? camera->LocalEuler() : camera->Euler()) - diff + offset;
    if (local)
        camera->SetLocalEuler(euler);
    else
        camera->SetEuler(euler);
    diff = offset;
}

void CameraEffect::MoveCamera(Engine::Vec3 delta) {
    Engine::Transform* camera = CameraTransform();
    if (camera && EM::IsFinite(delta)) camera->SetPosition(camera->Position() + delta);
}

void Spring::Setup(float inMass, float inDistance, float strength, float inDamping) {
    mass = inMass, distance = inDistance, springConstant = strength, damping = inDamping;
    velocity = 0;
}

float Spring::Calculate(float dt) {
    springForce = -springConstant * distance - velocity * damping;
    acceleration = mass > 0 ? springForce / mass : 0;
    if (mass <= 0) velocity = 0;
    // Velocity moves before distance, which keeps an undamped spring from gaining swing at small
    // steps. Mass 1, distance 1, springConstant 100, no damping and dt 0.01 give velocity −1, then
    // distance 0.99.
    velocity += acceleration * dt;
    distance += velocity * dt;
    return distance;
}

} // namespace Game::Character::CameraEffects
