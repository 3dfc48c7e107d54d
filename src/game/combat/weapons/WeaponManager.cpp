/*
 * Emits the shared shot effects and the bullet trace, and runs the panel whose buttons choose a
 * loadout slot or a super-power mode. Shots come in through StartShootSFX, which also starts a
 * flash state that OnFrame counts down. The buttons hold no loadout of their own: Refresh and
 * OnClick look up the player's WeaponController each time. A click on an open slot or a mode acts
 * on the controller first and then closes the panel through the manager, which resumes the game
 * that opening it paused; a click on a locked slot goes to the shop instead.
 */
#include "game/combat/weapons/WeaponManager.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "game/combat/effects/WeaponEffects.h"
#include "game/combat/weapons/PersonalWeapon.h"
#include "game/combat/weapons/Weapon.h"
#include "game/combat/weapons/WeaponController.h"
#include "game/framework/GameplayUtils.h"
#include "game/framework/Registered.h"
#include "game/interface/shop/GameItem.h"
#include "game/interface/shop/ShopManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerManager.h"

namespace Game {

static const bool weaponManagerRegistered = Engine::Register<WeaponManager>({.WakeOrder = -50}) &&
                                            Engine::Register<UIWeaponHelper>() &&
                                            Engine::Register<UIWeaponSpecialHelper>();

void WeaponManager::Describe(Engine::Fields& fields) {
    fields.Add("GunShotSfx", &WeaponManager::GunShotSfx)
        .Add("LaserShotSfx", &WeaponManager::LaserShotSfx)
        .Add("AlternativeLaserShotSfx", &WeaponManager::AlternativeLaserShotSfx)
        .Add("DoFlash", &WeaponManager::DoFlash)
        .Add("FlashDuration", &WeaponManager::FlashDuration)
        .Add("chooseWeaponPanel", &WeaponManager::chooseWeaponPanel)
        .Operation("OpenWeaponPanel", &WeaponManager::OpenWeaponPanel)
        .Operation("CloseWeaponPanel", &WeaponManager::CloseWeaponPanel);
}

WeaponManager* WeaponManager::Instance() { return Registered<WeaponManager>().Get(); }

// The first manager to wake keeps the registration and a later one leaves it alone, which is why
// OnDestroy clears it only when it still points at the manager being destroyed.
void WeaponManager::OnWake() {
    if (!Registered<WeaponManager>()) Registered<WeaponManager>() = this;
}

void WeaponManager::OnDestroy() {
    if (Registered<WeaponManager>().Get() == this) Registered<WeaponManager>().Reset();
}

// Everything but the two laser kinds, None included, falls back to the gun's effect. The result is
// null when that effect is not assigned.
GunSFX* WeaponManager::GetShotSFX(ShotSFXType type) const {
    switch (type) {
    case ShotSFXType::Laser:
        return LaserShotSfx.Get();
    case ShotSFXType::AlternativeLaser:
        return AlternativeLaserShotSfx.Get();
    default:
        return GunShotSfx.Get();
    }
}

// The flash state starts before the parent check, so a shot without a transform still counts as
// flashing but emits nothing. A shot during a flash restarts the full FlashDuration.
void WeaponManager::StartShootSFX(Engine::Transform* parent, ShotSFXType type) {
    flashTimeout = FlashDuration;
    isFlashing = true;
    if (!parent) return;
    if (GunSFX* effect = GetShotSFX(type)) effect->Emit(parent->Position(), parent->Forward());
}

void WeaponManager::StartTraceSfx(Engine::Transform* parent, Engine::SceneObject*, Engine::Vec3 direction, float) {
    if (!parent) return;
    if (TraceSFX* trace = TraceSFX::Instance()) trace->Emit(parent->Position(), direction);
}

void WeaponManager::ResetShootSFX() {
    isFlashing = false;
    for (GunSFX* effect : {GunShotSfx.Get(), LaserShotSfx.Get(), AlternativeLaserShotSfx.Get()})
        if (effect) effect->GetTransform().SetParent(&GetTransform());
}

void WeaponManager::OpenWeaponPanel() {
    if (!chooseWeaponPanel) return;
    chooseWeaponPanel->SetActive(true);
    GameplayUtils::PauseGame();
}

// Resumes with or without a panel, whereas OpenWeaponPanel pauses only when there is a panel to
// show.
void WeaponManager::CloseWeaponPanel() {
    if (chooseWeaponPanel) chooseWeaponPanel->SetActive(false);
    GameplayUtils::ResumeGame();
}

std::string WeaponManager::SlotKind(int slotIndex) const {
    if (!chooseWeaponPanel) return {};
    // Super-power buttons derive from UIWeaponHelper but use RelatedSlotIndex as a mode number, so
    // without the cast mode 1 could answer for slot 1.
    for (UIWeaponHelper* helper : chooseWeaponPanel->GetAllInChildren<UIWeaponHelper>(true))
        if (helper->RelatedSlotIndex == slotIndex && !dynamic_cast<UIWeaponSpecialHelper*>(helper))
            return helper->KindCaption();
    return {};
}

// With a FlashDuration of 0.1 and frames of 0.04 s the timer goes 0.06, 0.02, -0.02, so the flash
// ends on the third frame. While DoFlash is off the timer stands still and isFlashing keeps its
// value.
void WeaponManager::OnFrame() {
    if (!DoFlash || !isFlashing) return;
    flashTimeout -= Engine::Time::Delta();
    if (flashTimeout < 0) isFlashing = false;
}

void UIWeaponHelper::Describe(Engine::Fields& fields) {
    fields.Add("RelatedSlotIndex", &UIWeaponHelper::RelatedSlotIndex)
        .Add("Button", &UIWeaponHelper::Button)
        .Add("ButtonIcon", &UIWeaponHelper::ButtonIcon)
        .Add("WeaponIcon", &UIWeaponHelper::WeaponIcon)
        .Add("EmptySlotIcon", &UIWeaponHelper::EmptySlotIcon)
        .Add("LockedSlotIcon", &UIWeaponHelper::LockedSlotIcon);
}

// The pointer leads into the controller's Slots vector, so use it at once and do not keep it:
// resizing the vector would leave it dangling. Null when there is no player or the index is out of
// range.
WeaponSlot* UIWeaponHelper::RelatedSlot() const {
    WeaponController* controller = WeaponController::OfPlayer();
    if (!controller || !controller->WeaponSet.ValidIndex(RelatedSlotIndex)) return nullptr;
    return &controller->WeaponSet.Slots[size_t(RelatedSlotIndex)];
}

// A slot with no BuyToUnlock item is never locked, and neither is a missing one, so a true result
// also guarantees that RelatedSlot is not null.
bool UIWeaponHelper::SlotIsLocked() const {
    WeaponSlot* slot = RelatedSlot();
    return slot && slot->BuyToUnlock && !ShopManager::BoughtAlredy(*slot->BuyToUnlock);
}

// Authored references win; only missing ones are looked up. Refresh is virtual, so a super-power
// button draws its own version from here.
void UIWeaponHelper::OnStart() {
    if (!Button) Button = Get<Engine::Ui::Button>();
    if (!ButtonIcon) ButtonIcon = Get<Engine::Ui::Image>();
    if (Button) Button->Clicked.Add(this, &UIWeaponHelper::OnClick);
    Refresh();
}

// Drops the subscription made in OnStart, so that the button cannot call a helper that is gone.
void UIWeaponHelper::OnDestroy() {
    if (Button) Button->Clicked.RemoveAll(*this);
}

const std::string& UIWeaponHelper::KindCaption() {
    // The optional tells "not read yet" from "read and empty", so a button without a caption is
    // searched only once.
    if (!kindCaption_) {
        auto* caption = GetInChildren<Engine::Ui::Text>(true);
        kindCaption_ = caption ? caption->Content : std::string();
    }
    return *kindCaption_;
}

void UIWeaponHelper::Refresh() {
    WeaponSlot* slot = RelatedSlot();
    Engine::Ui::Image* icon = WeaponIcon ? WeaponIcon.Get() : ButtonIcon.Get();
    bool filled = slot && slot->WeaponPrefab;
    bool locked = SlotIsLocked();
    // Locked is tested before filled, so a locked slot shows the lock even if it holds a weapon.
    if (icon) icon->Icon = locked ? LockedSlotIcon : filled ? slot->WeaponPrefab->image : EmptySlotIcon;
    // A locked slot stays clickable because the click is what starts its purchase in OnClick; only
    // an empty, unlocked slot is disabled.
    if (Button) Button->Interactable = locked || filled;
    // An empty slot is drawn faint, its name too, so that it does not read as a gun ready to take.
    const float alpha = locked || filled ? 1.0f : EmptySlotAlpha;
    if (icon) icon->Colour = Engine::Color{1, 1, 1, alpha};
    // A filled slot is named by the weapon in it; an empty or locked one by the kind of weapon it takes.
    if (auto* caption = GetInChildren<Engine::Ui::Text>()) {
        caption->SetText(filled && !locked ? ShopManager::NameOfWeapon(*slot->WeaponPrefab) : KindCaption());
        caption->Colour = alpha < 1 ? std::optional(Engine::Color{1, 1, 1, alpha}) : std::nullopt;
    }
}

void UIWeaponHelper::OnClick() {
    // A locked slot offers the item that opens it, and shows itself open once that is bought.
    if (SlotIsLocked()) {
        ShopManager* shop = ShopManager::Instance();
        // The purchase callback may run after this button is destroyed, so it captures a Ref and
        // checks it instead of using a bare this.
        Engine::Ref<UIWeaponHelper> self = this;
        if (shop)
            shop->BuyWeaponSlot(*RelatedSlot()->BuyToUnlock, [self] {
                if (UIWeaponHelper* helper = self.Get()) helper->Refresh();
            });
        // Leaves even when there is no shop, so a locked slot never reaches ChooseSlot.
        return;
    }
    if (WeaponController* controller = WeaponController::OfPlayer()) controller->ChooseSlot(RelatedSlotIndex);
    if (WeaponManager* manager = WeaponManager::Instance()) manager->CloseWeaponPanel();
}

void UIWeaponSpecialHelper::Describe(Engine::Fields& fields) {
    UIWeaponHelper::Describe(fields);
    fields.Add("ActiveSprite", &UIWeaponSpecialHelper::ActiveSprite)
        .Add("InactiveSprite", &UIWeaponSpecialHelper::InactiveSprite);
}

WeaponSlot* UIWeaponSpecialHelper::RelatedSlot() const {
    WeaponController* controller = WeaponController::OfPlayer();
    // Here RelatedSlotIndex is the mode number, and the modes' slots start at the offset: mode 2
    // gives slot 2 + 7 = 9, which exists only in a loadout of at least ten slots.
    int index = RelatedSlotIndex + SuperPowerSlotOffset;
    if (!controller || !controller->WeaponSet.ValidIndex(index)) return nullptr;
    return &controller->WeaponSet.Slots[size_t(index)];
}

void UIWeaponSpecialHelper::OnStart() {
    UIWeaponHelper::OnStart();
    Listen();
}

void UIWeaponSpecialHelper::OnDestroy() {
    UIWeaponHelper::OnDestroy();
    if (PersonalWeapon* old = heard_.Get(); old && old->mode) old->mode->OnModeChanged.RemoveAll(*this);
}

// Runs from OnStart and again each frame, moving the subscription when the player's power changes.
// The old power is unsubscribed before heard_ is overwritten, since heard_ is the only link back
// to it.
void UIWeaponSpecialHelper::Listen() {
    WeaponController* controller = WeaponController::OfPlayer();
    PersonalWeapon* special = controller ? controller->PersonalWeapon.Get() : nullptr;
    // A power whose mode is not there yet is left for a later frame; heard_ stays as it was, so
    // the next call tries again.
    if (special == heard_.Get() || (special && !special->mode)) return;
    if (PersonalWeapon* old = heard_.Get(); old && old->mode) old->mode->OnModeChanged.RemoveAll(*this);
    heard_ = special;
    if (special) special->SubscribeOnModeSwitch(this, &UIWeaponSpecialHelper::OnModeChanged);
    Refresh();
}

// The argument can be ignored because Refresh asks the power for its mode.
void UIWeaponSpecialHelper::OnModeChanged(int) { Refresh(); }

void UIWeaponSpecialHelper::Refresh() {
    WeaponController* controller = WeaponController::OfPlayer();
    PersonalWeapon* special = controller ? controller->PersonalWeapon.Get() : nullptr;
    // The order is the reverse of the base class: ButtonIcon first, with WeaponIcon as the
    // fallback.
    Engine::Ui::Image* icon = ButtonIcon ? ButtonIcon.Get() : WeaponIcon.Get();
    if (!icon) return;
    const bool chosen = special && special->GetMode() == RelatedSlotIndex;
    icon->Icon = chosen ? ActiveSprite : InactiveSprite;
    // The chosen power also shows in the game's main colour, so that it reads as chosen with any pair of icons.
    icon->Colour = chosen ? std::optional(Engine::Ui::Theme::Current().Colour("Main")) : std::nullopt;
}

// Leaves the icon alone: it is redrawn when the mode change is reported to OnModeChanged. The
// panel closes even if the player has no power.
void UIWeaponSpecialHelper::OnClick() {
    WeaponController* controller = WeaponController::OfPlayer();
    if (PersonalWeapon* special = controller ? controller->PersonalWeapon.Get() : nullptr)
        special->SelectMode(RelatedSlotIndex);
    if (WeaponManager* manager = WeaponManager::Instance()) manager->CloseWeaponPanel();
}

} // namespace Game
