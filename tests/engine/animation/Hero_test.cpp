// The hero's shipped controller and clips, played as the game plays them.

#include "AnimationFixture.h"

#include "engine/core/Log.h"
#include "engine/scene/Time.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Atomic because operator new may be called from any thread. Its constant initialiser makes it
// ready before other static objects allocate.
std::atomic<size_t> allocations{0};
}

// The address sanitizer owns the allocator, so only plain builds count allocations.
#ifndef __SANITIZE_ADDRESS__
#define MERIDIAN_COUNTS_ALLOCATIONS 1
// These are the program's allocator itself, so free() does pair with the malloc() in operator new. Compiled in
// a batch, the compiler meets this delete inlined into the other files' code and takes their new for its own.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    // Replaces the allocation function for the whole program, so the count covers the engine as
    // well as the tests. The default array form ends up here too.
    ++allocations;
    // malloc(0) may return null without having failed, so an empty request asks for one byte and
    // null can only mean that memory ran out.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Both forms of delete must be replaced along with new, since the memory comes from malloc.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
#endif

using namespace Engine;

namespace {

// Holds the real asset root, read before any fixture replaces it with a temporary one.
const std::filesystem::path heroSourceAssets = Assets::Root();

class HeroTest : public Testing::AnimationTest {
protected:
    void SetUp() override {
        AnimationTest::SetUp();
        Assets::SetRoot(heroSourceAssets);
    }
};

TEST_F(HeroTest, EveryShippedClipAndControllerLoadsWithoutFault) {
    // A null result and a logged error are checked separately, so an asset that loads but
    // complains on the way fails as well.
    size_t errors = Testing::ErrorsLoggedBy([] {
        for (auto& path : Assets::List("clips")) EXPECT_NE(Assets::Load<AnimationClip>(path), nullptr) << path;
        for (auto& path : Assets::List("animators")) EXPECT_NE(Assets::Load<AnimatorController>(path), nullptr) << path;
    });
    EXPECT_EQ(errors, 0u) << Log::LastError();
}

TEST_F(HeroTest, TheHeroWalksJumpsLandsAndPunchesAtTheWeaponsSpeed) {
    SceneObject& hero = MakePerson("Hero");
    Animator& animator = hero.Add<Animator>();
    animator.SetController(Assets::Load<AnimatorController>("animators/Hero"));
    const int forward = NameHash("Forward"), onGround = NameHash("OnGround"), doMelee = NameHash("DoMelee");
    for (int i = 0; i < 90; ++i) {
        // The damped form moves the value only part of the way towards 0.4 on each call, so it is
        // called once a frame. 90 frames are 1.5 s, fifteen times the damping time, after which
        // the value has practically arrived.
        animator.SetFloat(forward, 0.4f, 0.1f, Time::Delta());
        Frames(1);
    }
    EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsTag("Grounded"));
    EXPECT_EQ(animator.GetCurrentClip(0)->Name(), "Walk");
    const GaitSettings& gait = animator.GetCurrentClip(0)->Gait;
    EXPECT_NEAR(Math::Length(animator.Velocity()), gait.Stride * gait.Cadence, 0.1f) << "walking pace from the stride";
    animator.SetBool(onGround, false);
    Seconds(0.3f);
    EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsName("Airborne"));
    animator.SetBool(onGround, true);
    Seconds(0.7f);
    EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsName("Grounded"));

    animator.SetFloat("MeleeWeaponAttackSpeed", 2);
    animator.SetBool(doMelee, true);
    // The flag is up for a single frame: enough to start the punch, and down again before the
    // punch could be started a second time.
    Frames(1);
    animator.SetBool(doMelee, false);
    // Long enough to be in the attack state, yet well before the 0.35 s that the punch lasts at
    // double speed.
    Seconds(0.15f);
    AnimatorStateInfo punch = animator.GetCurrentStateInfo(0);
    ASSERT_TRUE(punch.IsTag("Attack"));
    // Length stays that of the clip at normal speed and Speed is reported beside it, so the real
    // duration is 0.7 / 2 = 0.35 s.
    EXPECT_NEAR(punch.Length, 0.7f, 1e-4f);
    EXPECT_NEAR(punch.Speed, 2, 1e-5f);
    Seconds(0.4f);
    EXPECT_FALSE(animator.GetCurrentStateInfo(0).IsTag("Attack"))
        << "0.35 s of punch at double speed and the fade out are over";
}

TEST_F(HeroTest, ThePlayersControllerHasEveryNameTheGameLooksUp) {
    AnimatorController& hero = *Assets::Load<AnimatorController>("animators/Hero");
    // A negative index means that the controller lacks the name. EXPECT lets the loop go on, so
    // one run lists all the missing names.
    for (const char* name : {"Forward",
                             "Turn",
                             "Crouch",
                             "OnGround",
                             "Jump",
                             "JumpLeg",
                             "Strafe",
                             "StrafeDir",
                             "Sprint",
                             "Reset",
                             "Die",
                             "ClimbLow",
                             "ClimbMedium",
                             "ClimbHigh",
                             "DoMelee",
                             "Melee",
                             "RangedWeaponType",
                             "RangedWeaponShoot",
                             "RangedWeaponRecharge",
                             "GetIn",
                             "GetOut",
                             "JumpOut",
                             "ForceGet",
                             "MeleeWeaponType",
                             "IsMoving",
                             "MeleeWeaponAttackSpeed",
                             "StartInCar",
                             "DeadInCar",
                             "VehicleType",
                             "CharacterLeftFromVehicle",
                             "NearWall",
                             "IsOnWater",
                             "ShootRopeFly",
                             "ShootRopeDrag",
                             "UseSuperheroLandings",
                             "Flying",
                             "RopeFail",
                             "Gliding",
                             "IsFlying",
                             "GroundedSpeedMultiplier",
                             "Dash",
                             "DoSmash",
                             "DoAbility",
                             "ShootSpeed"})
        EXPECT_GE(hero.FindParameter(name), 0) << name;
    EXPECT_EQ(hero.Parameters()[size_t(hero.FindParameter("GroundedSpeedMultiplier"))].Default, 1);
    for (const char* state : {"Grounded", "RopeDrag", "Fail"}) EXPECT_GE(hero.FindState(0, state), 0) << state;
    // One tagged state anywhere in the first layer is enough.
    bool wings = false;
    for (auto& state : hero.Layers[0].States)
        for (auto& tag : state.Tags) wings = wings || tag == "Wings";
    EXPECT_TRUE(wings) << "the flight states carry the tag that shows the wings";
}

TEST_F(HeroTest, EveryMeleeIndexPlaysItsOwnSwingAndTheGuardHoldsWhileWaiting) {
    SceneObject& hero = MakePerson("Hero");
    Animator& animator = hero.Add<Animator>();
    animator.SetController(Assets::Load<AnimatorController>("animators/Hero"));
    std::vector<std::string> swings;
    // The name of each swing's clip is compared with those of all earlier indices, so an index
    // that falls back to another one's swing is caught.
    for (int index : {0, 1, 2, 3, 4, 5, 6, 20, 21, 22, 30, 31, 32, 40, 41, 100, 101, 102, 103, 104, 105, 125}) {
        // Starts each turn from the same state, even if the previous swing did not end as
        // expected.
        animator.Play("Grounded");
        animator.SetInt("Melee", index);
        animator.SetBool("DoMelee", true);
        Seconds(0.2f);
        AnimatorStateInfo state = animator.GetCurrentStateInfo(0);
        EXPECT_TRUE(state.IsTag("Attack")) << index;
        std::string clip = animator.GetCurrentClip(0)->Name();
        EXPECT_EQ(std::count(swings.begin(), swings.end(), clip), 0) << index << " plays " << clip << " again";
        swings.push_back(clip);
        // The flag drops while the swing is under way, so the return to Grounded has to come from
        // the swing ending. Each one has 1.7 s for that, counted from its start.
        animator.SetBool("DoMelee", false);
        Seconds(1.5f);
        EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsName("Grounded")) << index << " ends by itself";
    }
    for (int type = 0; type < 4; ++type) {
        animator.SetInt("MeleeWeaponType", type);
        // With -1 in place of a swing's index, a raised DoMelee must lead to the guard, and the
        // guard must still be there after 0.5 s. This is tried for weapon types 0 to 3.
        animator.SetInt("Melee", -1);
        animator.SetBool("DoMelee", true);
        Seconds(0.5f);
        EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsTag("Guard")) << type;
        animator.SetBool("DoMelee", false);
        Seconds(0.5f);
    }
}

TEST_F(HeroTest, AGetInThatNeverPlayedIsTakenWithTheGetOutAndDoesNotReplay) {
    SceneObject& hero = MakePerson("Hero");
    Animator& animator = hero.Add<Animator>();
    animator.SetController(Assets::Load<AnimatorController>("animators/Hero"));
    Frames(1);
    // Entering instantly fires the get-in while the seated body's animator is switched off.
    animator.SetInt("VehicleType", 0);
    animator.SetTrigger("GetIn");
    // No frame runs between setting the trigger and switching the animator off, so the get-in is
    // still waiting when the animator comes back.
    animator.SetEnabled(false);
    Seconds(1);
    animator.SetEnabled(true);
    animator.SetTrigger("GetOut");
    Frames(2);
    // Two frames after the trigger the exit may still be fading in, in which case it is the next
    // state and not yet the current one.
    EXPECT_TRUE(animator.GetNextStateInfo(0).IsTag("GetOut") || animator.GetCurrentStateInfo(0).IsTag("GetOut"));
    // Leaves time for the exit to finish and for a left-over get-in to show itself by moving the
    // hero out of Grounded again.
    Seconds(2.5f);
    EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsName("Grounded")) << "the get-in is not played after the exit";
}

TEST_F(HeroTest, JumpingOutLastsPerVehicleKind) {
    SceneObject& hero = MakePerson("Hero");
    Animator& animator = hero.Add<Animator>();
    animator.SetController(Assets::Load<AnimatorController>("animators/Hero"));
    // Pairs a vehicle kind with the length in seconds of the state that its jump out must lead to.
    for (auto [kind, seconds] : {std::pair{0, 1.05f}, {2, 0.2f}, {5, 2.7f}}) {
        animator.SetInt("VehicleType", kind);
        animator.SetTrigger("StartInCar");
        Seconds(0.5f);
        EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsTag("Seated")) << kind;
        // Set before the trigger, so that the flag already holds when GetOut is acted on.
        animator.SetBool("JumpOut", true);
        animator.SetTrigger("GetOut");
        Seconds(0.2f);
        EXPECT_NEAR(animator.GetCurrentStateInfo(0).Length, seconds, 1e-3f) << kind;
        animator.SetBool("JumpOut", false);
        // Outlasts the longest jump out, 2.7 s, so the next kind does not begin in the middle of
        // this one.
        Seconds(3);
    }
}

// Allocations are counted only in builds without the address sanitizer, which owns the allocator.
#ifdef MERIDIAN_COUNTS_ALLOCATIONS
TEST_F(HeroTest, ASteadyEvaluationAllocatesNothing) {
    SceneObject& hero = MakePerson("Hero");
    Animator& animator = hero.Add<Animator>();
    animator.SetController(Assets::Load<AnimatorController>("animators/Hero"));
    animator.SetFloat("Forward", 0.6f);
    // The first evaluations may allocate while they set up their working storage; these run before
    // the count is taken.
    for (int i = 0; i < 5; ++i) animator.Evaluate(1.0f / 60.0f);
    size_t before = allocations.load();
    // Guards against an empty success: if the replaced operator new were not in use, the count
    // would stay at 0 and the final comparison would hold without proving anything.
    ASSERT_GT(before, 0u) << "the count sees this program's allocations";
    for (int i = 0; i < 120; ++i) {
        // Forward moves from 0.6 towards 0.9 during the loop, so the evaluations work on a
        // changing input and not on one settled pose. The call itself falls under the count too.
        animator.SetFloat(NameHash("Forward"), 0.9f, 0.2f, 1.0f / 60.0f);
        animator.Evaluate(1.0f / 60.0f);
    }
    // Compared once after the loop, so nothing the test framework allocates for a check can get
    // into the count.
    EXPECT_EQ(allocations.load() - before, 0u);
}
#endif

} // namespace
