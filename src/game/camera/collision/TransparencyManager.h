#pragma once
// Fades objects that are marked see-through for the camera to half opacity while they stand between the
// camera and its target, and back once they are clear. Opacity is the alpha of the shared material of the
// object's mesh renderer, so every object with that material fades with it.

#include "engine/scene/Component.h"

#include <memory>
#include <vector>

namespace Engine {
class Material;
}

namespace Game::Character::CollisionSystem {

struct TransObject {
    float originalAlpha = 1; ///< the opacity before the fade
    bool fadeIn = true;      ///< still being reported
    float fadeoutTimer = 0;  ///< seconds since the last report
};

class TransparencyManager : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    float TransparencyMax = 0.5f;                  ///< opacity of a faded object
    float TransparencyFadeOut = 0.2f;              ///< smoothing time of the way back, seconds
    float TransparencyFadeIn = 0.1f;               ///< smoothing time of the fade, seconds
    static constexpr float fadeoutTimerMax = 0.1f; ///< seconds after the last report before the way back
    static constexpr float ArrivedAlpha = 1e-3f;   ///< this near its opacity, an object is back

    /// The registered fader; made under the camera root when there is none.
    static TransparencyManager& Instance();
    /// `obj` is in the camera's way this frame.
    void UpdateObject(Engine::SceneObject& obj);
    /// The alpha of the shared material of obj's mesh renderer; 1 without one.
    static float GetAlpha(const Engine::SceneObject& obj);
    static void SetAlpha(Engine::SceneObject& obj, float alpha);

    size_t Count() const { return objects_.size(); }
    const TransObject* Find(const Engine::SceneObject& obj) const;

private:
    void OnWake() override;
    void OnFrame() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;
    void RestoreAll();

    float fadeVelocity_ = 0; ///< shared by every object and both directions
    struct Entry {
        Engine::Ref<Engine::SceneObject> Object;
        std::shared_ptr<Engine::Material> Material; ///< kept so that it can be restored after the object is gone
        TransObject Record;
    };
    std::vector<Entry> objects_;
};

} // namespace Game::Character::CollisionSystem
