/*
 * Shows a shop item in a preview room, on a mannequin or on a stand, and draws the room into the
 * shop's window image through its own camera. Init must come first: it finds the helpers and
 * subscribes to the shop's opening and closing, and until it has run ShowItem and OnLateUpdate do
 * nothing. ShowItem places the mannequin, sets the camera's target, rebuilds previewLoadout from
 * what the player wears, lays the item over it and has StuffManager dress the mannequin from the
 * result. The camera's travel and the fade that covers it are spread over later frames by
 * OnLateUpdate, with needToMove and faded as their shared state.
 */
#include "game/interface/shop/preview/PreviewManager.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/gl/Texture.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "game/combat/weapons/MeleeWeapon.h"
#include "game/combat/weapons/RangedWeapon.h"
#include "game/combat/weapons/Weapon.h"
#include "game/framework/Registered.h"
#include "game/framework/tools/Extensions.h"
#include "game/interface/shop/ShopManager.h"
#include "game/interface/shop/StuffManager.h"
#include "game/interface/shop/preview/PreviewParts.h"
#include "game/player/Player.h"
#include "game/player/PlayerManager.h"

#include <algorithm>
#include <cmath>

namespace Game {

static const bool previewManagerRegistered = Engine::Register<PreviewManager>();

namespace {

constexpr float Close = 0.01f; ///< metres from its viewpoint at which the camera has arrived

// Looks a place up in one of the three record lists; the member pointers say which fields hold the
// place and its transform. The first match wins when a place is listed twice. A match whose
// transform is unset gives null without a log entry, so callers must test the result in any case.
template <class Record, class Place>
Engine::Transform* Find(const std::vector<Record>& records, Place place, Place Record::*key,
                        Engine::Ref<Engine::Transform> Record::*value) {
    for (const Record& record : records)
        if (record.*key == place) return (record.*value).Get();
    Engine::Log::Error("Для выбранной позиции не задан соответствующий трансформ!");
    return nullptr;
}

/// The pose that holds a weapon of this kind.
PreviewAnimType PoseFor(const GameItemWeapon& item) {
    const Weapon* weapon = item.Weapon.Get();
    if (!weapon) return PreviewAnimType::Idle;
    // Each case returns, so a melee weapon never reaches the switch on ranged kinds below.
    if (auto* melee = dynamic_cast<const MeleeWeapon*>(weapon)) switch (melee->MeleeType) {
        case MeleeWeaponType::Knife:
            return PreviewAnimType::Knife;
        case MeleeWeaponType::DoubleHand:
            return PreviewAnimType::BaseBoll;
        case MeleeWeaponType::BattleAxe:
            return PreviewAnimType::AXE;
        default:
            return PreviewAnimType::Melee;
        }
    // A gun is held as the hero carries it in the street, and he carries it by its kind, not by its slot: the
    // machine gun of the heavy slot is carried like a rifle.
    auto* ranged = dynamic_cast<const RangedWeapon*>(weapon);
    // A weapon that is neither melee nor ranged counts as None here and falls to the idle pose.
    switch (ranged ? ranged->RangedWeaponType : RangedWeaponType::None) {
    case RangedWeaponType::Pistol:
    case RangedWeaponType::Revolver:
        return PreviewAnimType::Pistol;
    case RangedWeaponType::Shotgun:
        return PreviewAnimType::Shotgun;
    case RangedWeaponType::SemiRiffle:
    case RangedWeaponType::AssaultRifle:
    case RangedWeaponType::Lasergun:
        return PreviewAnimType::Rifle;
    case RangedWeaponType::Launcher:
    case RangedWeaponType::RocketLauncher:
        return PreviewAnimType::RPG;
    case RangedWeaponType::Minigun:
        return PreviewAnimType::Minigun;
    default:
        return PreviewAnimType::Idle;
    }
}

} // namespace

void CamPositionToTransform::Describe(Engine::Fields& fields) {
    fields.Add("CamPosition", &CamPositionToTransform::CamPosition)
        .Add("CamTransform", &CamPositionToTransform::CamTransform);
}
void DummyPositionToTransform::Describe(Engine::Fields& fields) {
    fields.Add("DummyPosition", &DummyPositionToTransform::DummyPosition)
        .Add("DummyTransform", &DummyPositionToTransform::DummyTransform);
}
void ItemPositionToTransform::Describe(Engine::Fields& fields) {
    fields.Add("ItemPosition", &ItemPositionToTransform::ItemPosition)
        .Add("ItemTransform", &ItemPositionToTransform::ItemTransform);
}

void PreviewManager::Describe(Engine::Fields& fields) {
    fields.Add("ShopObject", &PreviewManager::ShopObject)
        .Add("PreviewDummy", &PreviewManager::PreviewDummy)
        .Add("PreviewCamera", &PreviewManager::PreviewCamera)
        .Add("CameraLerpMult", &PreviewManager::CameraLerpMult)
        .Add("FadeOutSpeedMultipler", &PreviewManager::FadeOutSpeedMultipler)
        .Add("UseFadeOut", &PreviewManager::UseFadeOut)
        .Add("CamPositionsToTransforms", &PreviewManager::CamPositionsToTransforms)
        .Add("DummyPositionsToTransforms", &PreviewManager::DummyPositionsToTransforms)
        .Add("ItemPositionsToTransforms", &PreviewManager::ItemPositionsToTransforms);
    fields.Operation("Init", &PreviewManager::Init);
}

// A model set on the item itself wins over the weapon's own child named "Model". Null means there
// is neither, and SetNewWeapon then leaves the hand empty.
const Engine::SceneObject* PreviewManager::WeaponModel(const GameItemWeapon& item) {
    if (item.PreviewVariables.PreviewModel) return item.PreviewVariables.PreviewModel.Get();
    const Weapon* weapon = item.Weapon.Get();
    Engine::Transform* model = weapon ? weapon->GetTransform().Find("Model") : nullptr;
    return model ? &model->Owner() : nullptr;
}

PreviewManager* PreviewManager::Instance() { return RegisteredOrFound<PreviewManager>(); }

void PreviewManager::OnDestroy() {
    // The entry is cleared only by the manager it points to, so destroying another instance does
    // not unregister the current one.
    if (Registered<PreviewManager>().Get() == this) Registered<PreviewManager>().Reset();
}

Engine::SceneObject* PreviewManager::CurrentPreviewObject() const { return currentPreviewObject.Get(); }

void PreviewManager::Init() {
    // A second run would add the shop listeners again.
    if (inited) return;
    Registered<PreviewManager>() = this;
    if (Engine::SceneObject* dummy = PreviewDummy.Get()) {
        animController = dummy->Get<PrevewAnimationController>();
        previewHelper = dummy->Get<PreviewStuffHelper>();
    }
    rotator = Owner().Get<PreviewRotator>();
    // The points where accessories hang sit where the player's do, so that a hat fits the same way.
    Character::PlayerManager* players = Character::PlayerManager::Instance();
    Character::Player* hero = players ? players->DefaulPlayer() : nullptr;
    if (hero && PreviewDummy)
        for (const char* point :
             {"LeftBracelet", "RightBracelet", "LeftHuckle", "RightHuckle", "Glasses", "Hat", "Mask"}) {
            Engine::Transform* from = hero->GetTransform().Find(point);
            Engine::Transform* to = PreviewDummy->GetTransform().Find(point);
            // A point missing on either figure is skipped and keeps its place on the mannequin.
            if (from && to) CopyTransform(*from, *to);
        }
    ResetPreviewLoadout();
    if (ShopManager* shop = ShopManager::Instance()) {
        shop->ShopOpeningEvent.Add(*this, [this] { OnShopOpening(); });
        shop->ShopCloseningEvent.Add(*this, [this] { OnShopClosed(); });
        background = shop->Links.Background;
        window = shop->Links.PreviewWindow;
    }
    // The room and its camera stay off until the shop opens; if it is open already, the branch at
    // the end turns them on again.
    if (ShopObject) ShopObject->SetActive(false);
    if (auto* camera = PreviewCamera.Get()) camera->SetEnabled(false);
    // Must be set before the ShowItem call below, which returns at once while it is false.
    inited = true;
    // The room loads while the shop that asked for it is already open.
    if (ShopManager* shop = ShopManager::Instance(); shop && shop->IsOpen()) {
        OnShopOpening();
        ShowItem(shop->SelectedItem(), false);
    }
}

void PreviewManager::OnShopOpening() {
    if (ShopObject) ShopObject->SetActive(true);
    if (auto* camera = PreviewCamera.Get()) {
        camera->Depth = 2;
        camera->SetEnabled(true);
    }
    // Gives the window its picture on opening, without waiting for the next OnLateUpdate.
    FitPicture();
    ResetRotators();
}

void PreviewManager::OnShopClosed() {
    if (ShopObject) ShopObject->SetActive(false);
    if (auto* camera = PreviewCamera.Get()) {
        camera->Depth = -2;
        camera->SetEnabled(false);
    }
}

void PreviewManager::ResetRotators() {
    if (auto* spin = rotator.Get()) spin->ResetRotators();
}

// Starts a fresh loadout for trying things on. What Wear changes later is written to this copy, so
// the player's own loadout stays as it was.
void PreviewManager::ResetPreviewLoadout() {
    previewLoadout = Loadout::New();
    // The weapon slots are emptied because a previewed weapon does not pass through the loadout:
    // SetNewWeapon puts its model straight into the hand.
    for (const char* key : {"MeleeWeaponID", "AdditionalWeaponID", "MainWeaponID", "HeavyWeaponID", "UniversalWeaponID",
                            "SpecialWeaponID"})
        previewLoadout.Weapons[key] = 0;
    const Loadout& worn = PlayerStoreProfile::CurrentLoadout();
    // Walks the keys of the new loadout, so a slot that the player's loadout lacks keeps the value
    // it got from Loadout::New.
    for (auto& [key, id] : previewLoadout.Skin)
        if (auto it = worn.Skin.find(key); it != worn.Skin.end()) id = it->second;
}

// With showOrigin the item is not put on and the mannequin shows what the player wears now, though
// the place, the camera and the pose still follow the item.
void PreviewManager::ShowItem(GameItem* item, bool showOrigin) {
    if (!inited || !item) return;
    const Game::PreviewVariables& v = item->PreviewVariables;
    MoveDummyTo(v.DummyPosition, v.PositionOffset);
    MoveCameraTo(v.CameraPosition, v.AdditionalCameraDistance, false);
    // The previous model goes before SetNewItem makes the next one. It may stand on the stand or
    // hang in the hand, so it is removed through its reference, and the hand is then emptied of
    // anything else.
    if (Engine::SceneObject* shown = currentPreviewObject.Get()) Engine::Destroy(*shown);
    currentPreviewObject.Reset();
    if (previewHelper && previewHelper->PreviewWeaponPlaceholder)
        Tools::Extensions::DestroyChildrens(*previewHelper->PreviewWeaponPlaceholder);
    ResetPreviewLoadout();
    if (!showOrigin) SetNewItem(*item);
    // Dressing has to wait until SetNewItem has written the item into previewLoadout; before that
    // the loadout holds just the player's own clothes.
    if (StuffManager* stuff = StuffManager::Instance()) {
        stuff->UpdateAllAccesories(PreviewDummy.Get(), &previewLoadout);
        stuff->UpdateClothes(PreviewDummy.Get(), &previewLoadout);
    }
    AnimateDummy(*item);
}

void PreviewManager::SetNewItem(GameItem& item) {
    switch (item.Type) {
    case ItemsTypes::Weapon:
        SetNewWeapon(item);
        break;
    case ItemsTypes::Clothes:
        SetNewClothes(item);
        break;
    case ItemsTypes::Accessory:
        SetNewAccessory(item);
        break;
    case ItemsTypes::Ability:
        SetNewAbility(item);
        break;
    // Types without a case of their own are shown as a model on the stand, and one without a model
    // leaves an entry in the log.
    default:
        if (item.PreviewVariables.PreviewModel)
            ShowDefaultPreview(item);
        else
            Engine::Log::Error("Невозможно отобразить предмет, т.к не задана превью модель!");
    }
}

void PreviewManager::SetNewWeapon(GameItem& item) {
    auto* weapon = dynamic_cast<GameItemWeapon*>(&item);
    if (!weapon) {
        Engine::Log::Warning("Trying to preview unknown item as weapon.");
        return;
    }
    const Engine::SceneObject* model = WeaponModel(*weapon);
    Engine::Transform* hand = previewHelper ? previewHelper->PreviewWeaponPlaceholder.Get() : nullptr;
    // currentPreviewObject was reset by ShowItem, so leaving here means that no model is shown.
    if (!model || !hand) return;
    Engine::SceneObject& copy = Engine::Instantiate(*model, hand);
    // The model's own local position and rotation are applied again under the hand, so the weapon
    // keeps the offset it was given for being held.
    copy.GetTransform().SetLocalPosition(model->GetTransform().LocalPosition());
    copy.GetTransform().SetLocalRotation(model->GetTransform().LocalRotation());
    copy.SetActive(true);
    currentPreviewObject = &copy;
}

void PreviewManager::SetNewAccessory(GameItem& item) {
    auto* accessory = dynamic_cast<GameItemAccessory*>(&item);
    if (!accessory) {
        Engine::Log::Warning("Trying to preview unknown item as accessory.");
        return;
    }
    Wear(*accessory);
}

void PreviewManager::SetNewClothes(GameItem& item) {
    auto* clothes = dynamic_cast<GameItemClothes*>(&item);
    if (!clothes) {
        Engine::Log::Warning("Trying to preview unknown item as skin.");
        return;
    }
    Wear(*clothes);
    // What comes with a garment is shown with it; one already on the mannequin is left, so two garments that
    // name each other end.
    for (const auto& cloth : clothes->RelatedCloth)
        if (cloth && !Wearing(*cloth)) SetNewClothes(*cloth);
}

// Looks in previewLoadout, which holds the player's own clothes as well as what was just put on. A
// related garment that the player already wears is therefore not put on a second time. One slot
// with the skin's ID is enough.
bool PreviewManager::Wearing(const GameItemSkin& skin) const {
    for (const auto& [key, id] : previewLoadout.Skin)
        if (id == skin.ID) return true;
    return false;
}

void PreviewManager::Wear(const GameItemSkin& skin) {
    // One skin can fill several slots, so both taking off and putting on work on lists of slots.
    std::vector<SkinSlot> slots = StuffManager::OccupiedSlotsOf(skin);
    // A worn item that shares a place with the new one comes off whole.
    for (SkinSlot slot : slots)
        if (auto* worn = dynamic_cast<GameItemSkin*>(StuffManager::ItemInSkinSlot(slot)))
            for (SkinSlot off : StuffManager::OccupiedSlotsOf(*worn))
                previewLoadout.Skin[Loadout::KeyFromSkinSlot(off)] = 0;
    // Has to follow the loop above, which can zero these same slots. Example: a worn suit fills
    // slots A and B and the new shirt fills A; the loop clears A and B, then A gets the shirt's ID
    // and B stays empty.
    for (SkinSlot slot : slots) previewLoadout.Skin[Loadout::KeyFromSkinSlot(slot)] = skin.ID;
}

void PreviewManager::SetNewAbility(GameItem& item) {
    auto* ability = dynamic_cast<GameItemAbility*>(&item);
    if (!ability) {
        Engine::Log::Warning("Trying to preview unknown item as ability.");
        return;
    }
    // An ability is shown by the skins that belong to it, each put on as an accessory or a garment
    // by its type. They are laid over one another in list order, so a later skin takes a slot that
    // an earlier one also fills.
    for (const auto& skin : ability->RelatedSkins) {
        if (!skin) continue;
        if (skin->Type == ItemsTypes::Accessory)
            SetNewAccessory(*skin);
        else
            SetNewClothes(*skin);
    }
    // ShowDefaultPreview looks for the stand before it tests the model, so without this check an
    // ability with no model could log a missing stand.
    if (ability->PreviewVariables.PreviewModel) ShowDefaultPreview(*ability);
}

void PreviewManager::ShowDefaultPreview(GameItem& item) {
    Engine::Transform* stand = GetTransform(item.PreviewVariables.ItemPosition);
    if (!stand || !item.PreviewVariables.PreviewModel) return;
    Engine::SceneObject& copy = Engine::Instantiate(*item.PreviewVariables.PreviewModel, stand);
    // The same PositionOffset also shifts the mannequin in MoveDummyTo, so changing it for an item
    // moves both.
    copy.GetTransform().SetLocalPosition(item.PreviewVariables.PositionOffset);
    copy.GetTransform().SetLocalRotation(Engine::Math::Identity);
    copy.SetActive(true);
    currentPreviewObject = &copy;
}

void PreviewManager::AnimateDummy(GameItem& item) {
    // A pose set on the item wins. Only a weapon with None gets one worked out from its kind;
    // other items pass None on as it is.
    PreviewAnimType pose = item.PreviewVariables.PreviewAnimation;
    if (auto* weapon = dynamic_cast<GameItemWeapon*>(&item); weapon && pose == PreviewAnimType::None)
        pose = PoseFor(*weapon);
    if (auto* poser = animController.Get()) poser->SetPreviewAnimation(pose);
    currentPreviewAnim = pose;
}

void PreviewManager::MoveDummyTo(PreviewDummyPositions place, Engine::Vec3 offset) {
    Engine::Transform* anchor = GetTransform(place);
    if (!anchor || !PreviewDummy) return;
    Engine::Transform& dummy = PreviewDummy->GetTransform();
    // Once the mannequin hangs under the anchor, the local values set below place it at the anchor
    // plus the offset, facing as the anchor does.
    dummy.SetParent(anchor, false);
    dummy.SetLocalPosition(offset);
    dummy.SetLocalRotation(Engine::Math::Identity);
}

void PreviewManager::MoveCameraTo(PreviewCameraPositions place, float addDistance, bool immediatly) {
    Engine::Transform* anchor = GetTransform(place);
    if (!anchor) return;
    // Going between items that share a viewpoint and a distance must not start the travel and the
    // fade again.
    if (anchor == cameraTargetTransform.Get() && addDistance == currentAddCameraDistance) return;
    if (immediatly && PreviewCamera) {
        CopyTransform(*anchor, PreviewCamera->GetTransform());
        ControllBackgroundAlpha(0, true);
    }
    cameraTargetTransform = anchor;
    currentAddCameraDistance = addDistance;
    needToMove = !immediatly;
    // Lets ControllFadeOut darken the cover afresh for this move, even if the last one was still
    // fading.
    faded = false;
}

void PreviewManager::OnLateUpdate() {
    // The shop pauses the game, so the room moves on every frame by the length of one fixed step.
    if (!inited || !ShopObject || !ShopObject->ActiveInHierarchy()) return;
    // Goes before the fade, which reads the needToMove that MoveCamera has just brought up to
    // date.
    if (needToMove) MoveCamera();
    if (UseFadeOut) ControllFadeOut();
    FitPicture();
}

void PreviewManager::MoveCamera() {
    Engine::Transform* anchor = cameraTargetTransform.Get();
    if (!anchor || !PreviewCamera) {
        needToMove = false;
        return;
    }
    Engine::Transform& camera = PreviewCamera->GetTransform();
    // The extra distance is measured backwards along the camera's present direction: with the
    // anchor at (0, 1, 5), forward (0, 0, 1) and a distance of 2, the target is (0, 1, 3). While
    // the camera turns, the target shifts with it, so it is worked out anew on each step.
    Engine::Vec3 target = anchor->Position() - camera.Forward() * currentAddCameraDistance;
    float d = Engine::Math::Distance(camera.Position(), target);
    bool turning = Engine::Math::Angle(camera.Rotation(), anchor->Rotation()) > 1;
    // The share of the remaining way covered in one frame: a step of 0.02 with a multiplier of 5
    // gives 0.1, so 1 m left becomes 0.9 and then 0.81. For the position it is clamped to 1, so a
    // large multiplier cannot carry the camera past the target.
    float factor = Engine::Time::FixedStep * CameraLerpMult;
    if (d > Close) camera.SetPosition(Engine::Math::Lerp(camera.Position(), target, std::clamp(factor, 0.0f, 1.0f)));
    camera.SetRotation(Engine::Math::Slerp(camera.Rotation(), anchor->Rotation(), factor));
    // Distance and angle were measured before this step, so the flag falls one frame after
    // arrival. The move ends only when both are small enough.
    needToMove = d > Close || turning;
}

void PreviewManager::ControllFadeOut() {
    Engine::Ui::Image* cover = background.Get();
    float alpha = cover && cover->Colour ? cover->Colour->a : 0;
    // The cover darkens while the camera travels, until faded is set. From then on it lifts, even
    // if the camera is still moving, and faded holds until the move is over and the cover is
    // nearly clear, so one move darkens the picture once.
    if (needToMove && !faded) {
        ControllBackgroundAlpha(1, false);
        // The blend comes ever closer to 1 without having to reach it, hence the lower limit: at
        // 0.1 a frame, starting from 0, it is passed on the 29th frame. With no cover the alpha
        // counts as 1 and the fade is over at once.
        faded = (cover && cover->Colour ? cover->Colour->a : 1) >= 0.95f;
    } else {
        ControllBackgroundAlpha(0, false);
        faded = alpha >= 0.05f || needToMove;
    }
}

void PreviewManager::ControllBackgroundAlpha(float toAlpha, bool immediatly) {
    Engine::Ui::Image* cover = background.Get();
    if (!cover) return;
    // A cover with no colour yet starts from this dark tint at alpha 0, so its first fade begins
    // from clear. After that just the alpha changes.
    Engine::Color colour = cover->Colour.value_or(Engine::Color{0.1f, 0.11f, 0.13f, 0});
    colour.a = immediatly
                   ? toAlpha
                   : Engine::Math::Lerp(colour.a, toAlpha, Engine::Time::FixedStep * float(FadeOutSpeedMultipler));
    cover->Colour = colour;
}

void PreviewManager::FitPicture() {
    Engine::Ui::Image* image = window.Get();
    Engine::Camera* camera = PreviewCamera.Get();
    if (!image || !camera) return;
    const auto& rect = image->ScreenRect();
    // Sizes are rounded to whole pixels and kept at 16 or more: 640.4 by 359.6 gives 640 by 360,
    // and a window with no size yet still gets a valid 16 by 16 texture.
    int width = std::max(16, int(std::lround(rect.Size().x))), height = std::max(16, int(std::lround(rect.Size().y)));
    // This runs on each frame while the room is shown, so the texture is made once and resized
    // only when the window's size has changed. The camera keeps the same target throughout.
    if (!picture) {
        picture = Engine::RenderTexture::Make(width, height);
        camera->TargetTexture = picture;
    } else if (picture->Width() != width || picture->Height() != height)
        picture->Resize(width, height);
    // Read again on each call, since a resize may give the colour texture another id.
    image->Texture = picture->ColorTexture()->Id();
}

Engine::Transform* PreviewManager::GetTransform(PreviewCameraPositions place) const {
    return Find(CamPositionsToTransforms, place, &CamPositionToTransform::CamPosition,
                &CamPositionToTransform::CamTransform);
}
Engine::Transform* PreviewManager::GetTransform(PreviewDummyPositions place) const {
    return Find(DummyPositionsToTransforms, place, &DummyPositionToTransform::DummyPosition,
                &DummyPositionToTransform::DummyTransform);
}
Engine::Transform* PreviewManager::GetTransform(PreviewItemPositions place) const {
    return Find(ItemPositionsToTransforms, place, &ItemPositionToTransform::ItemPosition,
                &ItemPositionToTransform::ItemTransform);
}

// Copies the values relative to the parent. Under different parents the two end up with the same
// offset from their own parent, not at the same spot in the world.
void PreviewManager::CopyTransform(const Engine::Transform& from, Engine::Transform& to) {
    to.SetLocalPosition(from.LocalPosition());
    to.SetLocalRotation(from.LocalRotation());
    to.SetLocalScale(from.LocalScale());
}

} // namespace Game
