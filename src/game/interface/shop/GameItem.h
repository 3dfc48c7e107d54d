#pragma once
// Everything the player can buy, own, equip or be given is an item of the catalogue: an identity that is also
// the save key, a shop record (name, description, icon, price, limits) and what its kind does when it is
// registered, bought or switched on. Weapons name the weapon template they put in a slot, ammunition the kind
// whose shared reserve it fills, clothes the garment the hero wears in its wear slots, powers the hero's
// abilities they switch on, packs the items they give together, vehicles the template the hero gets.

#include "engine/scene/Component.h"
#include "engine/ui/IconCode.h"
#include "game/combat/weapons/WeaponTypes.h"
#include "game/player/values/UpgradeList.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class SceneObject;
}

namespace Game {

class Weapon;

enum class ItemsTypes {
    None = -1,
    Weapon = 0,
    PatronContainer = 1,
    Clothes = 2,
    Accessory = 3,
    Ability = 4,
    Pack = 5,
    Bonus = 6,
    PowerUp = 7,
    Vehicle = 8,
    Money = 9
};

/// The places a wearable occupies: body slots, then attachment points from 100 on.
enum class SkinSlot {
    Head = 0,
    Face = 1,
    Body = 2,
    Arms = 3,
    Forearms = 4,
    Hands = 5,
    Thighs = 6,
    Shins = 7,
    Foots = 8,
    ExternalBody = 9,
    ExternalFoots = 10,
    ExternalForearms = 11,
    Hat = 100,
    Glass = 101,
    Mask = 102,
    LeftBracelet = 103,
    RightBracelet = 104,
    LeftHuckle = 105,
    RightHuckle = 106,
    LeftPalm = 107,
    RightPalm = 108,
    LeftToe = 109,
    RightToe = 110
};

enum class BonusTypes { VIP = 0, Money = 1, WeaponSlot = 2, EXP = 3 };

struct ShopVariables {
    bool isDivision = false; ///< a category header of the shop, not a buyable entry
    bool HideInShop = false;
    int price = 0; ///< in gems when gemPrice, else in money
    bool gemPrice = false;
    bool InstantEquip = false; ///< equipped the moment it is bought or given
    std::string Name;          ///< what the shop shows
    std::string Description;
    Engine::IconCode ItemIcon;
    int MaxAmount = 1;      ///< 1: owned once; 0: no limit
    int PerStackAmount = 1; ///< what one purchase or gift gives
    int playerLvl = 1;      ///< needed before the first purchase
    int VipLvl = 0;
    static void Describe(Engine::Fields& fields);
};

// The places of the shop's preview room.
enum class PreviewCameraPositions {
    Counter = 0,
    Wardrobe = 1,
    Weaponry = 2,
    Garage = 3,
    WardrobeHead = 4,
    WardrobeLegs = 5,
    GarageRobot = 6,
    CounterHigh = 7
};
enum class PreviewDummyPositions { None = 0, Wardrobe = 1, Weaponry = 2, Garage = 3 };
enum class PreviewItemPositions { None = 0, Counter = 1, Garage = 2 };

/// The mannequin's pose, handed to its animator as "AnimationType".
enum class PreviewAnimType {
    None = -1,
    Idle = 0,
    Rifle = 1,
    Pistol = 2,
    Melee = 3,
    Shotgun = 4,
    Minigun = 5,
    RPG = 6,
    Braslet = 7,
    Body = 8,
    Hands = 9,
    Legs = 10,
    Knife = 11,
    BaseBoll = 12,
    ShowMeThatShit = 13,
    AXE = 14,
    JetFly = 15,
    ShootRope = 16,
    SuperLanding = 17,
    ClimbWalls = 18,
    SuperKick = 19
};

/// How the preview room shows an item.
struct PreviewVariables {
    Engine::Ref<Engine::SceneObject> PreviewModel; ///< a template shown for the item
    PreviewCameraPositions CameraPosition = PreviewCameraPositions::Counter;
    float AdditionalCameraDistance = 0; ///< metres the camera stands back from its viewpoint
    PreviewDummyPositions DummyPosition = PreviewDummyPositions::Wardrobe;
    PreviewItemPositions ItemPosition = PreviewItemPositions::Counter;
    Engine::Vec3 PositionOffset{0, 0, 0};
    PreviewAnimType PreviewAnimation = PreviewAnimType::Idle;
    static void Describe(Engine::Fields& fields);
};

class GameItem : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    int ID = 0;
    ItemsTypes Type = ItemsTypes::None;
    Game::ShopVariables ShopVariables;
    Game::PreviewVariables PreviewVariables;

    virtual bool CanBeBought() const { return true; }
    virtual bool CanBeEquiped() const { return true; }
    /// Runs each time the catalogue is assembled.
    virtual void Init() {}
    virtual void UpdateItem() {}
    /// After the bought count has been raised.
    virtual void OnBuy() {}
    virtual void OnEquip() {}
    virtual void OnUnequip() {}
    /// The icon the shop shows: the authored one, else what the kind knows of itself.
    virtual Engine::IconCode Icon() const { return ShopVariables.ItemIcon; }
    /// The catalogue's division (category header) this item sits under, none for a division or a loose item.
    GameItem* Division() const;
};

class GameItemWeapon : public GameItem {
public:
    static void Describe(Engine::Fields& fields);
    GameItemWeapon() {
        Type = ItemsTypes::Weapon;
        PreviewVariables.CameraPosition = PreviewCameraPositions::Weaponry;
        PreviewVariables.DummyPosition = PreviewDummyPositions::Weaponry;
        PreviewVariables.PreviewAnimation = PreviewAnimType::None; // by the kind of weapon, unless authored
    }

    static constexpr float DamageLimit = 300;
    static inline float maxDamage = 0;
    static inline float minAttackDelay = 0;

    Engine::Ref<Game::Weapon> Weapon; ///< the template that goes into a slot

    void Init() override;
    Engine::IconCode Icon() const override;
};

class GameItemAmmo : public GameItem {
public:
    static void Describe(Engine::Fields& fields);
    GameItemAmmo() {
        Type = ItemsTypes::PatronContainer;
        ShopVariables.MaxAmount = 0;
        ShopVariables.InstantEquip = true;
        ShopVariables.ItemIcon = Engine::IconCode{0xF3D3};
    }

    AmmoTypes AmmoType = AmmoTypes::None;

    void Init() override;
};

class GameItemAbility;

class GameItemSkin : public GameItem {
public:
    static void Describe(Engine::Fields& fields);

    std::vector<SkinSlot> OccupiedSlots;
    std::vector<Engine::Ref<GameItemAbility>> RelatedAbilitys;
    /// What wearing it adds to the hero's stats, on top of the points spent on them.
    std::vector<Character::Stats::StatAttribute> StatAttributes;
};

/// Something attached at an attachment point of the hero (a hat, a mask).
class GameItemAccessory : public GameItemSkin {
public:
    static void Describe(Engine::Fields& fields);
    GameItemAccessory() {
        Type = ItemsTypes::Accessory;
        PreviewVariables.CameraPosition = PreviewCameraPositions::WardrobeHead;
        PreviewVariables.PreviewAnimation = PreviewAnimType::Idle;
    }

    Engine::Ref<Engine::SceneObject> ModelPrefab;
};

/// A garment of the wardrobe, drawn on the renderer of each wear slot it occupies.
class GameItemClothes : public GameItemSkin {
public:
    static void Describe(Engine::Fields& fields);
    GameItemClothes() {
        Type = ItemsTypes::Clothes;
        PreviewVariables.CameraPosition = PreviewCameraPositions::Wardrobe;
        PreviewVariables.PreviewAnimation = PreviewAnimType::Body;
    }

    std::string Garment; ///< the wardrobe's name of it ("DenimJacket")
    /// Put on and taken off together with this garment: a costume's mask, the boots of a uniform.
    std::vector<Engine::Ref<GameItemAccessory>> RelatedAccesories;
    std::vector<Engine::Ref<GameItemClothes>> RelatedCloth;
    bool HideByDefault = false;
};

class GameItemAbility : public GameItem {
public:
    static void Describe(Engine::Fields& fields);
    GameItemAbility() {
        Type = ItemsTypes::Ability;
        PreviewVariables.CameraPosition = PreviewCameraPositions::Wardrobe;
        PreviewVariables.PreviewAnimation = PreviewAnimType::ShowMeThatShit;
    }

    std::vector<Engine::Ref<GameItemSkin>> RelatedSkins;
    bool IsActive = false; ///< used with a button rather than always on

    virtual void Enable() {}
    virtual void Disable() {}
};

/// Flight itself, or, with one of the two flags, a shield against being knocked down while flying.
class GameItemFly : public GameItemAbility {
public:
    static void Describe(Engine::Fields& fields);
    Engine::Ref<Engine::SceneObject> FlyButton;
    bool ExplosionInvulnerInFly = false; ///< blasts do not knock the flyer down
    bool CollisionInvulnerInFly = false; ///< crashes do not knock the flyer down
    void Enable() override;
    void Disable() override;
};

class GameItemRope : public GameItemAbility {
public:
    static void Describe(Engine::Fields& fields);
    std::vector<Engine::Ref<Engine::SceneObject>> ShotRopeButton;
    bool UseInFly = false;
    void Enable() override;
    void Disable() override;
};

class GameItemSuperKick : public GameItemAbility {
public:
    static void Describe(Engine::Fields& fields);
    Engine::Ref<Engine::SceneObject> KickButton;
    void Enable() override;
    void Disable() override;
};

/// Lands from any height on its feet; the second kind also blasts what stands around the landing.
class GameItemSuperLanding : public GameItemAbility {
public:
    static void Describe(Engine::Fields& fields);
    bool SuperLandingExplosion = false;
    void Enable() override;
    void Disable() override;
};

class GameItemWallClimb : public GameItemAbility {
public:
    static void Describe(Engine::Fields& fields) { GameItemAbility::Describe(fields); }
    void Enable() override;
    void Disable() override;
};

class GameItemPack : public GameItem {
public:
    static void Describe(Engine::Fields& fields);
    GameItemPack() {
        Type = ItemsTypes::Pack;
        ShopVariables.InstantEquip = true;
        ShopVariables.MaxAmount = 0;
    }
    std::vector<Engine::Ref<GameItem>> PackedItems;
};

class GameItemBonus : public GameItem {
public:
    static void Describe(Engine::Fields& fields);
    GameItemBonus() { Type = ItemsTypes::Bonus; }
    BonusTypes BonusType = BonusTypes::Money;
    int BonusValue = 1;
    bool CanBeBought() const override;
};

/// A timed boost: bought units add up to its running time, which passes only while it is on and the shop is
/// closed; once it ends it cools down before it can be used again, across restarts of the game.
class GameItemPowerUp : public GameItem {
public:
    static void Describe(Engine::Fields& fields);
    GameItemPowerUp() {
        Type = ItemsTypes::PowerUp;
        ShopVariables.MaxAmount = 0;
    }

    static constexpr float updateCD = 3; ///< seconds between countdown steps
    static inline const std::string durationStorePrefix = "duration";
    static inline const std::string cdStartStorePrefix = "cdStart";

    int Duration = 60;      ///< seconds of one unit
    int64_t Cooldawn = 600; ///< seconds
    bool Paused = false;
    int RemainingDuration = 0;
    int RemainingCooldawn = 0;
    bool isActive = false;
    int64_t cdStartTime = 0; ///< file time at which the cooldown began
    float remainingUpdateCD = updateCD;

    bool CanBeEquiped() const override;
    void UpdateItem() override;
    void OnBuy() override;
    virtual void Activate();
    virtual void Deactivate();
    void Pause() { Paused = true; }
    void Continue() { Paused = false; }
    /// Refills the running time from the units bought.
    void ResetDuration();
    bool OnCooldown() const;
    /// Whole seconds of cooldown left, 0 when none.
    int CooldownLeft() const;
    /// Now as a file time: 100 ns ticks since 1601 on the local clock.
    static int64_t NowFileTime();

protected:
    void OnWake() override;
    void OnFixedStep() override;
    void Store() const;
};

/// A power-up that swaps the hero's body for another while it runs.
class GameItemPlayerChanger : public GameItemPowerUp {
public:
    static void Describe(Engine::Fields& fields);
    Engine::Ref<Engine::SceneObject> NewPlayerPrefab;
    Engine::Vec3 ModelSizeVector{1, 2, 1}; ///< the room the new body needs: across, up and ahead
    bool CanBeEquiped() const override;
    void Activate() override;
    void Deactivate() override;
};

class GameItemVehicle : public GameItem {
public:
    static void Describe(Engine::Fields& fields);
    GameItemVehicle() {
        Type = ItemsTypes::Vehicle;
        PreviewVariables.CameraPosition = PreviewCameraPositions::Garage;
        PreviewVariables.DummyPosition = PreviewDummyPositions::Garage;
        PreviewVariables.ItemPosition = PreviewItemPositions::Garage;
    }

    static inline float maxSpeed = 0;
    static inline float maxAcceleration = 0;

    Engine::Ref<Engine::SceneObject> VehiclePrefab;
    float Speed = 0, Accelation = 0;

    void Init() override;
};

} // namespace Game

template <>
struct Engine::EnumRange<Game::ItemsTypes> {
    static constexpr int First = -1;
    static constexpr int Last = 9;
};

template <>
struct Engine::EnumRange<Game::SkinSlot> {
    static constexpr int First = 0;
    static constexpr int Last = 110;
};
