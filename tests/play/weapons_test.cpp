#include "BuyWeapon.h"
#include "support/Playtest.h"

#include "engine/assets/SceneLoading.h"
#include "engine/assets/Templates.h"
#include "engine/audio/AudioClip.h"
#include "engine/input/InputRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/EventQueue.h"
#include "engine/platform/PlatformEvent.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "game/camera/CameraManager.h"
#include "game/combat/pickups/PickUp.h"
#include "game/combat/projectiles/Projectile.h"
#include "game/combat/weapons/AmmoManager.h"
#include "game/combat/weapons/PersonalWeapon.h"
#include "game/combat/weapons/RangeWeaponProjectile.h"
#include "game/combat/weapons/RangedWeapon.h"
#include "game/combat/weapons/WeaponController.h"
#include "game/combat/weapons/WeaponManager.h"
#include "game/damage/HitEntity.h"
#include "game/framework/SlowUpdateProc.h"
#include "game/framework/pools/PoolManager.h"
#include "game/framework/profile/BaseProfile.h"
#include "game/ik/IKAim.h"
#include "game/interface/shop/GameItem.h"
#include "game/interface/shop/ShopManager.h"
#include "game/player/Player.h"
#include "game/player/aiming/TargetManager.h"
#include "game/player/combo/ComboEffects.h"
#include "game/player/combo/ComboManager.h"
#include "game/player/controller/AnimationController.h"
#include "game/player/values/PlayerInfoManager.h"
#include "game/vehicles/VehicleStatus.h"

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <tuple>

using namespace Engine;
using namespace Testing;
using Game::WeaponController;

namespace {

constexpr float MeleeReach = 2; ///< metres: a dummy closer than this stands in front of the hero

/// The world scene with the hero armed, facing down the street, and a target dummy where the crosshair points.
class WeaponsPlaytest : public Playtest {
protected:
    void Enter(bool relaunched = false) {
        if (!relaunched) Start("Boot", {1280, 720});
        Game::BaseProfile::SetPerformanceDetected(true);
        SceneLoading::Load("Game", LoadMode::Single);
        WaitForScene("Game");
        Seconds(3.2);
        auto players = Game().GetWorld().FindWithTag("Player");
        ASSERT_FALSE(players.empty());
        hero = players.front()->Get<Game::Character::Player>();
        ASSERT_NE(hero, nullptr);
        // Ten metres south of the start the street ahead of the view is open, whichever way the game started
        // him facing: the ring of trees about the first quest's light stands north-east of the start.
        hero->GetTransform().SetPosition(hero->GetTransform().Position() + Vec3(0, 0, -10));
        hero->GetTransform().SetEuler({0, 90, 0});
        auto* cameras = Game::Character::CameraManager::Instance();
        cameras->SetCameraTarget(&hero->GetTransform());
        cameras->GetCurrentCameraMode()->Reset(); // the view swings behind him at once, not from where he woke
        Seconds(1.5);
        controller = hero->Get<WeaponController>();
        ASSERT_NE(controller, nullptr);
    }
    void Fire(bool held) { InputRegistry::Current().SetButton("Fire", held); }
    /// Buys the rifle, takes it in hand and fires three of its 30 loaded rounds; `total` is what it had in all
    /// before.
    void FireThreeRifleRounds(int& total) {
        rifleSlot = BuyWeapon("CombatRifle");
        ASSERT_GT(rifleSlot, 0);
        controller->ChooseSlot(rifleSlot);
        Frames(2);
        auto* rifle = dynamic_cast<Game::RangedWeapon*>(controller->currentWeapon.Get());
        ASSERT_NE(rifle, nullptr);
        total = rifle->AmmoCount();
        Fire(true);
        ASSERT_TRUE(RunUntil([&] { return rifle->AmmoInCartridgeCount() <= 27; }, std::chrono::seconds(5)));
        Fire(false);
        Frames(2);
        ASSERT_EQ(rifle->AmmoInCartridgeCount(), 27);
    }
    /// After a relaunch: the rifle in hand again has `total` rounds in all, cartridge and reserve.
    void ExpectRifleRoundsAfterARelaunch(int total) {
        Enter(true);
        controller->ChooseSlot(rifleSlot);
        Frames(2);
        auto* rifle = dynamic_cast<Game::RangedWeapon*>(controller->currentWeapon.Get());
        ASSERT_NE(rifle, nullptr) << "the rifle bought is still in its slot";
        EXPECT_EQ(rifle->AmmoCount(), total) << "the 27 rounds still in the rifle are kept";
    }
    void SuperPower(bool held) {
        InputRegistry::Current().SetButton("Fire1", held);
        Fire(held);
    }
    /// The world point `distance` metres along the crosshair's ray.
    Vec3 AlongCrosshair(float distance) const {
        Ray ray = Game::Character::CharacterController::TargetManager::Instance()->GetCameraScreenPointToRay();
        return ray.Origin + ray.Direction * distance;
    }
    /// A dummy held still with its chest on the crosshair, `distance` metres ahead of the camera.
    Game::HitEntity& Dummy(float distance, const char* kind = "weapons/TargetDummy") {
        SceneObject* dummy = Templates::Spawn(kind);
        EXPECT_NE(dummy, nullptr);
        dummy->Get<RigidBody>()->SetKinematic(true);
        dummy->GetTransform().SetPosition(AlongCrosshair(distance) - Vec3(0, 1.2f, 0));
        if (distance < MeleeReach) { // face to face with the hero
            const Transform& body = hero->GetTransform();
            dummy->GetTransform().SetPosition(body.Position() + body.Forward() * distance);
        }
        dummy->GetTransform().SetEuler({0, -90, 0});
        auto* entity = dummy->Get<Game::HitEntity>();
        entity->Initialization(true, true);
        return *entity;
    }
    Game::GameItemWeapon& Item(const std::string& weapon) {
        SceneObject* item = Templates::Get("weapons/items/" + weapon);
        EXPECT_NE(item, nullptr) << weapon;
        return *item->Get<Game::GameItemWeapon>();
    }
    /// Puts the weapon into a free slot for this run and takes it in hand.
    void Hold(const std::string& weapon) {
        Game::GameItemWeapon& item = Item(weapon);
        int slot = WeaponController::GetTargetSlot(*item.Weapon) == Game::WeaponSlotTypes::None
                       ? 0
                       : controller->WeaponSet.FirstSlotOfType(WeaponController::GetTargetSlot(*item.Weapon));
        if (slot < 0) slot = 6;
        if (slot > 0) controller->EquipWeapon(item, slot, true);
        controller->ChooseSlot(slot);
        Seconds(0.8); // the last weapon's kick settles before the next takes aim
    }
    std::string AmmoText() const { return controller->AmmoText ? controller->AmmoText->Content : ""; }

    Game::Character::Player* hero = nullptr;
    WeaponController* controller = nullptr;
    int rifleSlot = -1; ///< where the rifle bought went
};

struct WeaponCase {
    const char* Weapon;
    float Distance; ///< metres from the camera to the dummy
    double Seconds; ///< of holding fire
};

// Every weapon of the catalogue, each used on a dummy: blades and fists at arm's length, guns across the
// street, launchers far enough for their blast not to reach the hero.
const WeaponCase Arsenal[] = {
    {"Fists", 0.9f, 1.5},      {"Baton", 1.0f, 1.5},       {"Bat", 1.1f, 1.5},
    {"SmallKnife", 0.8f, 1.5}, {"Crowbar", 1.0f, 1.5},     {"GolfClub", 1.1f, 1.5},
    {"Knife", 0.8f, 1.5},      {"Axe", 1.1f, 1.8},         {"PlasmaBlades", 1.0f, 1.5},
    {"ServicePistol", 12, 1},  {"HeavyRevolver", 12, 1.5}, {"HeavyPistol", 12, 1},
    {"MachinePistol", 12, 1},  {"CombatRifle", 14, 1},     {"Carbine", 14, 1},
    {"MachineGun", 14, 1},     {"Minigun", 14, 2.5},       {"Shotgun", 9, 1.2},
    {"ShortShotgun", 8, 1},    {"AutoShotgun", 9, 1},      {"Blaster", 12, 1},
    {"Lasergun", 14, 1},       {"Railgun", 16, 2},         {"Launcher", 16, 2.5},
    {"RPG", 18, 1.5},          {"MultiRocket", 18, 1.5},
};

/// What tells one weapon from another in play: what is seen, what is heard and what it does.
struct Traits {
    const void *model = nullptr, *attack = nullptr, *hit = nullptr;
    float damage = 0, delay = 0, reach = 0;
    int cartridge = 0;
    auto Sound() const { return std::pair(attack, hit); }
    auto Numbers() const { return std::tuple(damage, delay, reach, cartridge); }
};

Traits TraitsOf(const Game::Weapon& weapon) {
    Traits found{nullptr,       weapon.SoundAttack.Get(), weapon.SoundHit.Get(),
                 weapon.Damage, weapon.AttackDelay,       weapon.AttackDistance};
    if (SceneObject* model = weapon.Owner().Find("Model"))
        if (auto* mesh = model->Get<MeshRenderer>()) found.model = mesh->SharedMesh.get();
    if (auto* gun = dynamic_cast<const Game::RangedWeapon*>(&weapon)) found.cartridge = gun->AmmoCartridgeCapacity;
    return found;
}

/// Degrees between the barrel of the gun in hand, from behind its grip to its muzzle, and the way to `target`.
float BarrelOffTarget(const Game::RangedWeapon& gun, Vec3 target) {
    const Transform& muzzle = *gun.Muzzle;
    Vec3 barrel = gun.Pole ? muzzle.Position() - gun.Pole->Position() : muzzle.Forward();
    return Math::Angle(barrel, target - muzzle.Position());
}

TEST_F(WeaponsPlaytest, EveryWeaponOfTheCatalogueHurtsATargetItIsUsedOn) {
    Enter();
    std::map<std::string, Traits> seen;
    for (const WeaponCase& use : Arsenal) {
        SCOPED_TRACE(use.Weapon);
        Hold(use.Weapon);
        ASSERT_NE(controller->currentWeapon.Get(), nullptr);
        EXPECT_EQ(std::string(Engine::EnumName(controller->currentWeapon->WeaponNameInList)), use.Weapon);
        seen[use.Weapon] = TraitsOf(*controller->currentWeapon);
        Game::HitEntity& target = Dummy(use.Distance);
        target.Immortal = true; // every hit is recorded, none ends the dummy
        Frames(2);
        Fire(true);
        Seconds(0.25); // into the shot, before a launcher's reload lowers it
        if (auto* gun = dynamic_cast<Game::RangedWeapon*>(controller->currentWeapon.Get())) {
            EXPECT_NE(gun->Pole.Get(), nullptr) << "a gun is aimed along its own barrel";
            EXPECT_LT(BarrelOffTarget(*gun, AlongCrosshair(use.Distance)), 10.0f) << "the barrel points at the target";
        }
        if (std::string(use.Weapon) == "RPG") {
            Seconds(0.3); // the rocket's flight across the street
            Screenshot("weapons-rocket-blast");
            // Reloading, the tube stays along the street rather than standing up from the hand.
            for (int look = 0; look < 3; ++look, Seconds(0.4))
                EXPECT_LT(controller->currentWeapon->GetTransform().Forward().y, 0.5f) << "the launcher points up";
        }
        Seconds(use.Seconds - 0.25);
        if (std::string(use.Weapon) == "CombatRifle") Screenshot("weapons-gunfight");
        if (std::string(use.Weapon) == "Bat") Screenshot("weapons-bat-swing");
        if (std::string(use.Weapon) == "Minigun") Screenshot("weapons-minigun");
        if (std::string(use.Weapon) == "Lasergun") Screenshot("weapons-lasergun");
        Fire(false);
        Seconds(use.Distance > 15 ? 1.5 : 0.4);
        EXPECT_GT(target.LastDamage, 0) << "the dummy was hit";
        Engine::Destroy(target.Owner());
        Frames(1);
    }
    // The table holds the whole catalogue, and no two weapons look, sound or hit the same.
    size_t catalogue = 0;
    for (Game::WeaponNameList name : Engine::EnumValues<Game::WeaponNameList>()) catalogue += int(name) >= 0;
    EXPECT_EQ(seen.size(), catalogue);
    for (auto a = seen.begin(); a != seen.end(); ++a) {
        if (a->first != "Fists") {
            EXPECT_NE(a->second.model, nullptr) << a->first << " has a model";
        }
        EXPECT_NE(a->second.attack, nullptr) << a->first << " has a sound";
        for (auto b = std::next(a); b != seen.end(); ++b) {
            EXPECT_TRUE(a->second.model == nullptr || a->second.model != b->second.model)
                << a->first << " " << b->first;
            EXPECT_NE(a->second.Sound(), b->second.Sound()) << a->first << " and " << b->first << " sound alike";
            EXPECT_NE(a->second.Numbers(), b->second.Numbers()) << a->first << " and " << b->first;
        }
    }
}

// A punch hides the crosshair until the blow is let go. With a gun, auto-aim holds the crosshair red on a target
// until the trigger is pulled; while firing, the aim is the player's own and the crosshair turns white again.
TEST_F(WeaponsPlaytest, TheCrosshairHidesForAPunchAndAutoAimLetsGoOfTheTargetWhileFiring) {
    Enter();
    auto* aim = Game::Character::CharacterController::TargetManager::Instance();
    ASSERT_NE(aim, nullptr);
    Ui::Image& crosshair = *aim->CrosshairImage;
    auto colour = [&] { return crosshair.Colour.value_or(Color{}); };

    Hold("Fists");
    Game::HitEntity& sparring = Dummy(0.9f);
    sparring.Immortal = true;
    ASSERT_TRUE(crosshair.Enabled());
    Fire(true);
    EXPECT_TRUE(RunUntil([&] { return aim->HideCrosshair && !crosshair.Enabled(); }, std::chrono::seconds(1)))
        << "no crosshair over a punch";
    Fire(false);
    EXPECT_TRUE(RunUntil([&] { return !aim->HideCrosshair && crosshair.Enabled(); }, std::chrono::seconds(2)))
        << "the crosshair is back once the blow is done";
    Engine::Destroy(sparring.Owner());

    Hold("ServicePistol");
    Game::HitEntity& target = Dummy(12);
    target.Immortal = true;
    ASSERT_TRUE(RunUntil([&] { return aim->AutoAimTarget && colour() == aim->TargetColor; }, std::chrono::seconds(1)))
        << "auto-aim finds the dummy";
    EXPECT_TRUE(aim->MoveCrosshair);
    Fire(true);
    EXPECT_TRUE(RunUntil([&] { return !aim->MoveCrosshair && colour() == aim->CrosshairColor; },
                         std::chrono::milliseconds(300)))
        << "firing, the crosshair no longer follows the target";
    EXPECT_TRUE(crosshair.Enabled()) << "a gun keeps its crosshair";
    Fire(false);
    EXPECT_TRUE(RunUntil([&] { return aim->MoveCrosshair && colour() == aim->TargetColor; }, std::chrono::seconds(1)))
        << "the trigger free, auto-aim takes the target again";
}

TEST_F(WeaponsPlaytest, AGunPutAwayGivesTheAimingArmBackItsHand) {
    Enter();
    Game::TessavarIK::IKAim* arm = hero->AnimController()->AimRightArm.Get();
    ASSERT_NE(arm, nullptr);
    const Transform* hand = arm->Muzzle.Get();
    for (const char* gun : {"ServicePistol", "Blaster"}) { // fed with rounds, and with stamina
        Hold(gun);
        EXPECT_NE(arm->Muzzle.Get(), hand) << gun << " aims along its barrel";
        Hold("Fists");
        EXPECT_EQ(arm->Muzzle.Get(), hand) << gun << " put away";
    }
}

TEST_F(WeaponsPlaytest, TheMinigunSpinsUpBeforeItsFirstRoundAndThenCutsTheTargetDown) {
    Enter();
    Hold("Minigun");
    auto* gun = dynamic_cast<Game::MinigunRangedWeapon*>(controller->currentWeapon.Get());
    ASSERT_NE(gun, nullptr);
    Game::HitEntity& target = Dummy(14);
    target.Immortal = true;
    int loaded = gun->AmmoInCartridgeCount();
    Fire(true);
    Seconds(0.3);
    EXPECT_EQ(gun->AmmoInCartridgeCount(), loaded) << "still spinning up";
    Seconds(1.5);
    // A passer-by who walks into the stream takes its first rounds; the target is reached once he is down.
    EXPECT_TRUE(RunUntil([&] { return target.LastDamage > 0; }, std::chrono::seconds(3))) << "the target is hit";
    Fire(false);
    ASSERT_NE(gun->RotatedObject.Get(), nullptr);
    EXPECT_LT(Math::Angle(gun->RotatedObject->GetTransform().Forward(), gun->GetTransform().Forward()), 5.0f)
        << "the barrels spin about their own axis and stay along the gun";
    EXPECT_LT(gun->AmmoInCartridgeCount(), loaded - 5);
}

TEST_F(WeaponsPlaytest, ARifleCountsItsRoundsReloadsAndKeepsTheReserveAcrossARestart) {
    Enter();
    rifleSlot = BuyWeapon("CombatRifle");
    ASSERT_GT(rifleSlot, 0);
    controller->ChooseSlot(rifleSlot);
    Frames(2);
    auto* rifle = dynamic_cast<Game::RangedWeapon*>(controller->currentWeapon.Get());
    ASSERT_NE(rifle, nullptr);
    Game::JointAmmoContainer* reserve = Game::AmmoManager::Instance()->GetContainer(Game::AmmoTypes::mm556);
    ASSERT_NE(reserve, nullptr);
    int total = rifle->AmmoCount();
    EXPECT_EQ(AmmoText(), "30 / " + std::to_string(total - 30)) << "taken out loaded";
    Screenshot("weapons-rifle-hud");
    Fire(true);
    while (rifle->AmmoInCartridgeCount() > 27) Frames(1);
    Fire(false);
    Frames(2);
    EXPECT_EQ(rifle->AmmoInCartridgeCount(), 27);
    controller->ActivateFists(); // the cartridge goes back to the reserve, which is kept
    EXPECT_EQ(reserve->AmmoCount(), total - 3);

    Relaunch();
    Enter(true);
    controller->ChooseSlot(rifleSlot);
    Frames(2);
    rifle = dynamic_cast<Game::RangedWeapon*>(controller->currentWeapon.Get());
    ASSERT_NE(rifle, nullptr) << "the rifle bought is still in its slot";
    EXPECT_EQ(rifle->AmmoCount(), total - 3) << "cartridge and reserve are three lower after the restart";

    Game::PickUpManager::Instance()->GenerateBulletsOnPoint(hero->GetTransform().Position(), Game::AmmoTypes::mm556);
    Seconds(0.5);
    reserve = Game::AmmoManager::Instance()->GetContainer(Game::AmmoTypes::mm556);
    int stack = reserve->StackAmount();
    EXPECT_EQ(rifle->AmmoCount(), total - 3 + stack) << "the pick-up adds one stack";
    Game::Character::PlayerInfoManager::SetMoney(10000);
    auto* ammo = Templates::Get("weapons/ammo/mm556")->Get<Game::GameItemAmmo>();
    ASSERT_TRUE(Game::ShopManager::Buy(*ammo));
    EXPECT_EQ(rifle->AmmoCount(), total - 3 + 2 * stack) << "a purchase after a pick-up keeps both";
}

// Leaving for the menu with a gun in hand puts what is loaded back with the reserve, as putting it away does.
TEST_F(WeaponsPlaytest, LeavingForTheMenuWithAGunInHandLosesNoLoadedRound) {
    Enter();
    int total = 0;
    FireThreeRifleRounds(total);
    if (HasFatalFailure()) return;
    Tap("PauseButton");
    Seconds(0.4);
    Tap("Exit");
    Frames(2);
    Tap("Yes");
    WaitForScene("Menu");

    Relaunch();
    ExpectRifleRoundsAfterARelaunch(total - 3);
}

// Quitting the game straight from play with a gun in hand keeps what is loaded, as leaving for the menu does.
TEST_F(WeaponsPlaytest, QuittingFromPlayWithAGunInHandLosesNoLoadedRound) {
    Enter();
    int total = 0;
    FireThreeRifleRounds(total);
    if (HasFatalFailure()) return;
    Relaunch();
    ExpectRifleRoundsAfterARelaunch(total - 3);
}

// The blaster shoots the hero's stamina. Taken out winded, or after a ride, it must not take the cells of the
// laser gun's shared reserve into a cartridge that it never uses and never gives back.
TEST_F(WeaponsPlaytest, TheBlasterTakenOutWindedLeavesTheSharedCellsAlone) {
    Enter();
    int slot = BuyWeapon("Blaster");
    ASSERT_GT(slot, 0);
    Game::JointAmmoContainer* cells = Game::AmmoManager::Instance()->GetContainer(Game::AmmoTypes::Battery);
    ASSERT_NE(cells, nullptr);
    const int before = cells->AmmoCount();
    ASSERT_GT(before, 0);
    for (int round = 0; round < 3; ++round) {
        hero->stats.stamina.Current = 3; // not enough for one shot
        controller->ChooseSlot(slot);
        Frames(2);
        auto* blaster = dynamic_cast<Game::EnergyAmmoRangedWeapon*>(controller->currentWeapon.Get());
        ASSERT_NE(blaster, nullptr);
        EXPECT_EQ(blaster->AmmoInCartridgeCount(), 0) << "no shot left in a winded hero";
        controller->CheckReloadOnWakeUp(); // what getting into or out of a car does
        controller->ActivateFists();
        Frames(2);
    }
    EXPECT_EQ(cells->AmmoCount(), before);
    EXPECT_EQ(Game::ShopManager::GetBIValue(cells->GameItemAmmo->ID, false), before) << "nor is less saved";
}

// A new hero carries his fists, the bat and the loaded service pistol; the slots for every other kind of gun are
// there and free, and each gun bought goes into its own.
TEST_F(WeaponsPlaytest, ANewHeroCarriesTheBatAndThePistolAndBuysTheRestIntoFreeSlots) {
    Enter();
    auto heldIn = [&](int slot) {
        Game::Weapon* held =
            controller->WeaponSet.ValidIndex(slot) ? controller->WeaponSet.WeaponInSlot(slot) : nullptr;
        return held ? std::string(Engine::EnumName(held->WeaponNameInList)) : std::string("nothing");
    };
    EXPECT_EQ(heldIn(1), "Bat");
    EXPECT_EQ(heldIn(2), "ServicePistol");
    controller->ChooseSlot(2);
    Frames(2);
    EXPECT_EQ(AmmoText(), "12 / 48") << "the pistol comes loaded from its 60 rounds";
    controller->ActivateFists();
    Frames(2);
    ASSERT_NE(controller->currentWeapon.Get(), nullptr);
    EXPECT_EQ(std::string(Engine::EnumName(controller->currentWeapon->WeaponNameInList)), "Fists");

    const std::tuple<const char*, int> bought[] = {{"CombatRifle", 3}, {"Shotgun", 4}, {"RPG", 5}, {"Launcher", 6}};
    for (const auto& [weapon, slot] : bought) {
        SCOPED_TRACE(weapon);
        EXPECT_TRUE(controller->WeaponSlotIsEmpty(slot)) << "a new hero has no " << weapon;
        EXPECT_TRUE(controller->WeaponSet.Slots[size_t(slot)].Available()) << "its slot is free, not for sale";
        EXPECT_EQ(BuyWeapon(weapon), slot);
        EXPECT_EQ(heldIn(slot), weapon);
    }
}

// In the weapon-choice panel an empty slot is drawn faint and cannot be chosen; a filled one is drawn whole.
// The rifle he bought goes into the first long-gun slot; the second stays empty.
TEST_F(WeaponsPlaytest, TheWeaponChoicePanelShowsAnEmptySlotAsEmpty) {
    Enter();
    ASSERT_EQ(BuyWeapon("CombatRifle"), 3);
    ASSERT_TRUE(controller->WeaponSlotIsEmpty(4));
    TapKey("Tab");
    Seconds(0.5);
    std::map<std::string, Game::UIWeaponHelper*> slots;
    for (auto* helper : Game().GetWorld().FindAll<Game::UIWeaponHelper>())
        if (helper->Owner().ActiveInHierarchy()) slots[helper->Owner().Name()] = helper;
    ASSERT_TRUE(slots.count("SlotLongGun2") && slots.count("SlotLongGun"));
    auto alphaOf = [](Game::UIWeaponHelper& slot) {
        auto* icon = slot.Owner().Get<Engine::Ui::Image>();
        return icon && icon->Colour ? icon->Colour->a : 1.0f;
    };
    auto captionAlphaOf = [](Game::UIWeaponHelper& slot) {
        auto* caption = slot.Owner().GetInChildren<Engine::Ui::Text>();
        return caption && caption->Colour ? caption->Colour->a : 1.0f;
    };
    Screenshot("weapons-choice-empty-shotgun-slot");
    EXPECT_LT(alphaOf(*slots["SlotLongGun2"]), 0.5f);
    EXPECT_LT(captionAlphaOf(*slots["SlotLongGun2"]), 0.5f);
    EXPECT_FALSE(slots["SlotLongGun2"]->Owner().Get<Engine::Ui::Button>()->Interactable)
        << "an empty slot cannot be chosen";
    EXPECT_EQ(alphaOf(*slots["SlotLongGun"]), 1.0f);
    EXPECT_EQ(captionAlphaOf(*slots["SlotLongGun"]), 1.0f);
    EXPECT_TRUE(slots["SlotLongGun"]->Owner().Get<Engine::Ui::Button>()->Interactable);
}

// Slots that take the same guns bear one name on the weapon-choice panel, a second one told apart by its number:
// a shotgun put into the first long-gun slot leaves no empty slot that reads as the shotgun's own.
TEST_F(WeaponsPlaytest, SlotsThatTakeTheSameGunsBearOneNameOnTheWeaponChoicePanel) {
    Enter();
    TapKey("Tab");
    Seconds(0.5);
    std::map<int, std::set<std::string>> kinds; // slot type -> the names of its empty or locked slots
    int named = 0;
    for (auto* helper : Game().GetWorld().FindAll<Game::UIWeaponHelper>()) {
        if (!helper->Owner().ActiveInHierarchy() || dynamic_cast<Game::UIWeaponSpecialHelper*>(helper)) continue;
        Game::WeaponSlot* slot = helper->RelatedSlot();
        ASSERT_NE(slot, nullptr) << helper->Owner().Name();
        if (slot->WeaponPrefab && !helper->SlotIsLocked()) continue; // a filled slot names its weapon
        auto* caption = helper->Owner().GetInChildren<Engine::Ui::Text>();
        ASSERT_NE(caption, nullptr) << helper->Owner().Name();
        std::string kind = caption->Content;
        if (kind.size() > 2 && kind[kind.size() - 2] == ' ' && std::isdigit(static_cast<unsigned char>(kind.back())))
            kind.resize(kind.size() - 2);
        kinds[int(slot->WeaponSlotType)].insert(kind);
        ++named;
    }
    Screenshot("weapons-choice-slot-names");
    ASSERT_GE(named, 6) << "a new hero's long-gun, heavy and any-gun slots are empty or locked, two of each";
    std::set<std::string> distinct;
    for (const auto& [type, names] : kinds) {
        std::string all;
        for (const std::string& name : names) all += " \"" + name + "\"";
        EXPECT_EQ(names.size(), 1u) << "the slots of type " << type << " are named" << all;
        distinct.insert(*names.begin());
    }
    EXPECT_EQ(distinct.size(), kinds.size()) << "slots that take different guns bear different names";
}

TEST_F(WeaponsPlaytest, DroppedMoneyAndHealthTurnAndAreTakenOnceAndOnlyWhenNeeded) {
    Enter();
    Game::PickUpManager& pickups = *Game::PickUpManager::Instance();
    // The street's own money waits near the start, and taking it pays.
    Game::MoneyPickup* street = nullptr;
    for (Game::MoneyPickup* coin : Game().GetWorld().FindAll<Game::MoneyPickup>())
        if (Engine::Math::Length(coin->GetTransform().Position() - hero->GetTransform().Position()) < 60) street = coin;
    ASSERT_NE(street, nullptr) << "a money pick-up within 60 m of the start";
    Vec3 spot = street->GetTransform().Position();
    int purse = Game::Character::PlayerInfoManager::Money();
    hero->GetTransform().SetPosition(spot);
    Seconds(0.5);
    EXPECT_GT(Game::Character::PlayerInfoManager::Money(), purse);
    EXPECT_FALSE(street->Owner().ActiveSelf());
    hero->GetTransform().SetPosition(spot - hero->GetTransform().Forward() * 40.0f);
    Seconds(0.5);
    Vec3 ahead = hero->GetTransform().Position() + hero->GetTransform().Forward() * 3.0f;
    pickups.GenerateMoneyOnPoint(ahead);
    pickups.GenerateHealthPackOnPoint(ahead + Vec3(0, 0, 1.5f), Game::PickUpManager::HealthPackType::Medium);
    pickups.GenerateBulletsOnPoint(ahead + Vec3(0, 0, -1.5f), Game::AmmoTypes::cal12);
    // The streets live on meanwhile, and people who die there drop their own; these three lie ahead.
    auto ours = [&] {
        std::vector<Game::PickUp*> near;
        for (const auto& drop : pickups.DropedPickups())
            if (drop && Math::Distance(drop->GetTransform().Position(), ahead) < 2.5f) near.push_back(drop.Get());
        return near;
    };
    ASSERT_EQ(ours().size(), 3u);
    Game::PickUp* money = ours()[0];
    Quat before = money->RotateCenter->GetTransform().LocalRotation();
    Seconds(0.5);
    EXPECT_LT(std::abs(glm::dot(before, money->RotateCenter->GetTransform().LocalRotation())), 0.9999f) << "it turns";
    Screenshot("weapons-pickups");
    int cash = Game::Character::PlayerInfoManager::Money();
    hero->GetTransform().SetPosition(ahead);
    Seconds(0.5);
    hero->GetTransform().SetPosition(ahead + Vec3(0, 0, 1.5f));
    Seconds(0.5);
    int gained = Game::Character::PlayerInfoManager::Money() - cash;
    EXPECT_GE(gained, 80);
    EXPECT_LE(gained, 120);
    EXPECT_TRUE(ScreenShows(std::to_string(gained) + " money"));
    ASSERT_EQ(ours().size(), 2u) << "at full health the pack stays";
    hero->OnHit(Game::DamageType::Instant, nullptr, 60, Vec3(0), Vec3(0), 0);
    float hurt = hero->Health.Current;
    hero->GetTransform().SetPosition(ahead + Vec3(0, 0, 3));
    Seconds(0.2);
    hero->GetTransform().SetPosition(ahead + Vec3(0, 0, 1.5f));
    Seconds(0.5);
    EXPECT_NEAR(hero->Health.Current, std::min(hero->Health.Max, hurt + 0.4f * hero->Health.Max), 1.0f);
    EXPECT_TRUE(ScreenShows("+40HP"));

    for (int i = 0; i < 21; ++i) pickups.GenerateMoneyOnPoint(ahead + Vec3(10, 0, float(i)));
    EXPECT_EQ(pickups.DropedPickups().size(), Game::PickUpManager::MaxPlacedPickups) << "the oldest make room";
}

TEST_F(WeaponsPlaytest, TheSuperPowerBreathesFireThatBurnsOnAndAColdShotCostsOneCharge) {
    Enter();
    Game::PersonalWeapon& power = *controller->PersonalWeapon;
    Game::HitEntity& target = Dummy(10);
    float health = target.Health.Current;
    SuperPower(true);
    Seconds(0.3);
    EXPECT_FALSE(power.VfxContainer->ActiveSelf()) << "the flame comes after 0.4 s";
    Seconds(0.4);
    EXPECT_TRUE(power.VfxContainer->ActiveSelf());
    EXPECT_EQ(power.EnergyCurrent(), 4);
    Seconds(0.6);
    Screenshot("weapons-flame");
    Seconds(0.6);
    EXPECT_EQ(power.EnergyCurrent(), 3);
    SuperPower(false);
    Frames(2);
    EXPECT_FALSE(power.VfxContainer->ActiveSelf()) << "releasing stops the flame";
    EXPECT_EQ(controller->currentWeapon->WeaponNameInList, Game::WeaponNameList::Fists);
    float afterFlame = target.Health.Current;
    Seconds(2);
    EXPECT_LT(target.Health.Current, afterFlame) << "the target burns on after the flame";
    EXPECT_LT(target.Health.Current, health);

    Game::HitEntity& cold = Dummy(12);
    cold.Immortal = true;
    TapKey("2"); // the frost, chosen from the keyboard
    ASSERT_EQ(power.GetMode(), int(Game::PersonalWeaponType::Cold));
    // The hud's mode buttons tell which power is chosen.
    const Color main = Ui::Theme::Current().Colour("Main");
    auto modes = Game().GetWorld().FindAll<Game::UIWeaponSpecialHelper>();
    ASSERT_EQ(modes.size(), 2u);
    for (auto* mode : modes) {
        const bool chosen = mode->RelatedSlotIndex == int(Game::PersonalWeaponType::Cold);
        EXPECT_EQ(mode->ButtonIcon->Colour == main, chosen) << mode->RelatedSlotIndex;
    }
    power.energyRecharger = Game::SlowUpdateProc([] {}, 1000); // no charge comes back during the shot
    Seconds(1);
    int charges = power.EnergyCurrent();
    SuperPower(true);
    for (int frame = 0; frame < 120 && power.EnergyCurrent() == charges; ++frame) Frames(1);
    SuperPower(false);
    Seconds(0.6);
    Screenshot("weapons-frost");
    EXPECT_EQ(power.EnergyCurrent(), charges - 1) << "one shot, one charge";
    EXPECT_GT(cold.LastDamage, 0) << "the frost shot struck";
}

} // namespace

TEST_F(WeaponsPlaytest, ElevenQuickPistolKillsFillTheComboMeterShowTheBuffsOnTheGunAndLevelTheHeroUp) {
    using namespace Game::Character;
    Enter();
    Hold("ServicePistol");
    Game::Weapon* pistol = controller->currentWeapon.Get();
    ASSERT_NE(pistol, nullptr);
    auto* damage = pistol->Get<DamageBurstCombo>();
    SceneObject* speedObject = pistol->Owner().Find("Combos/Speed");
    ASSERT_TRUE(damage && speedObject);
    auto* speed = speedObject->Get<SpeedBurstCombo>();
    auto* fire = pistol->Owner().Find("Combos/DamageFX/Sparks")->Get<ParticleSystem>();
    SceneObject* trail = pistol->Owner().Find("Combos/SpeedFX/Trail");
    ComboManager* combos = ComboManager::Instance();
    SceneObject* levelUpGlow = hero->Owner().Find("LevelUpEffect/Glow");
    ASSERT_TRUE(combos && speed && fire && trail && levelUpGlow);
    bool glowed = false;
    const float baseDamage = pistol->Damage;
    const int level = Game::Character::PlayerInfoManager::Level();
    double previousKill = Time::Now();
    for (int kill = 1; kill <= 11; ++kill) {
        SCOPED_TRACE(kill);
        Game::HitEntity& target = Dummy(10);
        target.Health.Max = target.Health.Current = 30; // a pedestrian's share: two rounds of the pistol
        Fire(true);
        ASSERT_TRUE(RunUntil([&] { return target.IsDead(); }, std::chrono::seconds(6)));
        Fire(false);
        EXPECT_LT(Time::Now() - previousKill, 18) << "inside the streak's window";
        previousKill = Time::Now();
        Frames(2);
        EXPECT_EQ(combos->ComboMeterText->Content, "X" + std::to_string(kill) + " COMBO with Service Pistol");
        EXPECT_EQ(damage->IsActive(), kill >= 2) << "the burst starts at the second kill";
        EXPECT_EQ(fire->IsPlaying(), kill >= 2);
        EXPECT_EQ(speed->IsActive(), kill >= 5);
        EXPECT_EQ(trail->ActiveSelf(), kill >= 5);
        if (kill == 6) Screenshot("weapons-combo-buffs");
        if (levelUpGlow->ActiveSelf() && !glowed) Screenshot("weapons-level-up");
        glowed = glowed || levelUpGlow->ActiveSelf();
        Engine::Destroy(target.Owner());
        Seconds(0.3);
    }
    EXPECT_GT(pistol->Damage, baseDamage);
    EXPECT_TRUE(combos->ComboPanel->Owner().ActiveInHierarchy());
    EXPECT_EQ(Game::Character::PlayerInfoManager::Level(), level + 1) << "1100 experience for eleven kills";
    EXPECT_EQ(Game::Character::PlayerInfoManager::UpgradePoints(), 1);
    EXPECT_TRUE(glowed) << "the level up lights the hero";
    Screenshot("weapons-combo-meter");
    Seconds(19);
    EXPECT_FALSE(combos->ComboPanel->Owner().ActiveInHierarchy()) << "the meter goes with the window";
    EXPECT_FALSE(damage->IsActive());
    EXPECT_FLOAT_EQ(pistol->Damage, baseDamage);
}

TEST_F(WeaponsPlaytest, AHeldPistolKeepsItsRateOfFireAfterSlowFrames) {
    Enter();
    Hold("ServicePistol");
    auto* gun = dynamic_cast<Game::RangedWeapon*>(controller->currentWeapon.Get());
    ASSERT_NE(gun, nullptr);
    // A slow phone's hitch: frames too long for the simulation to catch up with, as at a district's load.
    for (int i = 0; i < 40; ++i) Game().Frame(0.1f);
    const int loaded = gun->AmmoInCartridgeCount();
    Fire(true);
    Seconds(2);
    Fire(false);
    // One round every 0.3 s: six or seven in two seconds, not the one that a cooldown on the wrong clock lets out.
    EXPECT_LE(gun->AmmoInCartridgeCount(), loaded - 5);
}

// Someone punching the hero stands inside the reach of the pistol's barrel: its muzzle lies in him or past him,
// and every round must still land on the man under the crosshair, as it does across the street.
TEST_F(WeaponsPlaytest, APistolHitsTheManUnderTheCrosshairFromArmsLengthToAcrossTheStreet) {
    Enter();
    Hold("ServicePistol");
    auto* gun = dynamic_cast<Game::RangedWeapon*>(controller->currentWeapon.Get());
    ASSERT_NE(gun, nullptr);
    auto* aim = Game::Character::CharacterController::TargetManager::Instance();
    for (float distance : {0.4f, 0.6f, 1.1f, 3.0f}) { // metres ahead of the hero
        SceneObject* man = Templates::Spawn("weapons/TargetDummy");
        ASSERT_NE(man, nullptr);
        man->Get<RigidBody>()->SetKinematic(true);
        man->GetTransform().SetEuler({0, -90, 0});
        // He keeps under the crosshair that far ahead of the hero, as a man punching him presses on as he is
        // pushed off (closer than their two bodies allow, they push apart).
        auto pressOn = [&] {
            const Transform& body = hero->GetTransform();
            Ray ray = aim->GetCameraScreenPointToRay();
            float along = (distance - Math::Dot(ray.Origin - body.Position(), body.Forward())) /
                          Math::Dot(ray.Direction, body.Forward());
            man->GetTransform().SetPosition(ray.GetPoint(along) - Vec3(0, 1.2f, 0));
        };
        pressOn();
        auto& target = *man->Get<Game::HitEntity>();
        target.Initialization(true, true);
        target.Immortal = true;
        Frames(2);
        RaycastHit sighted;
        Ray ray = aim->GetCameraScreenPointToRay();
        ASSERT_TRUE(Physics::Raycast(ray.Origin, ray.Direction, sighted, 50, aim->ShootingLayerMask));
        ASSERT_EQ(Game::HitEntityOf(sighted), &target) << "the crosshair is on him";
        gun->RechargeFinish(); // a full cartridge for each
        const int loaded = gun->AmmoInCartridgeCount();
        int hits = 0;
        Fire(true);
        RunUntil(
            [&] {
                if (target.LastDamage > 0) ++hits;
                target.LastDamage = 0;
                pressOn();
                return loaded - gun->AmmoInCartridgeCount() >= 3;
            },
            std::chrono::seconds(3));
        Fire(false);
        Seconds(0.2);
        hits += target.LastDamage > 0;
        EXPECT_EQ(loaded - gun->AmmoInCartridgeCount(), 3);
        EXPECT_EQ(hits, 3) << "every round fired lands";
        Engine::Destroy(*man);
        Seconds(0.5);
    }
}

// Fired into a man at arm's length, a shell has no room to fly: it bursts where it strikes, with the blast of the
// shell's own kind (the multi-rocket's shells burst as the older blasts do), not as a dud that only knocks.
TEST_F(WeaponsPlaytest, AShellFiredIntoAManAtArmsLengthBurstsOnHim) {
    Enter();
    Hold("MultiRocket");
    auto* launcher = dynamic_cast<Game::RangeWeaponProjectile*>(controller->currentWeapon.Get());
    ASSERT_NE(launcher, nullptr);
    ASSERT_NE(launcher->Projectile.Get(), nullptr);
    const float knock = launcher->Projectile->ProjectileDamage;
    SceneObject* man = Templates::Spawn("weapons/TargetDummy");
    ASSERT_NE(man, nullptr);
    man->Get<RigidBody>()->SetKinematic(true);
    man->GetTransform().SetEuler({0, -90, 0});
    auto* aim = Game::Character::CharacterController::TargetManager::Instance();
    auto pressOn = [&] { // half a metre ahead of the hero, under the crosshair
        const Transform& body = hero->GetTransform();
        Ray ray = aim->GetCameraScreenPointToRay();
        float along =
            (0.5f - Math::Dot(ray.Origin - body.Position(), body.Forward())) / Math::Dot(ray.Direction, body.Forward());
        man->GetTransform().SetPosition(ray.GetPoint(along) - Vec3(0, 1.2f, 0));
    };
    pressOn();
    auto& target = *man->Get<Game::HitEntity>();
    target.Initialization(true, true);
    target.Health.Max = target.Health.Current = 10000;
    Frames(2);
    const int loaded = launcher->AmmoInCartridgeCount();
    Fire(true);
    RunUntil(
        [&] {
            pressOn();
            return launcher->AmmoInCartridgeCount() < loaded;
        },
        std::chrono::seconds(2));
    Fire(false);
    Frames(2);
    Screenshot("weapons-point-blank-shell");
    Seconds(0.5);
    EXPECT_EQ(launcher->AmmoInCartridgeCount(), loaded - 1);
    EXPECT_GT(10000 - target.Health.Current, knock + 1) << "the blast hurts him beyond the shell's knock";
}

// A man three metres off to the side of the crosshair, a taxi parked behind it: while the crosshair rests on the
// car, auto aim takes the car and not the man off the crosshair. Turned onto the man, auto aim takes him and the
// rounds go into him, not into the car behind.
TEST_F(WeaponsPlaytest, AutoAimTakesTheManTheViewIsTurnedOntoAndNotTheCarBehindHim) {
    Enter();
    Hold("ServicePistol");
    auto* aim = Game::Character::CharacterController::TargetManager::Instance();
    Camera& view = *Game::Character::CameraManager::Instance()->ViewCamera;
    const Vec3 ground = hero->GetTransform().Position();

    SceneObject* taxi = Templates::Spawn("vehicles/Taxi");
    ASSERT_NE(taxi, nullptr);
    Vec3 behind = AlongCrosshair(12);
    taxi->GetTransform().SetPosition({behind.x, ground.y + 0.3f, behind.z});
    taxi->GetTransform().SetRotation(Math::LookRotation(view.GetTransform().Right()));
    Seconds(1);
    RaycastHit sighted;
    Ray rest = aim->GetCameraScreenPointToRay();
    ASSERT_TRUE(Physics::Raycast(rest.Origin, rest.Direction, sighted, 50, aim->ShootingLayerMask));
    ASSERT_TRUE(sighted.Object()->GetTransform().IsChildOf(taxi->GetTransform())) << "the crosshair is on the taxi";

    // 100 pixels left of the crosshair, three metres in front of the hero.
    Vec2 centre = Vec2(view.WorldToScreenPoint(rest.GetPoint(12)));
    Ray left = view.ScreenPointToRay(centre - Vec2(100, 0));
    float along = (3 - Math::Dot(left.Origin - ground, hero->GetTransform().Forward())) /
                  Math::Dot(left.Direction, hero->GetTransform().Forward());
    SceneObject* man = Templates::Spawn("weapons/TargetDummy");
    ASSERT_NE(man, nullptr);
    man->Get<RigidBody>()->SetKinematic(true);
    man->GetTransform().SetPosition(left.GetPoint(along) - Vec3(0, 1.2f, 0));
    man->GetTransform().SetEuler({0, -90, 0});
    auto& target = *man->Get<Game::HitEntity>();
    target.Initialization(true, true);
    target.Immortal = true;
    Seconds(1.2);
    EXPECT_NE(aim->AutoAimTarget.Get(), &man->GetTransform()) << "auto aim takes a man off the crosshair";
    EXPECT_TRUE(aim->AutoAimTarget && aim->AutoAimTarget->IsChildOf(taxi->GetTransform()))
        << "auto aim takes the car under the crosshair";

    // The player turns the view left by small steps, as a mouse does, until the man is under the crosshair.
    auto offCentre = [&] {
        return view.WorldToScreenPoint(man->GetTransform().Position() + Vec3(0, 1.2f, 0)).x -
               view.WorldToScreenPoint(aim->GetCameraScreenPointToRay().GetPoint(6)).x;
    };
    for (int i = 0; i < 120 && offCentre() < -4; ++i) {
        InputRegistry::Current().SetAxis("Horizontal_R", -0.002f);
        Frames(1);
    }
    InputRegistry::Current().SetAxis("Horizontal_R", 0);
    ASSERT_GT(offCentre(), -12) << "the turn brought the man under the crosshair";
    EXPECT_TRUE(RunUntil([&] { return aim->AutoAimTarget.Get() == &man->GetTransform(); }, std::chrono::seconds(1)))
        << "auto aim takes the man under the crosshair";

    auto* gun = dynamic_cast<Game::RangedWeapon*>(controller->currentWeapon.Get());
    ASSERT_NE(gun, nullptr);
    const int loaded = gun->AmmoInCartridgeCount();
    int hits = 0;
    target.LastDamage = 0;
    Fire(true);
    RunUntil(
        [&] {
            if (target.LastDamage > 0) ++hits;
            target.LastDamage = 0;
            return loaded - gun->AmmoInCartridgeCount() >= 3;
        },
        std::chrono::seconds(3));
    Fire(false);
    Seconds(0.2);
    hits += target.LastDamage > 0;
    EXPECT_EQ(hits, 3) << "every round goes into the man";
    Screenshot("weapons-auto-aim-man-before-a-taxi");
}

// A parked car under the crosshair, on its cabin or on its lower body: auto aim takes the car and draws the
// crosshair onto the middle of it, so the round fired goes into the car and not into the road between its wheels.
TEST_F(WeaponsPlaytest, AutoAimOnAParkedCarDrawsTheCrosshairOntoItsBodyAndARoundLandsInIt) {
    Enter();
    Hold("ServicePistol");
    auto* aim = Game::Character::CharacterController::TargetManager::Instance();
    ASSERT_TRUE(aim->UseAutoAim);
    Camera& view = *Game::Character::CameraManager::Instance()->ViewCamera;
    auto* gun = dynamic_cast<Game::RangedWeapon*>(controller->currentWeapon.Get());
    ASSERT_NE(gun, nullptr);
    const Vec3 ground = hero->GetTransform().Position();
    // Near, the crosshair rests on the cabin, the hull's upper box; further off, on its lower body.
    for (float distance : {8.0f, 16.0f}) { // metres from the camera
        SCOPED_TRACE(distance);
        SceneObject* taxi = Templates::Spawn("vehicles/Taxi");
        ASSERT_NE(taxi, nullptr);
        Vec3 at = AlongCrosshair(distance);
        taxi->GetTransform().SetPosition({at.x, ground.y + 0.3f, at.z});
        taxi->GetTransform().SetRotation(Math::LookRotation(view.GetTransform().Right()));
        auto* body = taxi->GetInChildren<Game::Vehicle::VehicleStatus>();
        ASSERT_NE(body, nullptr);
        body->Immortal = true;
        EXPECT_TRUE(
            RunUntil([&] { return aim->AutoAimTarget.Get() == &body->GetTransform(); }, std::chrono::seconds(2)))
            << "auto aim takes the car under the crosshair";
        Seconds(3); // the crosshair has drawn onto its goal

        RaycastHit sighted;
        Ray through = view.ScreenPointToRay(aim->CurrCrosshairPosition());
        ASSERT_TRUE(Physics::Raycast(through.Origin, through.Direction, sighted, 60, aim->ShootingLayerMask));
        EXPECT_EQ(Game::HitEntityOf(sighted), body) << "the crosshair lies on the car, not on the road by it";
        gun->RechargeFinish();
        const int loaded = gun->AmmoInCartridgeCount();
        body->LastDamage = 0;
        Fire(true);
        RunUntil([&] { return gun->AmmoInCartridgeCount() < loaded; }, std::chrono::seconds(1));
        Fire(false);
        Seconds(0.2);
        EXPECT_EQ(gun->AmmoInCartridgeCount(), loaded - 1);
        EXPECT_GT(body->LastDamage, 0) << "the round goes into the car, not into the road beyond it";
        Engine::Destroy(*taxi);
        Seconds(1);
    }
}

// A new player clicks rather than holds: each click of the mouse is one round, whether the click comes and goes
// within one frame or lasts a tenth of a second, on a slow screen or a fast one (where most frames run no
// fixed step at all).
TEST_F(WeaponsPlaytest, EachClickOfTheMouseFiresOneRound) {
    Enter();
    Hold("ServicePistol");
    auto* gun = dynamic_cast<Game::RangedWeapon*>(controller->currentWeapon.Get());
    ASSERT_NE(gun, nullptr);
    auto run = [&](float frame, double seconds) {
        for (int i = 0; i < int(seconds / frame); ++i) Game().Frame(frame);
    };
    for (float frame : {1 / 30.f, 1 / 60.f, 1 / 240.f}) {
        for (double click : {0.0, 0.1}) { // seconds the button is down
            gun->RechargeFinish();
            run(frame, 1);
            const int loaded = gun->AmmoInCartridgeCount();
            for (int i = 0; i < 2; ++i) { // two clicks, just further apart than the pistol's rate
                Game().Events().Push(PlatformEvent::Button(MouseButton::Left, true));
                run(frame, click);
                Game().Events().Push(PlatformEvent::Button(MouseButton::Left, false));
                run(frame, gun->AttackDelay + 0.2 - click);
            }
            run(frame, 0.5);
            EXPECT_EQ(loaded - gun->AmmoInCartridgeCount(), 2)
                << "two clicks of " << click << " s at " << 1 / frame << " frames a second";
        }
    }
}

// A man standing still under the crosshair 12 and 16 metres off, the mouse held still: eight clicks a little
// slower than the pistol's rate each put a round into him. The view takes its aim on the first click and keeps it
// through the steady fire, not zooming out and in again on every click; zooming in and back out at the end, it
// keeps the crosshair on the point it lay on, with auto aim on or off.
TEST_F(WeaponsPlaytest, ClicksAtAManUnderTheCrosshairAllHitHimAndTheAimingViewKeepsHimThere) {
    Enter();
    Hold("ServicePistol");
    auto* aim = Game::Character::CharacterController::TargetManager::Instance();
    Camera& view = *Game::Character::CameraManager::Instance()->ViewCamera;
    auto* gun = dynamic_cast<Game::RangedWeapon*>(controller->currentWeapon.Get());
    ASSERT_NE(gun, nullptr);
    const float walking = view.FieldOfView;
    for (bool autoAim : {false, true})
        for (float distance : {12.0f, 16.0f}) { // metres from the camera
            SCOPED_TRACE(testing::Message() << distance << " m, auto aim " << autoAim);
            if (aim->UseAutoAim != autoAim) aim->ChangeAutoAim();
            Game::HitEntity& target = Dummy(distance);
            target.Immortal = true;
            Seconds(1);
            // Where the line through the crosshair's mark passes him, off the point it lay on before the first click
            // (auto aim slides the crosshair itself between the mark and his chest).
            const Ray sighted = aim->GetCameraScreenPointToRay();
            const Vec3 point = sighted.GetPoint(distance);
            const Vec3 across = Math::Normalize(Vec3(sighted.Direction.x, 0, sighted.Direction.z));
            auto off = [&] {
                const Ray now = aim->GetCameraScreenPointToRay();
                return Math::Distance(
                    now.GetPoint(Math::Dot(point - now.Origin, across) / Math::Dot(now.Direction, across)), point);
            };
            // Metres off as each round is fired, and at the end; degrees of view once it has taken its aim.
            float furthest = 0, widest = 0;
            auto run = [&](double seconds, bool zoomed) {
                for (double t = 0; t < seconds; t += 1 / 60.0) {
                    const float before = off(); // the view the round is cast from, before its kick
                    const double last = gun->lastAttackTime;
                    Game().Frame(1 / 60.f);
                    if (gun->lastAttackTime != last) furthest = std::max(furthest, before);
                    if (zoomed) widest = std::max(widest, view.FieldOfView);
                }
            };
            int hits = 0;
            for (int click = 0; click < 8; ++click) {
                gun->RechargeFinish();
                target.LastDamage = 0;
                const double last = gun->lastAttackTime;
                Game().Events().Push(PlatformEvent::Button(MouseButton::Left, true));
                run(0.1, click > 0);
                Game().Events().Push(PlatformEvent::Button(MouseButton::Left, false));
                run(0.35, click > 0);
                EXPECT_NE(gun->lastAttackTime, last) << "click " << click << " fires";
                hits += target.LastDamage > 0;
            }
            EXPECT_EQ(hits, 8);
            EXPECT_LT(widest, walking - 15) << "the view keeps its aim between the clicks";
            run(2.5, false);
            EXPECT_FLOAT_EQ(view.FieldOfView, walking) << "the view has gone back to walking";
            furthest = std::max(furthest, off());
            EXPECT_LT(furthest, 0.05f) << "the crosshair stays on the point it lay on";
            Engine::Destroy(target.Owner());
            Seconds(1);
        }
}
