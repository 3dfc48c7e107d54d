/*
 * Drives the chain solver by hand, then through the aim component, and finally tests the component
 * that runs IK steps in a set order. A solve reads its target on the main thread, goes through the
 * Scheduler to a worker, and is written back to the bones once the worker is done. Where a test
 * needs a solve to be outstanding while objects are toggled or destroyed, it calls world->Frame
 * directly and carries on. The order tests judge by a shared log that their recording steps write
 * to.
 */
#include "IKFixture.h"

#include "engine/core/Log.h"
#include "game/framework/MainThreadExecuter.h"
#include "game/ik/IKAim.h"
#include "game/ik/IKMath.h"
#include "game/ik/SharedField.h"

using namespace Engine;
using namespace Game::TessavarIK;
using Testing::IKTest;

namespace {

// Holds a three-bone arm and a free target. The tests make their own solvers, so one fixture can
// serve several solvers in turn over the same bones.
class ChainTest : public IKTest {
protected:
    void SetUp() override {
        IKTest::SetUp();
        arm = MakeArm();
        for (Transform* bone : {arm.Upper, arm.Lower, arm.End}) chain.push_back({bone, 1, Math::Zero});
        target = &Bone("Target", nullptr, {0.3f, 1.2f, 0.2f});
    }
    // The axes in the shared chain start at zero and go through FixZeroAxes before Init reads the
    // chain. The checks are EXPECT because a function that returns a value cannot use ASSERT, so a
    // failed Init still hands back a solver.
    std::shared_ptr<Solver> Build() {
        auto solver = Game::IK::Shared<Solver>().Share();
        solver->basis = arm.Body;
        solver->Target = target;
        EXPECT_TRUE(FixZeroAxes(chain));
        EXPECT_TRUE(solver->Init(chain));
        solver->SetIsReady(true);
        return solver;
    }
    /// One solve on the worker, applied.
    void Solve(Solver& solver) {
        // The order matters: the target is taken before the solver is queued, and the bones are
        // applied only after WaitIdle, when the worker no longer works on them. A failed ASSERT
        // leaves this helper only, not the test that called it.
        ASSERT_TRUE(solver.UpdateTarget());
        Scheduler::AddSolver(solver);
        Scheduler::WaitIdle();
        ASSERT_TRUE(solver.IsReady());
        solver.ApplyBones();
    }
    Arm arm;
    std::vector<BoneSerializer> chain;
    Transform* target = nullptr;
};

TEST_F(ChainTest, TheChainReachesItsTargetOrStretchesTowardItAndStaysFiniteOnAJoint) {
    // The segments are 0.3015 and 0.2816 long, 0.5831 in all, from a shoulder at (0, 1.5, 0). The
    // first target is about 0.469 away and can be met; the second is 5 away, so a straight arm
    // still misses by about 4.417. On the shoulder, 0.6 is more than the whole arm, so that case
    // rests on the finiteness and length checks.
    struct Case {
        Vec3 target;
        float maxMiss;
    } cases[] = {
        {{0.3f, 1.2f, 0.2f}, 0.01f},           // within reach
        {{5, 1.5f, 0}, 5 - 0.3015f - 0.2816f}, // out of reach: straight toward it
        {{0.3f, 1.5f, 0.03f}, 0.3f},           // exactly on the elbow
        {{0, 1.5f, 0}, 0.6f},                  // exactly on the shoulder, the pinned root
    };
    for (const Case& c : cases) {
        target->SetPosition(c.target);
        // The arm is not put back between cases, so from the second case on the solver is built on
        // the pose the last one left.
        auto solver = Build();
        for (int i = 0; i < 5; ++i) Solve(*solver);
        for (const TessavarBone& bone : solver->bones) ASSERT_TRUE(Math::IsFinite(bone.Position)) << c.target.x;
        EXPECT_LE(Math::Distance(arm.End->Position(), c.target), c.maxMiss + 1e-3f);
        EXPECT_NEAR(Math::Distance(arm.Upper->Position(), arm.Lower->Position()), 0.3015f, 1e-3f);
        EXPECT_NEAR(Math::Distance(arm.Lower->Position(), arm.End->Position()), 0.2816f, 1e-3f);
        EXPECT_LT(Math::Distance(arm.Upper->Position(), {0, 1.5f, 0}), 1e-4f) << "the root stays put";
    }
}

TEST_F(ChainTest, ChainsThatCannotBeBuiltAreReportedAndNeverQueued) {
    auto owner = Game::IK::Shared<Solver>().Share();
    Solver& solver = *owner;
    solver.basis = arm.Body;
    // One error for each refused call below: a chain of a single bone, a solver without a basis,
    // and a zero axis on a bone with no child.
    Testing::ExpectErrors(3);
    EXPECT_FALSE(solver.Init({chain[0]}));
    solver.basis = nullptr;
    EXPECT_FALSE(solver.Init(chain));
    std::vector<BoneSerializer> childless{{arm.Tip, 1, Math::Zero}};
    EXPECT_FALSE(FixZeroAxes(childless));
    EXPECT_FALSE(solver.IsReady());
    EXPECT_EQ(Scheduler::Count(), 0);
}

// An arm whose hand carries a pole and a muzzle, with an aim that is set up but left disabled, so
// each test chooses the moment it starts.
class AimTest : public IKTest {
protected:
    void SetUp() override {
        IKTest::SetUp();
        arm = MakeArm();
        SceneObject& holder = SceneObject::Create("Aim", arm.Body);
        holder.SetActive(false); // set up before it first wakes
        aim = &holder.Add<IKAim>();
        // Disabled before the holder wakes, so activating the holder does not start the aim while
        // its bones, pole and targets are still missing.
        aim->SetEnabled(false);
        holder.SetActive(true);
        for (Transform* bone : {arm.Upper, arm.Lower, arm.End}) aim->BoneTransforms.push_back({bone, 1, Math::Zero});
        // The barrel runs along the hand; the pole sits back along it at about the arm's reach.
        Transform& pole = Bone("Pole", arm.End, {-0.45f, 0, 0});
        Transform& muzzle = Bone("Muzzle", arm.End, {0.25f, 0, 0});
        aim->Pole = &pole;
        aim->Muzzle = &muzzle;
        shoulder = &Bone("Shoulder", arm.Upper, {0, 0, 0});
        target = &Bone("Crosshair", nullptr, {3, 2.5f, 4});
        // The pole is drawn to the shoulder while the barrel points at the target. The pole is
        // fixed to the hand 0.45 behind it, so the hand must end 0.45 from the shoulder, within
        // the arm's 0.5831.
        aim->solver->PoleTarget = shoulder;
        aim->solver->Target = target;
        // Measured before anything is solved; the pole is a child of the hand, so the distance
        // holds in every later pose.
        poleDistance = Math::Distance(pole.Position(), arm.End->Position());
    }
    Arm arm;
    IKAim* aim = nullptr;
    Transform* shoulder = nullptr;
    Transform* target = nullptr;
    float poleDistance = 0;
};

TEST_F(AimTest, TheBarrelLiesOnTheLineFromTheShoulderToTheTargetWithTheHandAtThePoleDistance) {
    aim->SetEnabled(true);
    for (Vec3 at : {Vec3(3, 2.5f, 4), Vec3(-1, 0.2f, 6), Vec3(0.5f, 1.6f, 1.5f), Vec3(40, -5, 80)}) {
        target->SetPosition(at);
        Step(6);
        // Taken from where the shoulder is after the steps, not from its starting place, so the
        // line and the barrel belong to the same pose.
        Vec3 line = Math::Normalize(at - shoulder->Position());
        Vec3 barrel = Math::Normalize(aim->Muzzle->Position() - aim->Pole->Position());
        EXPECT_LT(Math::Angle(barrel, line), 1.0f) << at.x;
        EXPECT_NEAR(Math::Distance(arm.End->Position(), shoulder->Position()), poleDistance, 0.01f);
        EXPECT_NEAR(Math::Distance(arm.Upper->Position(), arm.Lower->Position()), 0.3015f, 1e-3f) << "lengths kept";
    }
}

TEST_F(AimTest, AReEnableDuringAPendingSolveWaitsForItAndTheTargetSetterNeverJumpsTheQueue) {
    aim->SetEnabled(true);
    Step(3);
    world->Frame(1.0f / 60.0f); // a solve is queued at the end of this frame's late update
    aim->SetEnabled(false);
    aim->SetEnabled(true); // rebuilds only once that solve is over
    aim->SetTarget(target);
    // The worker may finish at any moment, so either state is right here; asking for pending alone
    // would fail now and then. After WaitIdle the answer is certain.
    EXPECT_TRUE(aim->solver->IsPending() || aim->solver->IsReady());
    Scheduler::WaitIdle();
    EXPECT_FALSE(aim->solver->IsPending());
    Step(3);
    EXPECT_TRUE(aim->IsChainBuilt());
    Vec3 barrel = Math::Normalize(aim->Muzzle->Position() - aim->Pole->Position());
    EXPECT_LT(Math::Angle(barrel, Math::Normalize(target->Position() - shoulder->Position())), 1.0f);
    aim->SetTarget(nullptr);
    EXPECT_FALSE(aim->Owner().ActiveSelf()) << "no target puts the aim away";
}

TEST_F(AimTest, AnAimDestroyedMidSolveAndAWorldEndedMidSolveAreSafe) {
    aim->SetEnabled(true);
    Step(2);
    world->Frame(1.0f / 60.0f);
    // The aim's holder is a child of the body, so this takes the aim and its bones away together
    // while the solve may still be running. The target has no parent and lives on for the second
    // aim.
    Destroy(arm.Body->Owner());
    world->Frame(1.0f / 60.0f);
    aim = nullptr;
    // A new aim queued just before the world ends: the worker is stopped and joined with it.
    Arm again = MakeArm();
    SceneObject& holder = SceneObject::Create("Aim", again.Body);
    holder.SetActive(false);
    IKAim& other = holder.Add<IKAim>();
    for (Transform* bone : {again.Upper, again.Lower, again.End}) other.BoneTransforms.push_back({bone, 1, Math::Zero});
    other.Pole = &Bone("Pole", again.End, {-0.45f, 0, 0});
    other.Muzzle = &Bone("Muzzle", again.End, {0.25f, 0, 0});
    other.solver->PoleTarget = again.Upper;
    other.solver->Target = target;
    holder.SetActive(true);
    world->Frame(1.0f / 60.0f);
    // Reset first, so the old world is gone before the new one is constructed; assigning directly
    // would have both alive for a moment. The fixture then has a world again, but its pointers to
    // bones and targets no longer refer to anything.
    world.reset();
    world = std::make_unique<World>();
}

TEST_F(AimTest, AManagedAimSetsItselfUpAtItsPlaceInTheOrderAndItsQueuedClearOutlivesNothing) {
    // The queue has an object of its own, so it is still there to run its calls after the order is
    // destroyed.
    SceneObject& queue = SceneObject::Create("Queue");
    queue.Add<Game::MainThreadExecuter>();
    SceneObject& orderObject = SceneObject::Create("Order", arm.Body);
    orderObject.SetActive(false);
    auto& order = orderObject.Add<Game::IK::ExecutionOrder>();
    order.IKObjects = {aim};
    orderObject.SetActive(true);
    // Under the order's object the aim shares its fate: destroying that object at the end removes
    // both. Its priority of 0 is its place in the list.
    aim->Owner().GetTransform().SetParent(&orderObject.GetTransform());
    ASSERT_EQ(aim->Priority(), 0);
    aim->SetEnabled(true);
    EXPECT_FALSE(aim->IsChainBuilt()) << "not at once, but in the order's next step";
    Step();
    EXPECT_TRUE(aim->IsChainBuilt());
    Step(3);
    Vec3 barrel = Math::Normalize(aim->Muzzle->Position() - aim->Pole->Position());
    EXPECT_LT(Math::Angle(barrel, Math::Normalize(target->Position() - shoulder->Position())), 1.0f);
    // Enabled again, then the order goes before the queue runs the clear.
    aim->SetEnabled(false);
    aim->SetEnabled(true);
    Step();
    Destroy(orderObject);
    // No values are checked here; the steps let the queue run the clear with its order and aim
    // already gone.
    Step(3);
}

class OrderTest : public IKTest {
protected:
    /// Records its steps.
    class Step_ : public Game::IK::ILateUpdatePriority {
    public:
        int16_t Priority() const override { return priority; }
        void SetPriority(int16_t value) override { priority = value; }
        // A step run by the order logs the bare name, while one that runs itself adds "alone", so
        // the log shows who ran it. A managed step stays silent in its own late update and would
        // otherwise be logged twice.
        void LateUpdateStep() override { log->push_back(Owner().Name()); }
        std::vector<std::string>* log = nullptr;
        int16_t priority = Unmanaged;

    private:
        void OnLateUpdate() override {
            if (priority == Unmanaged) log->push_back(Owner().Name() + " alone");
        }
    };
    Step_& Managed(const char* name) {
        Step_& step = SceneObject::Create(name).Add<Step_>();
        step.log = &log;
        return step;
    }
    std::vector<std::string> log;
};

TEST_F(OrderTest, ManagedStepsRunInListOrderWithTheirActionsFirstAndDisabledOnesAreSkipped) {
    // B is created before A but listed after it, so the expected A, B can only come from the list
    // and not from creation order.
    Step_& second = Managed("B");
    Step_& first = Managed("A");
    SceneObject& root = SceneObject::Create("Order");
    root.SetActive(false);
    auto& order = root.Add<Game::IK::ExecutionOrder>();
    order.IKObjects = {&first, &second};
    root.SetActive(true);
    order.AddSpecialAction(second, [&] { log.push_back("B action"); });
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B action", "B"}));
    log.clear();
    first.SetEnabled(false);
    // With B's action cleared and A disabled, the next step leaves only "B" in the log.
    order.Clear(second);
    order.Clear(first); // no list: nothing happens
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"B"}));
}

TEST_F(OrderTest, ABadEntryIsReportedOnceAndTheEntriesAfterItRunThemselves) {
    Step_& a = Managed("A");
    Step_& c = Managed("C");
    Step_& gone = Managed("Gone");
    SceneObject& root = SceneObject::Create("Order");
    root.SetActive(false);
    auto& order = root.Add<Game::IK::ExecutionOrder>();
    order.IKObjects = {&a, &gone, &c};
    Destroy(gone.Owner());
    // A frame passes before the order wakes, so it meets the entry already destroyed. Both other
    // steps still run alone in that frame, which is why the log is cleared afterwards.
    Step();
    // One error is for the destroyed entry, reported once although two frames follow, and one for
    // the action refused further down.
    Testing::ExpectErrors(2);
    root.SetActive(true);
    log.clear();
    Step(2);
    // The order of unmanaged steps against the order's own is not fixed; each runs once a frame.
    EXPECT_EQ(std::count(log.begin(), log.end(), "A"), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "C alone"), 2);
    // Two frames give two "A" and two "C alone"; a total of four rules out a step that ran both
    // ways.
    EXPECT_EQ(log.size(), 4u);
    order.AddSpecialAction(c, [] {}); // refused: C is not managed
    Destroy(a.Owner());
    Step(2);
}

} // namespace
