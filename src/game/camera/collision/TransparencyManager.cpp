/*
 * Fades scene objects by easing the alpha of their shared material, and eases it back once they
 * are no longer reported. A report through UpdateObject adds an entry that remembers the opacity
 * to return to, or restarts the timer of the entry already there. OnFrame then ages the entries
 * and moves each alpha toward its goal. The alpha is written into the shared material itself, so
 * both ways the component can end put the recorded opacity back.
 */
#include "game/camera/collision/TransparencyManager.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

#include "engine/scene/Time.h"
#include "game/camera/utils/CameraInstance.h"
#include "game/camera/utils/CameraMath.h"
#include "game/framework/Registered.h"
#include <cmath>
#include <limits>

namespace Game::Character::CollisionSystem {

static const bool transparencyManagerRegistered =
    Engine::Register<TransparencyManager>({.PlacedBy = Engine::Placement::Code});

namespace {

Engine::Material* MaterialOf(const Engine::SceneObject& obj) {
    auto* renderer = obj.Get<Engine::MeshRenderer>();
    return renderer ? renderer->SharedMaterial() : nullptr;
}

} // namespace

void TransparencyManager::Describe(Engine::Fields& fields) {
    fields.Add("TransparencyMax", &TransparencyManager::TransparencyMax)
        .Add("TransparencyFadeOut", &TransparencyManager::TransparencyFadeOut)
        .Add("TransparencyFadeIn", &TransparencyManager::TransparencyFadeIn);
}

// The slot is taken by reference, so a replacement made here is what the next caller finds. An
// instance that is already being destroyed counts as none.
TransparencyManager& TransparencyManager::Instance() {
    Engine::Ref<TransparencyManager>& instance = Registered<TransparencyManager>();
    if (!instance || instance->IsDestroying())
        instance = &Utils::CameraInstance::CreateInstance<TransparencyManager>("TransparencyManager");
    return *instance;
}

void TransparencyManager::OnWake() {
    Registered<TransparencyManager>() = this;
    objects_.clear();
}

float TransparencyManager::GetAlpha(const Engine::SceneObject& obj) {
    Engine::Material* material = MaterialOf(obj);
    return material ? material->Alpha() : 1.0f;
}

void TransparencyManager::SetAlpha(Engine::SceneObject& obj, float alpha) {
    if (Engine::Material* material = MaterialOf(obj)) material->SetAlpha(alpha);
}

// The pointer leads into the vector, so it holds only until an entry is added or removed.
const TransObject* TransparencyManager::Find(const Engine::SceneObject& obj) const {
    for (const Entry& entry : objects_)
        if (entry.Object.Get() == &obj) return &entry.Record;
    return nullptr;
}

void TransparencyManager::UpdateObject(Engine::SceneObject& obj) {
    for (Entry& entry : objects_)
        if (entry.Object.Get() == &obj) {
            // A repeated report leaves the recorded opacity alone; an object already on its way
            // back turns round from the alpha it has now.
            entry.Record.fadeIn = true;
            entry.Record.fadeoutTimer = 0;
            return;
        }
    Engine::Material* material = MaterialOf(obj);
    // A material that an earlier entry is fading already reads faded: take that entry's original opacity,
    // or the material would never become opaque again.
    float original = GetAlpha(obj);
    if (material)
        for (const Entry& entry : objects_)
            if (entry.Material.get() == material) {
                original = entry.Record.originalAlpha;
                break;
            }
    objects_.push_back({Engine::Ref<Engine::SceneObject>(&obj),
                        material ? material->shared_from_this() : nullptr,
                        {original, true, 0}});
}

void TransparencyManager::OnFrame() {
    float dt = Engine::Time::Delta();
    for (size_t i = 0; i < objects_.size(); ++i) {
        auto& [object, material, record] = objects_[i];
        if (!object) { // gone with its scene: its material goes back to how it was
            if (material) material->SetAlpha(record.originalAlpha);
            // The three names bound above refer into the vector and must not be used after the
            // erase. The step back lets the entry that moved into this place have its turn; at
            // index 0 the unsigned value wraps and the loop's increment brings it to 0 again.
            objects_.erase(objects_.begin() + long(i));
            --i;
            continue;
        }
        record.fadeoutTimer += dt;
        // With frames of 0.03 s and no report the timer reads 0.03, 0.06, 0.09, 0.12, so the way
        // back starts on the fourth frame; a gap of one or two frames causes no flicker.
        if (record.fadeoutTimer > fadeoutTimerMax) record.fadeIn = false;
        float current = GetAlpha(*object);
        float alpha;
        if (record.fadeIn) {
            alpha = Utils::Math::SmoothDamp(current, TransparencyMax, fadeVelocity_, TransparencyFadeIn,
                                            Engine::Math::Infinity, dt);
        } else {
            alpha = Utils::Math::SmoothDamp(current, record.originalAlpha, fadeVelocity_, TransparencyFadeOut,
                                            Engine::Math::Infinity, dt);
            // The smoothing creeps toward its goal and can stall a hair short of it in floats; a material left
            // at 0.9999 would be drawn as transparent for good, so close enough counts as back.
            if (std::abs(alpha - record.originalAlpha) < ArrivedAlpha) {
                SetAlpha(*object, record.originalAlpha);
                objects_.erase(objects_.begin() + long(i));
                return; // one object leaves per frame; the rest wait for the next
            }
        }
        SetAlpha(*object, alpha);
    }
}

// Works from the stored materials, so entries whose object is gone are restored too. Entries that
// share a material hold the same original opacity, so their order does not matter.
void TransparencyManager::RestoreAll() {
    for (Entry& entry : objects_)
        if (entry.Material) entry.Material->SetAlpha(entry.Record.originalAlpha);
    objects_.clear();
}

void TransparencyManager::OnDestroy() { RestoreAll(); }

void TransparencyManager::OnApplicationQuit() { RestoreAll(); }

} // namespace Game::Character::CollisionSystem
