#include "game/player/abilities/Tweener.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/framework/Registered.h"

namespace Game::Character {

static const bool tweenerRegistered = Engine::Register<Tweener>({.PlacedBy = Engine::Placement::Code});

Tweener& Tweener::Instance() {
    if (Tweener* tweener = RegisteredOrFound<Tweener>()) return *tweener;
    Engine::World& world = Engine::World::Current();
    Engine::SceneObject& object = world.CreateObject("Tweener", &world.ActiveScene(), nullptr);
    Tweener& tweener = object.Add<Tweener>();
    Registered<Tweener>() = &tweener;
    return tweener;
}

void Tweener::OnWake() { Registered<Tweener>() = this; }

void Tweener::MoveTo(Engine::Transform& transform, Engine::Vec3 targetPos, float time, OnFinish onFinish) {
    Tween tween;
    tween.Transform = &transform;
    tween.Time = time;
    tween.callback = std::move(onFinish);
    tween.StartPos = transform.Position();
    tween.TargetPos = targetPos;
    tweens.push_back(std::move(tween));
}

void Tweener::Tween::Step(float dt) {
    Timeout += dt;
    if (!Transform) return;
    float t = Time > 0 ? Engine::Math::Clamp01(Timeout / Time) : 1.0f;
    Transform->SetPosition(StartPos + (TargetPos - StartPos) * t);
}

void Tweener::OnFixedStep() {
    // A callback may start a new tween; it joins the list after this walk.
    std::vector<Tween> walking;
    walking.swap(tweens);
    std::vector<Tween> running;
    for (Tween& tween : walking) {
        tween.Step(Engine::Time::Delta());
        if (tween.Timeout >= tween.Time) {
            if (tween.callback) tween.callback();
        } else {
            running.push_back(std::move(tween));
        }
    }
    running.insert(running.end(), std::make_move_iterator(tweens.begin()), std::make_move_iterator(tweens.end()));
    tweens = std::move(running);
}

} // namespace Game::Character
