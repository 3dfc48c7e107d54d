// A mirrored clip plays the other side's move, and an avatar lets one clip drive bones of any name.

#include "AnimationFixture.h"

using namespace Engine;

namespace {

class MirrorAndAvatarTest : public Testing::AnimationTest {};

TEST_F(MirrorAndAvatarTest, AMirroredClipSwapsSidesAndReflectsTurnsTravelAndYaw) {
    // Time 1 is the last key, so sampling there gives the authored numbers with only their signs
    // changed: hips x 0.1 becomes -0.1, z 0.2 stays, and a yaw of 30 becomes -30.
    Write("clips/Jab", R"({ "type": "AnimationClip", "Length": 1, "Events": [ { "Time": 0.5, "Call": "Hit" } ],
        "Poses": [ { "Time": 0, "Bones": { "LeftUpperArm": [0, 0, 0] }, "Root": [0, 0, 0, 0] },
                   { "Time": 1, "Ease": "Linear", "Bones": { "LeftUpperArm": [-60, 20, 15], "Spine": [10, 30, 5] },
                     "Move": { "Hips": [0.1, -0.05, 0.2] }, "Root": [0.4, 0, 1, 30] } ] })");
    // Has no length, events or poses of its own; all of them have to come from the clip it names.
    Write("clips/JabMirrored", R"({ "type": "AnimationClip", "Mirror": "clips/Jab" })");
    AnimationClip* jab = Assets::Load<AnimationClip>("clips/Jab");
    AnimationClip* mirrored = Assets::Load<AnimationClip>("clips/JabMirrored");
    ASSERT_TRUE(jab && mirrored);
    EXPECT_EQ(mirrored->Length, jab->Length);
    ASSERT_EQ(mirrored->Events.size(), 1u);
    // Gives null when the clip has no track for the bone. The test needs both answers: the right
    // arm must have gained the track and the left arm must have lost it.
    auto track = [](const AnimationClip& clip, const char* bone) -> const BoneTrack* {
        for (auto& t : clip.Tracks())
            if (t.Bone == bone) return &t;
        return nullptr;
    };
    ASSERT_NE(track(*mirrored, "RightUpperArm"), nullptr);
    EXPECT_EQ(track(*mirrored, "LeftUpperArm"), nullptr);
    // Mirrored, a turn reads the same about x and the opposite way about y and z.
    Vec3 arm = Math::ToEuler(mirrored->SampleRotation(*track(*mirrored, "RightUpperArm"), 1));
    // Compares through the angle difference, since the same turn may be read back as -60 or as
    // 300.
    EXPECT_NEAR(Math::DeltaAngle(arm.x, -60), 0, 0.01f);
    EXPECT_NEAR(Math::DeltaAngle(arm.y, -20), 0, 0.01f);
    EXPECT_NEAR(Math::DeltaAngle(arm.z, -15), 0, 0.01f);
    Vec3 hips = mirrored->SamplePosition(*track(*mirrored, "Hips"), 1);
    EXPECT_NEAR(hips.x, -0.1f, 1e-5f);
    EXPECT_NEAR(hips.z, 0.2f, 1e-5f);
    RootKey root = mirrored->SampleRoot(1);
    EXPECT_NEAR(root.Position.x, -0.4f, 1e-5f);
    EXPECT_NEAR(root.Position.z, 1, 1e-5f);
    EXPECT_NEAR(root.Yaw, -30, 1e-4f);
}

TEST_F(MirrorAndAvatarTest, AClipMayNotMirrorItselfOrAnotherMirror) {
    Write("clips/Base", R"({ "type": "AnimationClip", "Poses": [ { "Time": 0, "Bones": { "Spine": [5, 0, 0] } } ] })");
    Write("clips/Once", R"({ "type": "AnimationClip", "Mirror": "clips/Base" })");
    // Once is valid because Base has poses of its own. Twice names a clip that is itself a mirror,
    // and that second link is what gets refused.
    Write("clips/Twice", R"({ "type": "AnimationClip", "Mirror": "clips/Once" })");
    Write("clips/Self", R"({ "type": "AnimationClip", "Mirror": "clips/Self" })");
    EXPECT_NE(Assets::Load<AnimationClip>("clips/Once"), nullptr);
    EXPECT_GT(Testing::ErrorsLoggedBy([] { Assets::Load<AnimationClip>("clips/Twice"); }), 0u);
    EXPECT_GT(Testing::ErrorsLoggedBy([] { Assets::Load<AnimationClip>("clips/Self"); }), 0u);
}

TEST_F(MirrorAndAvatarTest, AnAvatarFindsBonesByItsOwnNamesAnywhereBelowTheAnimator) {
    WriteTurn("clips/Lift", "LeftUpperArm", 0, -90);
    Write("animators/Lift", R"({ "type": "AnimatorController", "Layers": [ { "Name": "Base", "Default": "Lift",
        "States": [ { "Name": "Lift", "Clip": "clips/Lift" } ] } ] })");
    // The avatar names only the bones, not the Model object between them and the body, so the
    // search has to go down through objects it does not know.
    Write("avatars/Rig", R"({ "type": "Avatar", "Bones": { "LeftUpperArm": "upper_arm.L", "Hips": "hips" } })");
    SceneObject& body = SceneObject::Create("Body");
    SceneObject& model = SceneObject::Create("Model", &body.GetTransform());
    SceneObject& hips = SceneObject::Create("hips", &model.GetTransform());
    SceneObject& arm = SceneObject::Create("upper_arm.L", &hips.GetTransform());
    Animator& animator = body.Add<Animator>();
    animator.SetController(Assets::Load<AnimatorController>("animators/Lift"));
    EXPECT_EQ(animator.Bone(BoneRole::LeftUpperArm), nullptr) << "without an avatar the role's own name is sought";
    // The controller is already set and the first lookup has already failed, so setting the avatar
    // must make the animator look for its bones again.
    animator.SetAvatar(Assets::Load<Avatar>("avatars/Rig"));
    EXPECT_EQ(animator.Bone(BoneRole::LeftUpperArm), &arm.GetTransform());
    EXPECT_EQ(animator.Bone(BoneRole::Hips), &hips.GetTransform());
    // Half of a one-second turn from 0 to -90 is -45, and Turned reports its size without the
    // sign.
    animator.Evaluate(0.5f);
    EXPECT_NEAR(Turned(body, "Model/hips/upper_arm.L"), 45, 0.5f);
    EXPECT_GT(Testing::ErrorsLoggedBy([&] {
                  // LeftWing is not a role the avatar knows, and loading has to report that
                  // instead of dropping it silently.
                  Write("avatars/Wrong", R"({ "type": "Avatar", "Bones": { "LeftWing": "wing" } })");
                  Assets::Load<Avatar>("avatars/Wrong");
              }),
              0u);
}

TEST_F(MirrorAndAvatarTest, AnUpperLayerLeavesTheBonesItsClipsDoNotKeyToTheLayersBelow) {
    WriteTurn("clips/Lean", "Spine", 20, 20);
    WriteTurn("clips/Aim", "RightUpperArm", -90, -90);
    // The Arms mask allows the spine although Aim has no track for it. If the layer wrote a rest
    // pose for every masked bone, the spine would read 0 instead of the 20 that Lean gives it.
    Write("animators/Aiming", R"({ "type": "AnimatorController", "Layers": [
        { "Name": "Base", "Default": "Lean", "States": [ { "Name": "Lean", "Clip": "clips/Lean" } ] },
        { "Name": "Arms", "Default": "Aim", "Mask": ["Spine", "RightUpperArm", "RightLowerArm"],
          "States": [ { "Name": "Aim", "Clip": "clips/Aim" } ] } ] })");
    SceneObject& body = MakePerson();
    Animator& animator = body.Add<Animator>();
    animator.SetController(Assets::Load<AnimatorController>("animators/Aiming"));
    // Both clips hold one constant angle, so the moment of evaluation does not matter.
    animator.Evaluate(0.1f);
    EXPECT_NEAR(Turned(body, "Hips/Spine"), 20, 0.1f) << "the arm layer does not key the spine";
    EXPECT_NEAR(Turned(body, "Hips/Spine/Chest/RightShoulder/RightUpperArm"), 90, 0.1f);
}

} // namespace
