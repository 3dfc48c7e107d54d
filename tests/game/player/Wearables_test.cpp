#include "support/TestSupport.h"

#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/player/Wearables.h"

using namespace Engine;
using Game::SkinSlot;
using Game::Character::RigidBodySlowDown;
using Game::Character::StuffHelper;

namespace {

using WearablesTest = Testing::WorldTest;

// Clothing is drawn by the slot's renderer and accessories hang on the slot's point; neither answers for the
// other's slots, and the outer forearms have no renderer at all.
TEST_F(WearablesTest, EachSlotAnswersOnlyThroughItsOwnKindOfPart) {
    SceneObject& model = SceneObject::Create("Model");
    auto& helper = model.Add<StuffHelper>();
    auto& head = SceneObject::Create("Head", &model.GetTransform()).Add<SkinnedMeshRenderer>();
    auto& feet = SceneObject::Create("Feet", &model.GetTransform()).Add<SkinnedMeshRenderer>();
    Transform& hat = SceneObject::Create("Hat", &model.GetTransform()).GetTransform();
    Transform& toe = SceneObject::Create("Toe", &model.GetTransform()).GetTransform();
    helper.SlotRenderers.HeadRenderer = &head;
    helper.SlotRenderers.ExternalFootsRenderer = &feet;
    helper.HatPlaceholder = &hat;
    helper.RightToePlaceholder = &toe;

    struct Case {
        SkinSlot slot;
        const Object* renderer;
        const Transform* point;
    };
    for (const Case& c : {Case{SkinSlot::Head, &head, nullptr}, Case{SkinSlot::ExternalFoots, &feet, nullptr},
                          Case{SkinSlot::ExternalForearms, nullptr, nullptr}, Case{SkinSlot::Hat, nullptr, &hat},
                          Case{SkinSlot::RightToe, nullptr, &toe}, Case{SkinSlot::LeftToe, nullptr, nullptr}}) {
        SCOPED_TRACE(int(c.slot));
        EXPECT_EQ(helper.SlotRenderers.GetRenderer(c.slot), c.renderer);
        EXPECT_EQ(helper.GetPlaceholder(c.slot), c.point);
    }
}

// A hanging body may swing out to half again its rest distance; beyond that it is put back at the rest distance,
// on the line from its parent through where it was.
TEST_F(WearablesTest, AHangingBodyDraggedTooFarComesBackToItsRestDistance) {
    SceneObject& parent = SceneObject::Create("Belt");
    SceneObject& pouch = SceneObject::Create("Pouch", &parent.GetTransform());
    pouch.GetTransform().SetLocalPosition({0, -1, 0});
    pouch.Add<SphereCollider>().SetRadius(0.1f);
    auto& body = pouch.Add<RigidBody>();
    body.SetUseGravity(false);
    pouch.Add<RigidBodySlowDown>();
    Frames(1);

    for (float pulled : {1.4f, 3.0f}) {
        SCOPED_TRACE(pulled);
        pouch.GetTransform().SetPosition({pulled * 0.6f, -pulled * 0.8f, 0});
        body.SetPosition(pouch.GetTransform().Position());
        body.SetVelocity(Vec3(0));
        Frames(1);
        const Vec3 at = pouch.GetTransform().Position();
        EXPECT_NEAR(Math::Length(at), pulled > 1.5f ? 1.0f : pulled, 0.02f);
        EXPECT_NEAR(at.x / Math::Length(at), 0.6f, 0.01f) << "along the line it was dragged";
    }
}

} // namespace
