#pragma once
// The shop's preview room: a small lit room, loaded beside the world, where the selected entry is shown on
// the hero's mannequin (wearing a garment, holding a weapon, posing a power) or on a stand, and a camera
// glides between authored viewpoints. Its picture fills the shop's preview window; dragging it spins the
// mannequin. What the mannequin wears is rebuilt from the player's loadout each time, so nothing shown here
// changes what the player wears.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/interface/shop/GameItem.h"
#include "game/interface/shop/PlayerStoreProfile.h"

#include <memory>
#include <vector>

namespace Engine {
class Camera;
class RenderTexture;
class SceneObject;
class Transform;
namespace Ui {
class Image;
}
} // namespace Engine

namespace Game {

class PrevewAnimationController;
class PreviewRotator;
class PreviewStuffHelper;

struct CamPositionToTransform {
    PreviewCameraPositions CamPosition = PreviewCameraPositions::Counter;
    Engine::Ref<Engine::Transform> CamTransform;
    static void Describe(Engine::Fields& fields);
};
struct DummyPositionToTransform {
    PreviewDummyPositions DummyPosition = PreviewDummyPositions::None;
    Engine::Ref<Engine::Transform> DummyTransform;
    static void Describe(Engine::Fields& fields);
};
struct ItemPositionToTransform {
    PreviewItemPositions ItemPosition = PreviewItemPositions::None;
    Engine::Ref<Engine::Transform> ItemTransform;
    static void Describe(Engine::Fields& fields);
};

class PreviewManager : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);
    static constexpr const char* SceneName = "ShopRoom";

    Engine::Ref<Engine::SceneObject> ShopObject; ///< the room; shown with the shop
    Engine::Ref<Engine::SceneObject> PreviewDummy;
    Engine::Ref<Engine::Camera> PreviewCamera;
    float CameraLerpMult = 4;
    int FadeOutSpeedMultipler = 6;
    bool UseFadeOut = true;
    std::vector<CamPositionToTransform> CamPositionsToTransforms;
    std::vector<DummyPositionToTransform> DummyPositionsToTransforms;
    std::vector<ItemPositionToTransform> ItemPositionsToTransforms;

    /// What a weapon shows when it has no preview model of its own: its template's model.
    static const Engine::SceneObject* WeaponModel(const GameItemWeapon& item);
    /// The room in the loaded scenes; null before it has loaded.
    static PreviewManager* Instance();
    void Init();
    void ShowItem(GameItem* item, bool showOrigin);
    void OnShopOpening();
    void OnShopClosed();
    void ResetPreviewLoadout();
    void SetNewItem(GameItem& item);
    void SetNewWeapon(GameItem& item);
    void SetNewClothes(GameItem& item);
    void SetNewAccessory(GameItem& item);
    void SetNewAbility(GameItem& item);
    void ShowDefaultPreview(GameItem& item);
    void AnimateDummy(GameItem& item);
    void MoveDummyTo(PreviewDummyPositions place, Engine::Vec3 offset);
    void MoveCameraTo(PreviewCameraPositions place, float addDistance, bool immediatly);
    void ResetRotators();
    Engine::Transform* GetTransform(PreviewCameraPositions place) const;
    Engine::Transform* GetTransform(PreviewDummyPositions place) const;
    Engine::Transform* GetTransform(PreviewItemPositions place) const;

    const Loadout& PreviewLoadout() const { return previewLoadout; }
    Engine::SceneObject* CurrentPreviewObject() const;
    bool CameraMoving() const { return needToMove; }
    bool Inited() const { return inited; }

private:
    void OnStart() override { Init(); }
    void OnDestroy() override;
    void OnLateUpdate() override;
    /// Puts the skin on the mannequin's loadout in place of what covers the same slots.
    void Wear(const GameItemSkin& skin);
    bool Wearing(const GameItemSkin& skin) const;
    void MoveCamera();
    void ControllFadeOut();
    void ControllBackgroundAlpha(float toAlpha, bool immediatly);
    /// The camera draws into a picture the size of the shop's preview window.
    void FitPicture();
    static void CopyTransform(const Engine::Transform& from, Engine::Transform& to);

    Engine::Ref<PrevewAnimationController> animController;
    Engine::Ref<PreviewStuffHelper> previewHelper;
    Engine::Ref<PreviewRotator> rotator;
    Engine::Ref<Engine::SceneObject> currentPreviewObject;
    Engine::Ref<Engine::Transform> cameraTargetTransform;
    bool needToMove = false;
    float currentAddCameraDistance = 0;
    bool faded = false;
    Engine::Ref<Engine::Ui::Image> background, window;
    PreviewAnimType currentPreviewAnim = PreviewAnimType::None;
    Loadout previewLoadout;
    std::shared_ptr<Engine::RenderTexture> picture;
    bool inited = false;
};

} // namespace Game
