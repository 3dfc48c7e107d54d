#pragma once
// What a body wears hangs on its model: the skinned meshes of the clothing slots and the points that accessories
// attach to. Two small helpers keep cosmetic parts tidy: models hidden while the hero sits in a vehicle, and
// hanging bodies held near the part they hang from.

#include "engine/scene/Component.h"
#include "game/interface/shop/GameItem.h"

#include <vector>

namespace Engine {
class RigidBody;
class SkinnedMeshRenderer;
} // namespace Engine

namespace Game::Character {

/// The renderer of each clothing slot of a model.
struct SlotRenderer {
    Engine::Ref<Engine::SkinnedMeshRenderer> HeadRenderer, FaceRenderer, BodyRenderer, ArmsRenderer, ForearmsRenderer,
        HandsRenderer, ThighsRenderer, ShinsRenderer, FootsRenderer, ExternalBodyRenderer, ExternalFootsRenderer;

    static void Describe(Engine::Fields& fields);
    /// The renderer of a clothing slot; null for an attachment point and for a slot without a renderer.
    Engine::SkinnedMeshRenderer* GetRenderer(SkinSlot slot) const;
};

/// On a character model: where its clothes are drawn and its accessories hang, and the outfit it wears unless
/// dressed otherwise.
class StuffHelper : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::Transform> HatPlaceholder, GlassPlaceholder, MaskPlaceholder, LeftBraceletPlaceholder,
        RightBraceletPlaceholder, LeftHucklePlaceholder, RightHucklePlaceholder, LeftPalmPlaceholder,
        RightPalmPlaceholder, LeftToePlaceholder, RightToePlaceholder;
    SlotRenderer SlotRenderers;
    std::vector<Engine::Ref<GameItemClothes>> DefaultClotheses;
    Engine::Ref<Engine::Transform> LeftUpperArm, LeftForeArm, RightUpperArm, RightForeArm, Spine, Chest;

    /// The attachment point of an accessory slot; null for a clothing slot.
    Engine::Transform* GetPlaceholder(SkinSlot slot) const;
};

/// Hides its models while the hero sits in a vehicle, and shows them again when he is out.
class HideMe : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    std::vector<Engine::Ref<Engine::SceneObject>> Models;

private:
    void OnFrame() override;
    bool isHiden = false;
};

/// Keeps a loose hanging body (a strap, a pouch) with the body it belongs to: it takes over the main body's
/// velocity when the two drift apart too fast, and is put back at its rest distance when dragged too far.
class RigidBodySlowDown : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    float MaxSpeed = 3; ///< metres per second of difference allowed to the main body
    Engine::Ref<Engine::RigidBody> MainRigidbody;

private:
    void OnStart() override;
    void OnFrame() override;

    Engine::Ref<Engine::RigidBody> rigidbody;
    Engine::Ref<Engine::Transform> parrantTransform;
    float StartDistanceToParant = 0;
    float distanceToParrant = 0;
};

} // namespace Game::Character
