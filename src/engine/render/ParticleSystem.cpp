/*
 * Simulates particles on the CPU and adds each as a camera-facing quad to the dynamic geometry.
 * Every late update runs Simulate, which ages, moves and removes the living before it emits from
 * bursts and rate, so a new particle first moves in the next step. WorldSpace decides whether
 * positions are kept in the world or relative to the emitter; ToWorld hides the difference from
 * bounds, sorting and drawing.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/render/DynamicGeometry.h"
#include "engine/render/gl/Shader.h"
#include "engine/scene/DrawnPoses.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace Engine {

static const bool particleSystemRegistered = Engine::Register<ParticleSystem>();

namespace {
constexpr float GravityAcceleration = 9.81f; // m/s²
}

void ParticleBurst::Describe(Fields& fields) {
    fields.Add("Time", &ParticleBurst::Time).Add("Count", &ParticleBurst::Count);
}

void ParticleSystem::Describe(Fields& fields) {
    Renderer::Describe(fields);
    fields.Add("PlayOnAwake", &ParticleSystem::PlayOnAwake)
        .Add("Looping", &ParticleSystem::Looping)
        .Add("Duration", &ParticleSystem::Duration)
        .Add("StartLifetime", &ParticleSystem::StartLifetime)
        .Add("StartSpeed", &ParticleSystem::StartSpeed)
        .Add("StartSize", &ParticleSystem::StartSize)
        .Add("StartColor", &ParticleSystem::StartColor)
        .Add("ColorOverLife", &ParticleSystem::ColorOverLife)
        .Add("SizeOverLife", &ParticleSystem::SizeOverLife)
        .Add("Gravity", &ParticleSystem::Gravity)
        .Add("Drag", &ParticleSystem::Drag)
        .Add("Rate", &ParticleSystem::Rate)
        .Add("Bursts", &ParticleSystem::Bursts)
        .Add("ConeAngle", &ParticleSystem::ConeAngle)
        .Add("Radius", &ParticleSystem::Radius)
        .Add("WorldSpace", &ParticleSystem::WorldSpace)
        .Add("MaxParticles", &ParticleSystem::MaxParticles);
}

void ParticleSystem::OnWake() {
    // Seeded from the object's handle, so systems with different indices scatter differently;
    // index 0 gives the seed 1.
    random_.Seed(GetHandle().Index * 2654435761u + 1);
    if (PlayOnAwake) Play();
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    // A pooled effect shown again plays from the start again: a second blast has its own fireball.
    if (PlayOnAwake) {
        // Stop has to come first: Play rewinds the clock only when the system is not playing.
        Stop();
        Play();
    }
}

void ParticleSystem::OnLateUpdate() { Simulate(Time::Delta()); }

void ParticleSystem::Play() {
    // A call while already playing changes nothing, so the cycle under way is not cut short.
    if (!playing_) cycleTime_ = 0;
    playing_ = true;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    // Drops the fraction of a particle still owed, so that it does not bring the next run's first
    // one early.
    rateCarry_ = 0;
    if (clear) particles_.clear();
}

Vec3 ParticleSystem::ToWorld(Vec3 p) const { return WorldSpace ? p : GetTransform().TransformPoint(p); }

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    const Transform& t = GetTransform();
    // Particles left in the world start where their emitter is drawn, which lags a body's step between steps.
    PoseShift drawn = WorldSpace && !Time::InFixedStep() ? DrawnPoses::ShiftOf(t) : PoseShift{};
    float cone = Math::Clamp(ConeAngle, 0.0f, 180.0f) * Math::Deg2Rad;
    for (int i = 0; i < count && int(particles_.size()) < MaxParticles; ++i) {
        // A direction inside the cone: uniform over the cap's area.
        float cosTheta = Math::Lerp(1.0f, std::cos(cone), random_.Value());
        // The max keeps a rounding error from putting a negative number under the root.
        float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
        float phi = random_.Range(0.0f, 2 * Math::Pi);
        Vec3 local{sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
        Vec3 offset = random_.InsideUnitSphere() * Radius;
        Particle p;
        float speed = random_.Range(StartSpeed.x, StartSpeed.y);
        // A world-space particle takes the emitter's pose at birth and then goes its own way; a
        // local one keeps following the emitter.
        p.Position = WorldSpace ? drawn.Point(t.TransformPoint(offset)) : offset;
        p.Velocity = (WorldSpace ? drawn.Direction(t.TransformDirection(local)) : local) * speed;
        // The lower limit keeps Age / Lifetime defined.
        p.Lifetime = std::max(random_.Range(StartLifetime.x, StartLifetime.y), 0.01f);
        p.Size = random_.Range(StartSize.x, StartSize.y);
        p.Rotation = random_.Range(0.0f, 360.0f);
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    Vec3 gravity = Math::Down * (Gravity * GravityAcceleration);
    // Local velocities need gravity in the emitter's frame, or it would tilt with a turned
    // emitter.
    if (!WorldSpace) gravity = GetTransform().InverseTransformDirection(gravity);
    // Stops at zero so that a long step cannot reverse the motion: with Drag 5, a step of 0.1
    // keeps half the speed, while 0.3 would give -0.5.
    float keep = std::max(0.0f, 1 - Drag * dt);
    for (Particle& p : particles_) {
        p.Age += dt;
        p.Velocity = (p.Velocity + gravity * dt) * keep;
        p.Position += p.Velocity * dt;
    }
    // Goes before emission, so the dead make room under MaxParticles.
    std::erase_if(particles_, [](const Particle& p) { return p.Age >= p.Lifetime; });
    // Comes after the movement, so the particles of a stopped system still live out their time.
    if (!playing_) return;

    float before = cycleTime_;
    cycleTime_ += dt;
    for (const ParticleBurst& burst : Bursts)
        if (burst.Time >= before && burst.Time < cycleTime_) Emit(burst.Count);
    // Carries the fraction over: Rate 50 at steps of 0.016 adds 0.8, which emits none, then
    // reaches 1.6, which emits one and leaves 0.6.
    rateCarry_ += Rate * dt;
    int due = int(rateCarry_);
    rateCarry_ -= float(due);
    Emit(due);
    if (cycleTime_ >= Duration) {
        if (Looping)
            cycleTime_ -= std::max(Duration, 0.001f);
        else
            playing_ = false;
    }
}

Color ParticleSystem::ColorAt(float age) const {
    Color keyed;
    if (ColorOverLife.size() == 1) keyed = ColorOverLife[0];
    if (ColorOverLife.size() > 1) {
        // Keys are spread evenly over the life: with three, age 0.75 gives at = 1.5, halfway
        // between the second and the third. Limiting i to the last but one lets age 1 land on the
        // last key without reading past it.
        float at = Math::Clamp01(age) * float(ColorOverLife.size() - 1);
        size_t i = std::min(size_t(at), ColorOverLife.size() - 2);
        keyed = Lerp(ColorOverLife[i], ColorOverLife[i + 1], at - float(i));
    }
    return {StartColor.r * keyed.r, StartColor.g * keyed.g, StartColor.b * keyed.b, StartColor.a * keyed.a};
}

float ParticleSystem::SizeAt(float age) const { return SizeOverLife.Empty() ? 1.0f : SizeOverLife.Evaluate(age); }

Bounds ParticleSystem::WorldBounds() const {
    Bounds bounds;
    float largest = 0;
    // A quad reaches 0.71 of its drawn size from its centre, at any turn; the drawn size follows the curve.
    for (const Particle& p : particles_) {
        bounds.Encapsulate(ToWorld(p.Position));
        largest = std::max(largest, p.Size * SizeAt(p.Age / p.Lifetime));
    }
    // With no particles the box stays empty instead of growing into one around nothing.
    if (!bounds.Empty()) bounds.Expand(largest);
    return bounds;
}

void ParticleSystem::AddQuads(const DrawContext& context) const {
    if (particles_.empty()) return;
    // Sorts pointers, not the particles, so the simulation's own order is untouched; they stay
    // valid because nothing here changes particles_.
    std::vector<const Particle*> order;
    order.reserve(particles_.size());
    for (const Particle& p : particles_) order.push_back(&p);
    if (Materials[0]->Blend == BlendMode::Fade) { // far to near within the system
        Vec3 eye = context.CameraPosition;
        std::sort(order.begin(), order.end(), [&](const Particle* a, const Particle* b) {
            // Squared distances sort the same way as distances and spare the roots.
            return Math::LengthSquared(ToWorld(a->Position) - eye) > Math::LengthSquared(ToWorld(b->Position) - eye);
        });
    }
    DynamicGeometry& geometry = *context.Dynamic;
    for (const Particle* p : order) {
        float age = p->Age / p->Lifetime;
        float half = 0.5f * p->Size * SizeAt(age);
        float angle = p->Rotation * Math::Deg2Rad;
        // Turns the quad about the line of sight: at 90 degrees right becomes the camera's up, and
        // up becomes its left. Both are half the drawn size long, so the corners lie one of each
        // from the centre.
        Vec3 right = (context.CameraRight * std::cos(angle) + context.CameraUp * std::sin(angle)) * half;
        Vec3 up = (context.CameraUp * std::cos(angle) - context.CameraRight * std::sin(angle)) * half;
        Vec3 c = ToWorld(p->Position);
        const Vec3 corners[4] = {c - right - up, c - right + up, c + right + up, c + right - up};
        geometry.AddQuad(corners, {0, 0, 1, 1}, ColorAt(age));
    }
}

} // namespace Engine
