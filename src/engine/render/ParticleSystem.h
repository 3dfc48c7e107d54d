#pragma once
// Emits and moves camera-facing particles: sparks, smoke, blood, dust, splashes, muzzle flashes.
// Emission comes from a steady rate, from timed bursts and from Emit() calls; each particle starts
// with a random lifetime, speed and size, then follows gravity and drag while its size and colour
// follow curves over its life. Simulated after the late update, so it follows moved emitters.

#include "engine/core/Curve.h"
#include "engine/core/Random.h"
#include "engine/render/QuadRenderer.h"

#include <span>
#include <vector>

namespace Engine {

struct ParticleBurst {
    static void Describe(Fields& fields);
    float Time = 0; ///< seconds into each cycle
    int Count = 10;
};

struct Particle {
    Vec3 Position;
    Vec3 Velocity;
    float Age = 0;      ///< seconds
    float Lifetime = 1; ///< seconds
    float Size = 1;     ///< metres, before SizeOverLife
    float Rotation = 0; ///< degrees about the view axis
};

class ParticleSystem : public QuadRenderer {
public:
    static void Describe(Fields& fields);

    bool PlayOnAwake = true; ///< and again each time the system is switched on
    bool Looping = true;
    float Duration = 5;         ///< seconds of one emission cycle
    Vec2 StartLifetime{1, 2};   ///< seconds, min and max
    Vec2 StartSpeed{2, 4};      ///< metres a second
    Vec2 StartSize{0.2f, 0.4f}; ///< metres
    Color StartColor;
    std::vector<Color> ColorOverLife; ///< evenly spaced over life, times StartColor; empty keeps it
    Curve SizeOverLife;               ///< factor over normalised age; empty keeps 1
    float Gravity = 0;                ///< times 9.81 m/s² downwards
    float Drag = 0;                   ///< fraction of speed lost per second
    float Rate = 10;                  ///< particles a second while playing
    std::vector<ParticleBurst> Bursts;
    float ConeAngle = 25;   ///< degrees around the forward axis; 180 sprays everywhere
    float Radius = 0;       ///< metres: particles start inside this sphere
    bool WorldSpace = true; ///< particles stay behind when the emitter moves
    int MaxParticles = 500;

    void Play();
    /// Stops emitting; with `clear` also removes the living particles.
    void Stop(bool clear = false);
    /// Emits now, whether playing or not.
    void Emit(int count);
    void Clear() { particles_.clear(); }
    bool IsPlaying() const { return playing_; }
    /// Playing, or particles still alive.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    size_t ParticleCount() const { return particles_.size(); }
    std::span<const Particle> Particles() const { return particles_; }
    /// Advances the simulation; the engine calls it each frame with the frame's time.
    void Simulate(float seconds);

    Color ColorAt(float normalisedAge) const;
    float SizeAt(float normalisedAge) const;

    Bounds WorldBounds() const override;
    void AddQuads(const DrawContext& context) const override;

private:
    void OnWake() override;
    void OnEnable() override;
    void OnLateUpdate() override;
    Vec3 ToWorld(Vec3 p) const;

    std::vector<Particle> particles_;
    bool playing_ = false;
    float cycleTime_ = 0;
    float rateCarry_ = 0;
    Random random_{7};
};

} // namespace Engine
