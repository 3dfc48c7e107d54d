// Counts heap allocations in this test program, to show that steady physics steps make none.

#include "PhysicsTestSupport.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<size_t> allocations{0};
}

// These are the program's allocator itself, so free() does pair with the malloc() in operator new.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

using namespace Engine;
using Testing::PhysicsTest;

namespace {

class AllocationsTest : public PhysicsTest {};

TEST_F(AllocationsTest, StepsOverThreeHundredRestingBodiesAllocateNothing) {
    Ground();
    std::vector<RigidBody*> bodies;
    for (int i = 0; i < 300; ++i) {
        Vec3 at{float(i % 20) * 1.5f - 15, 0.5f, float(i / 20) * 1.5f - 11};
        bodies.push_back(&Box("Box", at));
    }
    SceneObject& zone = StaticBox("Zone", {0, 1, 0}, {4, 2, 4});
    zone.Get<BoxCollider>()->SetTrigger(true);
    Seconds(5);
    int sleeping = 0;
    for (RigidBody* b : bodies) sleeping += b->IsSleeping();
    EXPECT_GT(sleeping, 250);

    RaycastHit hits[8];
    Ref<Collider> found[16];
    size_t before = 0;
    for (int i = 0; i < 61; ++i) {
        if (i == 1) before = allocations.load(); // the first round warms the reused buffers
        Frames(1);
        Physics::RaycastAll({0, 5, 0}, Math::Down, hits);
        Physics::SphereCast({0, 5, 0}, 0.3f, Math::Down, hits[0]);
        Physics::OverlapSphere({0, 1, 0}, 2, found);
    }
    EXPECT_EQ(allocations.load() - before, 0u);
}

TEST_F(AllocationsTest, StepsOfMovingBodiesAllocateNothingOnceUnderWayNearTheOriginOrFarFromIt) {
    // The bodies hang under one object that is moved a little in every frame, as a ragdoll's character follows
    // its hips: each body is placed again, and its collider has not moved within it.
    for (Vec3 origin : {Vec3(0), Vec3(650, 0, -480)}) {
        StaticBox("Ground", origin + Vec3(0, -0.5f, 0), {100, 1, 100});
        SceneObject& root = SceneObject::Create("Root");
        root.GetTransform().SetPosition(origin);
        std::vector<RigidBody*> bodies;
        for (int i = 0; i < 40; ++i) {
            RigidBody& ball = Ball("Ball", origin + Vec3(float(i) * 1.2f - 24, 0.7f, 10));
            ball.Get<SphereCollider>()->SetCenter({0.05f, -0.2f, 0.03f}); // off the object's middle, as limbs are
            ball.GetTransform().SetParent(&root.GetTransform(), true);
            bodies.push_back(&ball);
        }
        Seconds(1);
        size_t before = 0;
        for (int i = 0; i < 120; ++i) {
            if (i == 60) before = allocations.load();
            for (RigidBody* b : bodies) b->AddForce({0, 0, 5});
            root.GetTransform().SetPosition(root.GetTransform().Position() + Vec3(0.001f, 0, 0));
            Frames(1);
        }
        EXPECT_EQ(allocations.load() - before, 0u) << "at " << origin.x << ", " << origin.z;
        EXPECT_GT(PositionOf(*bodies[0]).z, origin.z + 11) << "rolling";
    }
}

TEST_F(AllocationsTest, BodiesOfSeveralCollidersComingIntoAndOutOfTouchAllocateNothingAfterTheFirstMeeting) {
    // As cars and limbs brush past one another: their pair is made when their boxes meet and dropped when they
    // part, each time with its own machinery for the colliders inside, and their boxes move between the
    // broadphase's trees for moving and for still things.
    Ground();
    auto dumbbell = [&](std::string_view name, Vec3 at) -> RigidBody& {
        SceneObject& bell = SceneObject::Create(name);
        bell.GetTransform().SetPosition(at);
        for (float side : {-0.4f, 0.4f}) {
            SceneObject& end = SceneObject::Create("End", &bell.GetTransform());
            end.GetTransform().SetLocalPosition({side, 0, 0});
            end.Add<BoxCollider>().SetSize(Vec3(0.5f));
        }
        RigidBody& body = bell.Add<RigidBody>();
        body.SetUseGravity(false);
        return body;
    };
    std::vector<RigidBody*> still, swinging;
    for (int i = 0; i < 6; ++i) {
        still.push_back(&dumbbell("Still", {float(i) * 4, 1, 0}));
        swinging.push_back(&dumbbell("Swinging", {float(i) * 4, 1, 3}));
    }
    size_t before = 0;
    int meetings = 0;
    for (int round = 0; round < 4; ++round) {
        if (round == 1) before = allocations.load(); // the first meeting makes what later ones reuse
        for (int i = 0; i < 6; ++i) {
            swinging[size_t(i)]->GetTransform().SetPosition({float(i) * 4, 1, 0.3f});
            swinging[size_t(i)]->SetVelocity(Vec3(0));
        }
        Frames(3);
        for (RigidBody* b : swinging) meetings += PositionOf(*b).z > 0.31f; // pushed off the one it met
        for (int i = 0; i < 6; ++i) {
            swinging[size_t(i)]->GetTransform().SetPosition({float(i) * 4, 1, 3});
            swinging[size_t(i)]->SetVelocity(Vec3(0));
            still[size_t(i)]->GetTransform().SetPosition({float(i) * 4, 1, 0});
            still[size_t(i)]->SetVelocity(Vec3(0));
        }
        Frames(3);
    }
    EXPECT_EQ(meetings, 4 * 6);
    EXPECT_EQ(allocations.load() - before, 0u);
}

} // namespace
