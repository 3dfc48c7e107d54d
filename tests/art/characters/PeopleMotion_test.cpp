// People moved by the shipped clips: feet that stay planted, loops that close, ragdolls that come to rest
// in one piece.

#include "PeopleFixture.h"

#include "engine/core/JsonFull.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"

using namespace Engine;

namespace {

class PeopleMotionTest : public Testing::PeopleTest {};

TEST_F(PeopleMotionTest, InWalkRunAndSprintAPlantedFootSlidesLessThanFiveCentimetres) {
    // A short and a tall person: the gait is scaled with the body, and so is its root motion.
    for (const char* who : {"people/Civilian3", "people/Soldier2", "people/Hero"})
        for (const char* gait : {"clips/hero/Walk", "clips/hero/Run", "clips/hero/Sprint"}) {
            SceneObject& person = Spawn(who);
            Animator& animator = *person.Get<Animator>();
            animator.SetController(&OneClip(gait));
            const AnimationClip& clip = *animator.GetCurrentClip(0);
            float height = person.GetTransform().LocalScale().x;
            Transform* feet[2] = {animator.Bone(BoneRole::LeftFoot), animator.Bone(BoneRole::RightFoot)};
            Vec3 planted[2];
            bool wasDown[2] = {false, false};
            float worst = 0, travelled = 0;
            Vec3 start = person.GetTransform().Position();
            for (int i = 0; i < 240; ++i) {
                animator.Evaluate(clip.Length / 60);
                for (int side = 0; side < 2; ++side) {
                    Vec3 foot = feet[side]->Position();
                    // The ankle stands 8.5 cm above a flat sole at the reference height.
                    bool down = foot.y < 0.09f * height;
                    if (down && wasDown[side]) worst = std::max(worst, Math::Distance(foot, planted[side]));
                    if (down && !wasDown[side]) planted[side] = foot;
                    wasDown[side] = down;
                }
            }
            travelled = Math::Distance(start, person.GetTransform().Position());
            EXPECT_LT(worst, 0.05f) << who << " " << gait;
            EXPECT_NEAR(travelled, 4 * clip.Gait.Stride * 2 * height, 0.1f * travelled) << "four cycles forwards";
            Destroy(person);
            Frames(1);
        }
}

TEST_F(PeopleMotionTest, EveryLoopingClipClosesWithoutAJump) {
    int loops = 0;
    for (auto& path : Assets::List("clips")) {
        AnimationClip* clip = Assets::Load<AnimationClip>(path);
        ASSERT_NE(clip, nullptr) << path;
        if (!clip->Loop) continue;
        ++loops;
        // Just before the end and at the start, every bone is where one frame's motion takes it at most.
        float late = clip->Length * (1 - 1e-3f);
        for (const BoneTrack& track : clip->Tracks()) {
            float turn = Math::Angle(clip->SampleRotation(track, late), clip->SampleRotation(track, 0));
            float move = Math::Distance(clip->SamplePosition(track, late), clip->SamplePosition(track, 0));
            EXPECT_LT(turn, 1.5f) << path << " " << track.Bone;
            EXPECT_LT(move, 0.01f) << path << " " << track.Bone;
        }
    }
    EXPECT_GT(loops, 30);
}

TEST_F(PeopleMotionTest, OnAWallTheClimbersKneesAndHandsAndTheFliersHeadStayOutOfIt) {
    // The hero's capsule holds him against the wall, climbing or flying into it (upright but for the sprint), so
    // its face lies one radius in front of his middle line.
    std::string error;
    const Json* player = Templates::Resolved("player/Player", &error);
    ASSERT_NE(player, nullptr) << error;
    const float wall = player->at("components").at("CapsuleCollider").at("Radius").get<float>();
    SceneObject& hero = Spawn("people/Hero");
    Animator& animator = *hero.Get<Animator>();
    for (const char* against :
         {"clips/hero/ClimbHang", "clips/hero/Climb", "clips/hero/ClimbDown", "clips/hero/ClimbLeft",
          "clips/hero/ClimbRight", "clips/hero/FlyForward", "clips/hero/FlyHover"}) {
        animator.SetController(&OneClip(against));
        const AnimationClip& clip = *animator.GetCurrentClip(0);
        float deepest = -1;
        for (int frame = 0; frame < 24; ++frame) {
            animator.Evaluate(clip.Length / 24);
            for (const Vec3& skin : Skinned(hero).Positions)
                deepest = std::max(deepest, hero.GetTransform().InverseTransformPoint(skin).z - wall);
        }
        // A skin's thickness of touch; deeper, a knee, a forearm or the head vanishes into the wall.
        EXPECT_LT(deepest, 0.02f) << against;
    }
}

/// Where each joint of a ragdoll sits on its parent part, taken in the pose the ragdoll was built in.
struct JointSeats {
    std::vector<std::pair<Joint*, Vec3>> Seats;
    explicit JointSeats(SceneObject& ragdoll) {
        for (Joint* joint : ragdoll.GetAllInChildren<Joint>())
            if (RigidBody* parent = joint->ConnectedBody.Get())
                Seats.emplace_back(joint, parent->GetTransform().InverseTransformPoint(
                                              joint->GetTransform().TransformPoint(joint->Anchor)));
    }
    /// How far the worst joint has come off its seat: a limb that tore loose or a joint that collapsed.
    float WorstGap() const {
        float worst = 0;
        for (auto& [joint, seat] : Seats)
            worst = std::max(worst, Math::Distance(joint->GetTransform().TransformPoint(joint->Anchor),
                                                   joint->ConnectedBody->GetTransform().TransformPoint(seat)));
        return worst;
    }
};

TEST_F(PeopleMotionTest, ARagdollDroppedFromAnyPoseSettlesInOnePieceSlowlyEnoughToStandUp) {
    SceneObject& ground = SceneObject::Create("Ground");
    ground.GetTransform().SetPosition({0, -0.5f, 0});
    ground.Add<BoxCollider>().SetSize({40, 1, 40});
    Random random(7);
    for (int drop = 0; drop < 6; ++drop) {
        SceneObject& ragdoll = Spawn(drop % 2 ? "people/ragdolls/Civilian5" : "people/ragdolls/Hero");
        std::vector<RigidBody*> parts = ragdoll.GetAllInChildren<RigidBody>();
        ASSERT_GE(parts.size(), 11u);
        JointSeats seats(ragdoll);
        ASSERT_GE(seats.Seats.size(), 10u);
        // A pose given while inactive, as a knocked-down body copies its animated pose, then a throw.
        ragdoll.SetActive(false);
        ragdoll.GetTransform().SetPose({0, 1.2f + 0.3f * float(drop), 0},
                                       Math::Euler(random.Range(-90.0f, 90.0f), random.Range(0.0f, 360.0f), 0));
        for (RigidBody* part : parts)
            part->GetTransform().SetLocalRotation(
                part->GetTransform().LocalRotation() *
                Math::Euler(random.Range(-40.0f, 40.0f), random.Range(-30.0f, 30.0f), random.Range(-40.0f, 40.0f)));
        Vec3 throwAt{random.Range(-3.0f, 3.0f), random.Range(0.0f, 2.0f), random.Range(-3.0f, 3.0f)};
        ragdoll.SetActive(true);
        for (RigidBody* part : parts) part->SetVelocity(throwAt);
        float settledAfter = -1;
        for (int frame = 0; frame < 60 * 8 && settledAfter < 0; ++frame) {
            Frames(1);
            bool still = true;
            for (RigidBody* part : parts) still = still && Math::Length(part->Velocity()) <= 0.1f;
            if (still && frame > 30) settledAfter = float(frame) / 60;
        }
        EXPECT_GT(settledAfter, 0) << "drop " << drop << ": the wake-up check waits for every part below 0.1";
        EXPECT_LT(settledAfter, 6) << "drop " << drop;
        for (RigidBody* part : parts) EXPECT_GT(part->GetTransform().Position().y, -0.05f) << "fell through";
        EXPECT_LT(seats.WorstGap(), 0.03f) << "drop " << drop << ": a limb came off its joint";
        Destroy(ragdoll);
        Frames(1);
    }
}

} // namespace
