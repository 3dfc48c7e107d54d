/*
 * Moves and turns transforms over time. MoveTo and RotateTo record the start pose and append a
 * tween; the fixed step advances each one from that stored start, drops those that are done and
 * runs their callbacks. Tweens are not matched by transform, so two on the same one both run, and
 * where they write the same property the later in the list wins.
 */
#include "game/player/abilities/Tweener.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/camera/utils/CameraInstance.h"
#include "game/framework/Registered.h"

namespace Game::Character {

static const bool tweenerRegistered = Engine::Register<Tweener>({.PlacedBy = Engine::Placement::Code});

Tweener& Tweener::Instance() {
    if (Tweener* tweener = RegisteredOrFound<Tweener>()) return *tweener;
    Tweener& tweener = Utils::CameraInstance::CreateInstance<Tweener>("Tweener");
    Registered<Tweener>() = &tweener;
    return tweener;
}

void Tweener::OnWake() { Registered<Tweener>() = this; }

Tweener::Tween& Tweener::Add(Engine::Transform& transform, float time, OnFinish onFinish) {
    // The reference holds only until the list grows, so callers fill the tween in before adding
    // another.
    Tween& tween = tweens.emplace_back();
    tween.Transform = &transform;
    tween.Time = time;
    tween.callback = std::move(onFinish);
    return tween;
}

void Tweener::MoveTo(Engine::Transform& transform, Engine::Vec3 targetPos, float time, OnFinish onFinish) {
    Tween& tween = Add(transform, time, std::move(onFinish));
    tween.StartPos = transform.Position();
    tween.TargetPos = targetPos;
}

void Tweener::RotateTo(Engine::Transform& transform, Engine::Quat rot, float time, OnFinish onFinish) {
    Tween& tween = Add(transform, time, std::move(onFinish));
    tween.What = Tween::Kind::Rotation;
    tween.StartRot = transform.Rotation();
    tween.TargetRot = rot;
}

void Tweener::Tween::Step(float dt) {
    Timeout += dt;
    // Time is counted before this, so a tween without a transform still finishes and calls back.
    if (!Transform) return;
    // Done forces exactly 1, so a tween accepted within the slack still lands on its target.
    float t = Done() || Time <= 0 ? 1.0f : Engine::Math::Clamp01(Timeout / Time);
    if (What == Kind::Position)
        Transform->SetPosition(StartPos + (TargetPos - StartPos) * t);
    else
        Transform->SetRotation(Engine::Math::Slerp(StartRot, TargetRot, t));
}

void Tweener::OnFixedStep() {
    // A callback may start a new tween; it joins the list after this walk.
    std::vector<Tween> walking;
    // Callbacks append to the emptied list, so the walk's iterators stay valid, and a new tween
    // takes its first step in the next fixed step.
    walking.swap(tweens);
    std::vector<Tween> running;
    for (Tween& tween : walking) {
        tween.Step(Engine::Time::Delta());
        if (tween.Done()) {
            if (tween.callback) tween.callback();
        } else {
            running.push_back(std::move(tween));
        }
    }
    running.insert(running.end(), std::make_move_iterator(tweens.begin()), std::make_move_iterator(tweens.end()));
    tweens = std::move(running);
}

} // namespace Game::Character
