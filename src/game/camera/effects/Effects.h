#pragma once
// The camera effects: shakes driven by smooth noise, drops and pushes driven by a damped spring, the kick of
// a fire-kick shot, and the two head gestures.

#include "game/camera/effects/CameraEffect.h"

namespace Game::Character::CameraEffects {

/// Kinds that can be created by value.
enum class Type : int32_t { Explosion = 0, Stomp = 1, Earthquake = 2, Yes = 3, No = 4, FireKick = 5, SprintShake = 6 };

/// Noise on all three angles.
class NoiseShake : public CameraEffect {
public:
    static void Describe(Engine::Fields& fields);
    float Size = 1; ///< degrees at full strength
    float Speed = 10;

protected:
    void OnPlay() override { diff_ = Engine::Vec3(0); }
    void OnUpdate() override;

private:
    Engine::Vec3 diff_{0};
    float size_ = 0;
};

/// While the player sprints.
class SprintShake : public NoiseShake {};
/// For quakes.
class Earthquake : public NoiseShake {};

/// Fields of the effects that ride a damped spring.
class SpringEffect : public CameraEffect {
public:
    static void Describe(Engine::Fields& fields);
    float Mass = 1;
    float Distance = 0;
    float Strength = 1;
    float Damping = 0;

protected:
    void StartSpring() { spring_.Setup(Mass, Distance, Strength, Damping); }
    Spring spring_;
};

/// A blast: the view shakes and is pushed toward the blast point.
class ExplosionCFX : public SpringEffect {
public:
    static void Describe(Engine::Fields& fields);
    Engine::Vec3 position{0}; ///< the blast point
    float Size = 1;
    float Speed = 10;

protected:
    void OnPlay() override;
    void OnUpdate() override;

private:
    Engine::Vec3 v0_{0};
    Engine::Vec3 diff_{0};
    float size_ = 0;
};

/// A heavy footfall nearby: the view bounces up.
class Stomp : public SpringEffect {
protected:
    void OnPlay() override { StartSpring(); }
    void OnUpdate() override;
};

/// Landing from a fall: the view dips, deeper for a harder landing, at most 2 units.
class Fall : public SpringEffect {
public:
    static void Describe(Engine::Fields& fields);
    float Force = 1; ///< pushed in on each of the first frames
    int ForceFrames = 1;
    float ImpactVelocity = 0; ///< metres per second at the landing
    float DistanceMax = 2;

protected:
    void OnPlay() override;
    void OnUpdate() override;

private:
    int frameCounter_ = 0;
};

/// A fire-kick shot tilts the view up, then lets it settle.
class FireKick : public CameraEffect {
public:
    static void Describe(Engine::Fields& fields);
    float KickTime = 0.1f; ///< seconds to the top of the kick
    float KickAngle = 5;   ///< degrees

protected:
    void OnPlay() override;
    void OnUpdate() override;

private:
    Engine::Vec3 diff_{0};
};

/// A swing of the head, eased in and out around where the camera stood.
class Gesture : public CameraEffect {
public:
    static void Describe(Engine::Fields& fields);
    float Angle = 1;  ///< degrees
    float Speed = 10; ///< radians per second of the swing

protected:
    void OnPlay() override;
    void OnUpdate() override;
    /// The offset on the pitch (a nod) or, for the head shake, the yaw of the local rotation.
    virtual bool Shake() const { return false; }

private:
    Engine::Vec3 diff_{0};
    float size_ = 0;
    Engine::Vec3 origPos_{0}, currPos_{0};
};

/// A nod.
class Yes : public Gesture {};
/// A head shake.
class No : public Gesture {
protected:
    bool Shake() const override { return true; }
};

} // namespace Game::Character::CameraEffects
