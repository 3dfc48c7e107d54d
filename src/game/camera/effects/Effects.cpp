/*
 * Gives each effect its motion, built on the clock and fades of CameraEffect. OnPlay sets the
 * starting state and OnUpdate works out this frame's offset. Rotations go through
 * ApplyRotationOffset, with diff_ remembering what was added last; spring displacements go through
 * MoveCamera. Values an effect reads in OnPlay, such as the blast point or the spring settings,
 * must be set before Play.
 */
#include "game/camera/effects/Effects.h"

#include "engine/scene/Time.h"
#include "game/camera/effects/Noise.h"
#include "game/camera/utils/Interpolation.h"

namespace Game::Character::CameraEffects {

namespace EM = Engine::Math;
using Utils::Interpolation;

static const bool effectsRegistered =
    Engine::Register<SprintShake>() && Engine::Register<Earthquake>({.PlacedBy = Engine::Placement::Code}) &&
    Engine::Register<ExplosionCFX>({.PlacedBy = Engine::Placement::Code}) &&
    Engine::Register<Stomp>({.PlacedBy = Engine::Placement::Code}) && Engine::Register<Fall>() &&
    Engine::Register<FireKick>() && Engine::Register<Yes>({.PlacedBy = Engine::Placement::Code}) &&
    Engine::Register<No>({.PlacedBy = Engine::Placement::Code});

void NoiseShake::Describe(Engine::Fields& fields) {
    CameraEffect::Describe(fields);
    fields.Add("Size", &NoiseShake::Size).Add("Speed", &NoiseShake::Speed);
}

void NoiseShake::OnUpdate() {
    size_ = Envelope(Size);
    // The noise depends only on the game clock and Speed, so two shakes with the same Speed follow
    // the same pattern and differ only in size.
    ApplyRotationOffset(SmoothRandom::GetVector3(Speed) * size_, diff_);
}

void SpringEffect::Describe(Engine::Fields& fields) {
    CameraEffect::Describe(fields);
    fields.Add("Mass", &SpringEffect::Mass)
        .Add("Distance", &SpringEffect::Distance)
        .Add("Strength", &SpringEffect::Strength)
        .Add("Damping", &SpringEffect::Damping);
}

void ExplosionCFX::Describe(Engine::Fields& fields) {
    SpringEffect::Describe(fields);
    fields.Add("Size", &ExplosionCFX::Size).Add("Speed", &ExplosionCFX::Speed);
}

void ExplosionCFX::OnPlay() {
    StartSpring();
    Engine::Transform* camera = CameraTransform();
    // The push direction is fixed here for the whole run, even if the camera moves later. Without
    // a camera it is zero and so is the push.
    v0_ = camera ? EM::Normalize(position - camera->Position()) : Engine::Vec3(0);
    diff_ = Engine::Vec3(0);
}

void ExplosionCFX::OnUpdate() {
    float x = spring_.Calculate(Engine::Time::Delta());
    size_ = Envelope(Size);
    ApplyRotationOffset(SmoothRandom::GetVector3(Speed) * size_, diff_);
    MoveCamera(v0_ * x * SpringFactor(x));
}

void Stomp::OnUpdate() {
    // Nothing pushes this spring, so the bounce comes entirely from the starting Distance; at 0
    // the spring stays at rest.
    float x = spring_.Calculate(Engine::Time::Delta());
    MoveCamera(EM::Up * (x * SpringFactor(x)));
}

void Fall::Describe(Engine::Fields& fields) {
    SpringEffect::Describe(fields);
    fields.Add("Force", &Fall::Force)
        .Add("ForceFrames", &Fall::ForceFrames)
        .Add("ImpactVelocity", &Fall::ImpactVelocity);
}

void Fall::OnPlay() {
    frameCounter_ = ForceFrames;
    StartSpring();
}

void Fall::OnUpdate() {
    if (frameCounter_ > 0) {
        // The push goes straight into the velocity and is not scaled by frame time: Force 1 over 3
        // ForceFrames adds 3 in total at any frame rate, only sooner at a higher one.
        spring_.AddForce(Force);
        --frameCounter_;
    }
    float x = spring_.Calculate(Engine::Time::Delta());
    // Worked out anew on each update, so a value written to DistanceMax does not last. A landing
    // at 5 gives a cap of 1, and 10 or more gives 2. The cap limits the dip only; a rebound with
    // negative x passes in full.
    DistanceMax = 2 * EM::Clamp01(ImpactVelocity / 10);
    MoveCamera(EM::Down * (std::min(x, DistanceMax) * SpringFactor(x)));
}

void FireKick::Describe(Engine::Fields& fields) {
    CameraEffect::Describe(fields);
    fields.Add("KickTime", &FireKick::KickTime).Add("KickAngle", &FireKick::KickAngle);
}

void FireKick::OnPlay() {
    // A shot that comes before the last kick has settled takes that kick's tilt back first; forgetting it
    // would leave the view a little higher with every round of a fast gun.
    ApplyRotationOffset(Engine::Vec3(0), diff_);
    // Needed when no camera was there to take the tilt back, since ApplyRotationOffset then leaves
    // diff_ as it was.
    diff_ = Engine::Vec3(0);
    KickTime = EM::Clamp(KickTime, 0.0f, Length);
}

void FireKick::OnUpdate() {
    float a;
    if (timeout_ < KickTime) {
        // A KickTime of 0 does not get here, because the clock is not below 0, so the division has
        // a positive divisor.
        a = Interpolation::LerpS2(0.0f, KickAngle, timeout_ / KickTime);
    } else {
        // A kick that lasts the whole length has no way back: it ends at the top.
        float back = Length - KickTime;
        a = back > 0 ? Interpolation::LerpS(KickAngle, 0.0f, EM::Clamp01((timeout_ - KickTime) / back)) : 0.0f;
    }
    ApplyRotationOffset({-a, 0, 0}, diff_);
}

void Gesture::Describe(Engine::Fields& fields) {
    CameraEffect::Describe(fields);
    fields.Add("Angle", &Gesture::Angle).Add("Speed", &Gesture::Speed);
}

void Gesture::OnPlay() {
    diff_ = Engine::Vec3(0);
    Engine::Transform* camera = CameraTransform();
    origPos_ = camera ? camera->Position() : Engine::Vec3(0);
}

void Gesture::OnUpdate() {
    Engine::Transform* camera = CameraTransform();
    if (!camera) return;
    size_ = Envelope(Angle);
    // The camera is held where it stood at Play until the fade-out, which eases it toward the
    // position it has been given this frame. With FadeOut 0 there is no such easing.
    currPos_ = State() == FadeState::FadeOut ? Interpolation::LerpS2(origPos_, camera->Position(), FadeOutNormalized())
                                             : origPos_;
    // At Speed 10 one full swing takes 2π / 10, about 0.63 seconds.
    float swing = std::sin(timeout_ * Speed) * size_;
    ApplyRotationOffset(Shake() ? Engine::Vec3{0, swing, 0} : Engine::Vec3{swing, 0, 0}, diff_, Shake());
    // Sets the position outright, so outside the fade-out it discards moves made this frame by
    // effects that ran earlier.
    camera->SetPosition(currPos_);
}

} // namespace Game::Character::CameraEffects
