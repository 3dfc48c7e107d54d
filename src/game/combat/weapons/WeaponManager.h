#pragma once
// The world's holder of the shot effects (one muzzle flash per kind of shot, the bullet trace) and of the
// weapon-choice panel, with the slot buttons that choose a weapon or a super-power mode from it.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/IconCode.h"
#include "game/combat/weapons/WeaponTypes.h"

#include <optional>
#include <string>

namespace Engine {
class Transform;
namespace Ui {
class Button;
class Image;
} // namespace Ui
} // namespace Engine

namespace Game {

class GunSFX;
class PersonalWeapon;
struct WeaponSlot;

class WeaponManager : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);
    static WeaponManager* Instance();

    Engine::Ref<GunSFX> GunShotSfx, LaserShotSfx, AlternativeLaserShotSfx;
    bool DoFlash = true;
    float FlashDuration = 0.1f; ///< seconds
    Engine::Ref<Engine::SceneObject> chooseWeaponPanel;
    float flashTimeout = 0;
    bool isFlashing = false;

    void StartShootSFX(Engine::Transform* parent, ShotSFXType type);
    GunSFX* GetShotSFX(ShotSFXType type) const;
    /// The shared trace along the shot; the template and length are the weapon's and not needed for it.
    void StartTraceSfx(Engine::Transform* parent, Engine::SceneObject* traceTemplate, Engine::Vec3 direction,
                       float traceLength);
    void StopShootSFX() { isFlashing = false; }
    void ResetShootSFX();
    void OpenWeaponPanel();
    void CloseWeaponPanel();
    /// The panel's name for the kind of weapon the slot takes ("PISTOL", "ANY 2"), so that the shop asking
    /// where a gun goes names the slots as the panel does; empty when the panel has no button for it.
    std::string SlotKind(int slotIndex) const;

private:
    void OnWake() override;
    void OnDestroy() override;
    void OnFrame() override;
};

/// A slot button of the weapon-choice panel.
class UIWeaponHelper : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);
    static constexpr float EmptySlotAlpha = 0.3f; ///< how faint an empty slot's icon and name are drawn

    int RelatedSlotIndex = 0;
    Engine::Ref<Engine::Ui::Button> Button;
    Engine::Ref<Engine::Ui::Image> ButtonIcon;
    Engine::Ref<Engine::Ui::Image> WeaponIcon;
    Engine::IconCode EmptySlotIcon;
    Engine::IconCode LockedSlotIcon;

    virtual WeaponSlot* RelatedSlot() const;
    bool SlotIsLocked() const;
    /// The caption as authored, whatever the slot holds now.
    const std::string& KindCaption();
    virtual void Refresh();
    virtual void OnClick();

protected:
    void OnStart() override;
    void OnEnable() override { Refresh(); }
    void OnDestroy() override;

private:
    std::optional<std::string> kindCaption_; ///< the caption as authored: the kind of weapon the slot takes
};

/// A super-power mode button: chooses the mode and shows whether it is the chosen one.
class UIWeaponSpecialHelper : public UIWeaponHelper {
public:
    static constexpr int SuperPowerSlotOffset = 7;
    static void Describe(Engine::Fields& fields);

    Engine::IconCode ActiveSprite, InactiveSprite;

    WeaponSlot* RelatedSlot() const override;
    void Refresh() override;
    void OnClick() override;

private:
    void OnStart() override;
    void OnFrame() override { Listen(); }
    void OnDestroy() override;
    /// Hears the mode changes of the power the player carries now: the hud can start before the hero's power
    /// has its modes, and a new hero brings a power of his own.
    void Listen();
    void OnModeChanged(int mode);

    Engine::Ref<PersonalWeapon> heard_;
};

} // namespace Game
