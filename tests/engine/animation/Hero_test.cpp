// The hero's shipped controller and clips, played as the game plays them.

#include "AnimationFixture.h"

#include "engine/core/Log.h"
#include "engine/scene/Time.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<size_t> allocations{0};
}

// The address sanitizer owns the allocator, so only plain builds count allocations.
#ifndef __SANITIZE_ADDRESS__
#define MERIDIAN_COUNTS_ALLOCATIONS 1
void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

using namespace Engine;

namespace {

const std::filesystem::path sourceAssets = Assets::Root();

class HeroTest : public Testing::AnimationTest {
protected:
    void SetUp() override {
        AnimationTest::SetUp();
        Assets::SetRoot(sourceAssets);
    }
};

TEST_F(HeroTest, EveryShippedClipAndControllerLoadsWithoutFault) {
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
    Frames(1);
    animator.SetBool(doMelee, false);
    Seconds(0.15f);
    AnimatorStateInfo punch = animator.GetCurrentStateInfo(0);
    ASSERT_TRUE(punch.IsTag("Attack"));
    EXPECT_NEAR(punch.Length, 0.7f, 1e-4f);
    EXPECT_NEAR(punch.Speed, 2, 1e-5f);
    Seconds(0.4f);
    EXPECT_FALSE(animator.GetCurrentStateInfo(0).IsTag("Attack"))
        << "0.35 s of punch at double speed and the fade out are over";
}

// Allocations are counted only in builds without the address sanitizer, which owns the allocator.
#ifdef MERIDIAN_COUNTS_ALLOCATIONS
TEST_F(HeroTest, ASteadyEvaluationAllocatesNothing) {
    SceneObject& hero = MakePerson("Hero");
    Animator& animator = hero.Add<Animator>();
    animator.SetController(Assets::Load<AnimatorController>("animators/Hero"));
    animator.SetFloat("Forward", 0.6f);
    for (int i = 0; i < 5; ++i) animator.Evaluate(1.0f / 60.0f);
    size_t before = allocations.load();
    ASSERT_GT(before, 0u) << "the count sees this program's allocations";
    for (int i = 0; i < 120; ++i) {
        animator.SetFloat(NameHash("Forward"), 0.9f, 0.2f, 1.0f / 60.0f);
        animator.Evaluate(1.0f / 60.0f);
    }
    EXPECT_EQ(allocations.load() - before, 0u);
}
#endif

} // namespace
