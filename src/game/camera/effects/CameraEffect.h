#pragma once
// A short shake, kick or nod laid over the camera pose after the mode and the switch blend have placed the
// camera. Each has a length with a fade-in and a fade-out; the effect registry runs the playing ones once per
// late update.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Engine {
class Camera;
}

namespace Game::Character::CameraEffects {

enum class FadeState { FadeIn = 0, Full = 1, FadeOut = 2 };

class CameraEffect : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    bool Loop = false;    ///< restart at the end instead of stopping
    float Length = 1.0f;  ///< seconds
    float FadeIn = 0.5f;  ///< seconds
    float FadeOut = 0.5f; ///< seconds

    bool Playing() const { return playing_; }
    float Timeout() const { return timeout_; }
    FadeState State() const { return fadeState_; }
    float FadeInNormalized() const { return fadeInNormalized_; }
    float FadeOutNormalized() const { return fadeOutNormalized_; }

    virtual void Init();
    void Play();
    void Stop();
    /// One late update while playing: advance the clock and the fades, then the effect's own step.
    void PostUpdate();
    /// Leaves the registry.
    void Delete();

protected:
    virtual void OnPlay() {}
    virtual void OnStop() {}
    virtual void OnUpdate() {}

    /// value weighed by the fade-in or fade-out envelope of the present phase; value itself at full.
    float Envelope(float value) const;
    /// The factor on a spring's displacement x: the envelope of x itself while fading (so x counts twice
    /// there), 1 at full strength.
    float SpringFactor(float x) const { return fadeState_ == FadeState::Full ? 1.0f : Envelope(x); }
    /// Replaces last frame's rotation offset by a new one on top of the pose the mode produced. An offset
    /// that is not finite adds nothing.
    void ApplyRotationOffset(Engine::Vec3 offset, Engine::Vec3& diff, bool local = false);
    /// Moves the camera; nothing for a move that is not finite.
    void MoveCamera(Engine::Vec3 delta);
    Engine::Transform* CameraTransform() const;

    Engine::Ref<Engine::Camera> viewCamera;
    float timeout_ = 0;
    float timeoutNormalized_ = 0;

private:
    void OnStart() override;

    bool playing_ = false;
    float fadeInNormalized_ = 0;
    float fadeOutNormalized_ = 0;
    FadeState fadeState_ = FadeState::FadeIn;
};

/// A damped spring: displacement from rest, pushed by forces.
class Spring {
public:
    float mass = 1, distance = 0, springConstant = 0, damping = 0, acceleration = 0, velocity = 0, springForce = 0;
    void Setup(float inMass, float inDistance, float strength, float inDamping);
    void AddForce(float force) { velocity += force; }
    /// One step of dt seconds; the new displacement. A spring without mass does not move.
    float Calculate(float dt);
};

} // namespace Game::Character::CameraEffects
