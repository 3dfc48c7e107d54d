/*
 * Checks weapons and their effects in a small test world: ammunition reserves, reloading, scatter,
 * melee timing, ownership, slots and a few visual effects. The fixture builds the ammunition
 * manager and one ammunition item, and the tests create bodies with weapons parented beneath them.
 * For guns, the data runs from the saved reserve into a shared container and from there into the
 * cartridge on reload. Melee weapons find their owner through their parents during Init, so a test
 * sets up the hierarchy before that call. The remaining tests call pure calculations directly with
 * small numbers.
 */
#include "support/TemporaryProfile.h"
#include "support/TestSupport.h"

#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Time.h"
#include "game/combat/EntityManager.h"
#include "game/combat/FactionsManager.h"
#include "game/combat/effects/VisualEffects.h"
#include "game/combat/npc/BodyPartDamageReciever.h"
#include "game/combat/weapons/AmmoManager.h"
#include "game/combat/weapons/MeleeWeapon.h"
#include "game/combat/weapons/PersonalWeapon.h"
#include "game/combat/weapons/RangedWeapon.h"
#include "game/combat/weapons/WeaponController.h"
#include "game/damage/HitEntity.h"
#include "game/interface/shop/GameItem.h"
#include "game/interface/shop/ShopManager.h"

using namespace Engine;
using namespace Game;

namespace {

class WeaponTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        managers = &SceneObject::Create("Managers");
        managers->Add<FactionsManager>();
        ammo = &managers->Add<AmmoManager>();
        item = &SceneObject::Create("RifleAmmo").Add<GameItemAmmo>();
        // The ID is the key under which the reserve is saved, and a stack of 30 is what one
        // AddAmmo call brings.
        item->ID = 202;
        item->AmmoType = AmmoTypes::mm556;
        item->ShopVariables.PerStackAmount = 30;
    }
    // The faction is set before Initialization, so the entity is already on its side when it is
    // initialised.
    HitEntity& Body(const char* name, Faction faction) {
        HitEntity& entity = SceneObject::Create(name).Add<HitEntity>();
        entity.Faction = faction;
        entity.Initialization(true, true);
        return entity;
    }
    Testing::TemporaryProfile profile;
    SceneObject* managers = nullptr;
    AmmoManager* ammo = nullptr;
    GameItemAmmo* item = nullptr;
};

TEST_F(WeaponTest, AContainerStartsFromTheSavedReserveAndPickedUpAmmunitionIsKeptAtOnce) {
    // The reserve is saved before the container exists, because CreateContainer reads it once on
    // creation.
    ShopManager::SetBIValue(item->ID, 65);
    JointAmmoContainer* container = ammo->CreateContainer(*item);
    EXPECT_EQ(container->AmmoCount(), 65) << "the saved reserve, not one stack";
    ammo->AddAmmo(AmmoTypes::mm556);
    // Reloading discards whatever was held in memory alone. The count stays at 65 + 30 = 95 only
    // if AddAmmo had already saved it.
    ammo->UpdateAmmo(AmmoTypes::mm556); // what a purchase elsewhere does: reload the saved count
    EXPECT_EQ(container->AmmoCount(), 95);
    ammo->AddAmmo(AmmoTypes::None);
    EXPECT_EQ(container->AmmoCount(), 95);

    // Nothing is saved under this ID, so the container falls back to one stack of 3.
    GameItemAmmo& rockets = SceneObject::Create("Rockets").Add<GameItemAmmo>();
    rockets.ID = 205;
    rockets.AmmoType = AmmoTypes::Rocket;
    rockets.ShopVariables.PerStackAmount = 3;
    EXPECT_EQ(ammo->CreateContainer(rockets)->AmmoCount(), 3) << "one stack without a saved reserve";
}

// Follows 65 rounds through three loads of a 30-round cartridge: 30 leaves 35, the next 30 leaves
// 5, and the last load takes the 5 that remain.
TEST_F(WeaponTest, AGunLoadsFromTheSharedReserveAndShowsCartridgeAndReserve) {
    JointAmmoContainer* container = ammo->CreateContainer(*item);
    container->SetAmmoCount(65);
    HitEntity& owner = Body("Shooter", Faction::Gang);
    RangedWeapon& rifle = SceneObject::Create("Rifle", &owner.GetTransform()).Add<RangedWeapon>();
    SceneObject::Create("Muzzle", &rifle.GetTransform());
    rifle.AmmoType = AmmoTypes::mm556;
    rifle.AmmoCartridgeCapacity = 30;
    rifle.AmmoContainer = container;
    // The finish of a reload is called directly, so no reload time has to pass in the test.
    rifle.RechargeFinish();
    EXPECT_EQ(rifle.AmmoCountText(), "30 / 35");
    // Each cartridge is shot empty, a shot at a time as the gun allows.
    auto shootEmpty = [&] {
        // The limit of 3600 frames makes a gun that never empties fail the assertion below and not
        // hang the test. A frame passes after each attempt because the gun may refuse a shot until
        // its delay is over.
        for (int frame = 0; frame < 60 * 60 && !rifle.IsCartridgeEmpty(); ++frame) {
            rifle.Attack(&owner, owner.GetTransform().Forward());
            Frames(1);
        }
        ASSERT_TRUE(rifle.IsCartridgeEmpty());
    };
    shootEmpty();
    rifle.RechargeFinish();
    EXPECT_EQ(rifle.AmmoCountText(), "30 / 5");
    shootEmpty();
    rifle.RechargeFinish();
    EXPECT_EQ(rifle.AmmoCountText(), "5 / 0");
    // With finite ammunition off, the empty reserve no longer matters: the cartridge goes from 5
    // to its full 30 and the text drops the second number.
    rifle.IsFiniteAmmo = false;
    rifle.RechargeFinish();
    EXPECT_EQ(rifle.AmmoCountText(), "30") << "an endless gun fills up and shows no reserve";
}

TEST_F(WeaponTest, ScatterNeverTiltsAShotBeyondItsAngle) {
    HitEntity& owner = Body("Shooter", Faction::Gang);
    RangedWeapon& gun = SceneObject::Create("Gun", &owner.GetTransform()).Add<RangedWeapon>();
    SceneObject::Create("Muzzle", &gun.GetTransform());
    gun.ScatterAngle = 10;
    Frames(1);
    float widest = 0;
    for (int i = 0; i < 500; ++i) {
        // The scatter vector is an offset added to the forward direction, not a direction itself.
        // Normalising the sum lets the arc cosine of the dot product give the angle between the
        // shot and the barrel.
        Vec3 shot = Math::Normalize(gun.GetTransform().Forward() + gun.ScatterVector());
        widest = std::max(widest, std::acos(Math::Dot(shot, gun.GetTransform().Forward())) * Math::Rad2Deg);
    }
    // The small excess over 10 allows for rounding. The lower bound of 5 catches scatter that is
    // missing or far too narrow, which the upper bound alone would let through.
    EXPECT_LE(widest, 10.001f);
    EXPECT_GT(widest, 5);
}

// An attack speed of 1.25 shortens a swing of 1 s to 1 / 1.25 = 0.8 s. The trigger opens after a
// fifth of that, at 0.16 s, so it is still closed at 0.1 s and open at 0.2 s.
TEST_F(WeaponTest, ASwingOpensAtAFifthAndClosesAtItsEndScaledByAttackSpeed) {
    HitEntity& owner = Body("Brawler", Faction::Gang);
    MeleeWeapon& fists = SceneObject::Create("Fists", &owner.GetTransform()).Add<MeleeWeapon>();
    SceneObject& hand = SceneObject::Create("Hand", &fists.GetTransform());
    hand.Add<SphereCollider>().SetTrigger(true);
    MeleeDamageTrigger& trigger = hand.Add<MeleeDamageTrigger>();
    fists.AttackDelay = 1;
    fists.MeleeAnimations.push_back({MeleeAttackState::PunchRight1, &trigger, 1.0f});
    Frames(1);
    fists.Init();
    // A speed of 0 cannot be used as a divisor, so it has to leave the length unchanged.
    fists.UpdateDelay(0);
    EXPECT_FLOAT_EQ(fists.MeleeAnimations[0].AnimationLength, 1) << "no speed leaves the swing as authored";
    fists.UpdateDelay(1.25f);
    EXPECT_FLOAT_EQ(fists.MeleeAnimations[0].AnimationLength, 0.8f);
    EXPECT_FLOAT_EQ(fists.AttackDelay, 0.8f);
    fists.MeleeAttack(int(MeleeAttackState::PunchRight1));
    Seconds(0.1f);
    EXPECT_FALSE(trigger.IsOpen());
    Seconds(0.1f);
    EXPECT_TRUE(trigger.IsOpen()) << "open from 0.16 s";
    fists.Owner().SetActive(false); // knocked down mid-swing
    fists.Owner().SetActive(true);
    EXPECT_FALSE(trigger.IsOpen()) << "a hidden weapon closes its swing";
    // One second is longer than the whole 0.8 s swing, so this also shows that the interrupted
    // swing does not open the trigger again later.
    Seconds(1);
    EXPECT_FALSE(trigger.IsOpen());
}

TEST_F(WeaponTest, APooledBladeHurtsForItsNewHolder) {
    HitEntity& first = Body("First", Faction::Gang);
    HitEntity& second = Body("Second", Faction::Mafia);
    MeleeWeapon& knife = SceneObject::Create("Knife", &first.GetTransform()).Add<MeleeWeapon>();
    SceneObject& blade = SceneObject::Create("Blade", &knife.GetTransform());
    blade.Add<SphereCollider>().SetTrigger(true);
    MeleeDamageTrigger& trigger = blade.Add<MeleeDamageTrigger>();
    knife.MeleeAnimations.push_back({MeleeAttackState::StabRight1, &trigger, 0.5f});
    Frames(1);
    knife.Init();
    EXPECT_EQ(trigger.owner.Get(), &first);
    // Changing the parent stands for the weapon passing to another holder. The second Init must
    // replace the owner stored in the trigger and not keep the first one.
    knife.GetTransform().SetParent(&second.GetTransform());
    knife.Init();
    EXPECT_EQ(trigger.owner.Get(), &second);
}

TEST_F(WeaponTest, AWeaponInAHandThatTakesHitsForItsBodyBelongsToThatBody) {
    HitEntity& owner = Body("Gunman", Faction::Gang);
    SceneObject& hand = SceneObject::Create("Hand", &owner.GetTransform());
    // The receiver sits between the knife and the body, so the search for an owner meets it first
    // and has to follow RerouteEntity to the body.
    hand.Add<BodyPartDamageReciever>().RerouteEntity = &owner;
    MeleeWeapon& knife = SceneObject::Create("Knife", &hand.GetTransform()).Add<MeleeWeapon>();
    Frames(1);
    knife.Init();
    EXPECT_EQ(knife.WeaponOwner.Get(), &owner);
}

TEST_F(WeaponTest, SlotOperationsRefuseIndicesOutsideTheSet) {
    HitEntity& owner = Body("Owner", Faction::Gang);
    WeaponController& controller = owner.Owner().Add<WeaponController>();
    controller.WeaponSet.Slots.resize(3);
    GameItemWeapon& pistol = SceneObject::Create("PistolItem").Add<GameItemWeapon>();
    // With three slots the valid indices are 0 to 2, so these are one below, one past and far past
    // the end. The two calls without a result need only return without failing.
    for (int index : {-1, 3, 99}) {
        EXPECT_EQ(controller.EquipWeapon(pistol, index, true), -1) << index;
        EXPECT_TRUE(controller.WeaponSlotIsEmpty(index)) << index;
        controller.UnEquipWeapon(index);
        controller.ChooseSlot(index);
    }
    // Index 0 is itself out of range while the controller has no weapons, so the current weapon
    // must stay null.
    controller.InitWeapon(0); // an empty list
    EXPECT_EQ(controller.currentWeapon.Get(), nullptr);
    // Index 1 is valid here, so the -1 that follows comes from the lock and not from the range
    // check.
    controller.LockWeponSet();
    EXPECT_EQ(controller.EquipWeapon(pistol, 1, true), -1);
}

TEST_F(WeaponTest, EachWeaponKindGoesToItsSlot) {
    // The last case casts a bare number to the enum to reach the fallback, which is the universal
    // slot.
    struct Case {
        WeaponTypes Type;
        WeaponSlotTypes Slot;
    } cases[] = {{WeaponTypes::None, WeaponSlotTypes::None},         {WeaponTypes::Melee, WeaponSlotTypes::Melee},
                 {WeaponTypes::Pistol, WeaponSlotTypes::Additional}, {WeaponTypes::SMG, WeaponSlotTypes::Additional},
                 {WeaponTypes::Rifle, WeaponSlotTypes::Main},        {WeaponTypes::Shotgun, WeaponSlotTypes::Main},
                 {WeaponTypes::Heavy, WeaponSlotTypes::Heavy},       {WeaponTypes(17), WeaponSlotTypes::Universal}};
    // One melee object is given every type in turn, which shows that the slot follows the Type
    // field and not the class of the weapon.
    MeleeWeapon& weapon = SceneObject::Create("Weapon").Add<MeleeWeapon>();
    for (Case c : cases) {
        weapon.Type = c.Type;
        EXPECT_EQ(WeaponController::GetTargetSlot(weapon), c.Slot) << int(c.Type);
    }
}

TEST_F(WeaponTest, TheFlameReachesABoxAheadOfItsChecker) {
    ConeCollisionChecker& cone = SceneObject::Create("Cone").Add<ConeCollisionChecker>();
    // Points straight ahead pass at depth 10 but fail at 1 and 34, so the cone has a near and a
    // far limit. At depth 10, a sideways offset of 3 is already outside.
    EXPECT_TRUE(cone.CheckFrustum({0, 0, 10}));
    EXPECT_TRUE(cone.CheckFrustum({2.7f, 2.7f, 30}));
    EXPECT_FALSE(cone.CheckFrustum({3, 0, 10}));
    EXPECT_FALSE(cone.CheckFrustum({0, 0, 1}));
    EXPECT_FALSE(cone.CheckFrustum({0, 0, 34}));
}

TEST_F(WeaponTest, ALaserBeamBendsAtEachSegmentAndAZeroSegmentDrawsOnlyItsEnds) {
    // A beam of length 12 with segments of 5 has points at 0, 5, 10 and 12. The inner ones may
    // stray up to 0.2 sideways, while the last lies exactly on the end.
    auto beam = LaserTracer::BeamPoints(Vec3(0), Math::Right, Math::Up, Math::Forward, 12, 5, 0.2f);
    ASSERT_EQ(beam.size(), 4u);
    EXPECT_NEAR(beam[1].z, 5, 1e-5f);
    EXPECT_LE(std::abs(beam[1].x), 0.2f);
    EXPECT_NEAR(beam[2].z, 10, 1e-5f);
    EXPECT_EQ(beam[3], Vec3(0, 0, 12));
    // A length of 100 divides evenly into 20 segments, giving 21 points, so the end is not added
    // twice. A segment of 0 must not be divided by and leaves the two ends.
    EXPECT_EQ(LaserTracer::BeamPoints(Vec3(0), Math::Right, Math::Up, Math::Forward, 100, 5, 0.2f).size(), 21u);
    EXPECT_EQ(LaserTracer::BeamPoints(Vec3(0), Math::Right, Math::Up, Math::Forward, 12, 0, 0.2f).size(), 2u);
}

TEST_F(WeaponTest, ASpriteSheetStepsThroughItsTilesAndAZeroTileCountIsOne) {
    SceneObject& object = SceneObject::Create("Sheet");
    MeshRenderer& renderer = object.Add<MeshRenderer>();
    sprite_sheet& sheet = object.Add<sprite_sheet>();
    sheet._uvTieX = 4;
    sheet._uvTieY = 4;
    // Both index checks fit ten tiles a second: 1.3 s gives 13 out of 16, and 0.5 s gives 5 out of
    // 8.
    EXPECT_EQ(sheet.IndexAt(1.3), 13);
    sheet._uvTieY = 2;
    EXPECT_EQ(sheet.IndexAt(0.5), 5);
    // In a sheet 4 wide, tile 5 is in column 1 and row 1. The column gives x = 1/4, and the lower
    // of the two rows lies at y = 0, so rows run downwards.
    EXPECT_NEAR(sheet.OffsetOf(5).x, 0.25f, 1e-6f);
    EXPECT_NEAR(sheet.OffsetOf(5).y, 0, 1e-6f);
    Frames(2);
    // The renderer shows one tile of the sheet, not the whole sheet shifted.
    ASSERT_TRUE(renderer.Overrides().TextureScale && renderer.Overrides().TextureOffset);
    EXPECT_EQ(*renderer.Overrides().TextureScale, Vec2(0.25f, 0.5f));
    // The tile shown depends on the time passed, so the expected offset is taken from the sheet's
    // own last index.
    EXPECT_EQ(*renderer.Overrides().TextureOffset, sheet.OffsetOf(sheet._lastIndex));
    sheet._uvTieX = 0;
    sheet._uvTieY = 0;
    EXPECT_EQ(sheet.IndexAt(2.7), 0);
}

// The effect lasts 5 s and is started again after 2 s. A stackable one adds to its old end, 5 + 5
// = 10, and a plain one counts from the restart, 2 + 5 = 7. The tolerance of 0.05 absorbs the
// frame steps.
TEST_F(WeaponTest, AStackableEffectRunsOnFromItsOldEndAndAPlainOneFromItsRestart) {
    for (bool stackable : {true, false}) {
        BaseFX& fx = SceneObject::Create("Fx").Add<BaseParticlesVFX>();
        fx.StackableDuration = stackable;
        fx.EffectDuration = 5;
        double start = Time::Now();
        fx.StartEffect();
        Seconds(2);
        fx.StartEffect();
        EXPECT_NEAR(fx.timeToStop - start, stackable ? 10 : 7, 0.05) << stackable;
    }
}

} // namespace
