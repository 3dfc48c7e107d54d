/*
 * Runs the camera manager and the camera event volumes on the full rig, frame by frame at 60
 * frames a second. ManagerTest builds the rig and lets it start; its tests then switch modes, feed
 * input through the registry or a pointer, and look at the view and the active mode. EventTest
 * adds trigger volumes and colliders that are put inside or outside them, and reads the effect
 * from the parameter sets of the on-foot mode. The time limits are frame counts, so a changed
 * blend or ease duration has to be matched here.
 */
#include "CameraFixture.h"

#include "engine/input/InputRegistry.h"
#include "engine/input/Pointers.h"
#include "engine/physics/RigidBody.h"
#include "game/camera/events/CameraEvent.h"
#include "game/camera/modes/GenreCameraModes.h"
#include "game/camera/utils/CameraInstance.h"
#include "game/player/aiming/TargetManager.h"

using namespace Engine;
using namespace Game::Character;

namespace {

class ManagerTest : public Testing::CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        BuildRig();
        // Lets the manager start and activate the on-foot mode, which the tests take as their
        // starting point.
        Frames(2);
    }
};

TEST_F(ManagerTest, TheStartModeShowsAtOnceAndTheOthersWaitInactive) {
    EXPECT_EQ(manager->GetCurrentCameraMode(), onFoot);
    EXPECT_FALSE(manager->InTransition());
    EXPECT_TRUE(onFoot->Owner().ActiveSelf());
    EXPECT_FALSE(manager->GetCameraModeByType(Modes::Type::Dead).Owner().ActiveSelf());
    EXPECT_EQ(CameraManager::Instance(), manager);
    EXPECT_TRUE(manager->IsInCameraFrustrum(target->GetTransform().Position() + Vec3(0, 0.5f, 0)));
    EXPECT_FALSE(manager->IsInCameraFrustrum(View().Position() - View().Forward() * 5.0f));
}

TEST_F(ManagerTest, SwitchingBlendsToTheNewPoseAndTheSameModeChangesNothing) {
    int finished = 0;
    // Registered once and still counted after the second blend: a callback is not dropped after
    // its first call.
    manager->RegisterTransitionCallback(*target, [&] { ++finished; });
    manager->SetMode(Modes::Type::Dead, true);
    EXPECT_TRUE(manager->FastTranslation);
    manager->SetMode(Modes::Type::Dead, false);
    EXPECT_TRUE(manager->FastTranslation) << "the same mode keeps the last switch's flag";
    int frames = 0;
    // The limit of 120 frames turns a blend that never ends into a failed check instead of a test
    // that hangs.
    while (manager->InTransition() && frames < 120) {
        Frames(1);
        ++frames;
    }
    // 0.5 s is 30 frames, plus one in which the end is noticed. For the normal blend below, 1 s
    // gives 60 + 1.
    EXPECT_LE(frames, 31) << "a fast blend ends within 0.5 s and a frame";
    EXPECT_EQ(finished, 1);
    manager->ResetCameraMode();
    frames = 0;
    while (manager->InTransition() && frames < 120) {
        Frames(1);
        ++frames;
    }
    EXPECT_LE(frames, 61) << "a normal one within 1 s and a frame";
    EXPECT_EQ(finished, 2);
}

TEST_F(ManagerTest, NoModeStopsTheInputAndTheModesAndTheNextSwitchBlendsFromTheFrozenPose) {
    // The cast picks the overload that takes a mode pointer; a bare nullptr does not say which one
    // is meant.
    manager->SetMode(static_cast<Modes::CameraMode*>(nullptr), false);
    Vec3 frozen = View().Position();
    InputRegistry::Current().SetAxis("Horizontal_R", 0.5f);
    Frames(10);
    EXPECT_EQ(View().Position(), frozen);
    // Vec2(9) is the fallback for a missing entry. Getting 0 shows that the table still holds its
    // earlier value: not 9, so the entry exists, and not the 0.5 set above, so it was not updated.
    EXPECT_EQ(input->GetInput<Vec2>(InputType::Rotate, Vec2(9)), Vec2(0)) << "the input table is not updated either";
    InputRegistry::Current().SetAxis("Horizontal_R", 0);
    manager->ResetCameraMode();
    EXPECT_TRUE(manager->InTransition());
}

TEST_F(ManagerTest, AskingForAModeThatIsNotThereSaysWhich) {
    try {
        manager->SetMode(Modes::Type::Orbit, false);
        FAIL() << "no orbit mode in the rig";
    } catch (const std::exception& e) {
        // Compared letter for letter, spelling included, so a change to the message in the manager
        // has to be made here too.
        EXPECT_STREQ(e.what(), "Camera Manager not contains moode for 'Orbit' mode type.");
    }
    EXPECT_THROW(manager->SetDefaultConfiguration(Modes::Type::RTS, "Default"), std::exception);
    SceneObject& second = SceneObject::Create("SecondDead", &rig->GetTransform());
    second.Add<Config::DeadConfig>();
    // The rig already has a mode of this type. A second one is refused with an exception and does
    // not quietly take the first one's place.
    EXPECT_THROW(manager->RegisterMode(second.Add<Modes::DeadCameraMode>()), std::exception);
}

TEST_F(ManagerTest, ATargetSetDuringPlayGoesToTheActiveModeWithoutASwitch) {
    SceneObject& other = SceneObject::Create("Other");
    other.GetTransform().SetPosition({10, 0, 10});
    manager->SetCameraTarget(&other.GetTransform());
    EXPECT_FALSE(manager->InTransition());
    // With no blend running, the mode itself has to carry the followed point from the origin to
    // (10, 0, 10). It gets one second for that.
    Frames(60);
    EXPECT_NEAR(Math::Distance(onFoot->FollowedPoint(), other.GetTransform().Position()), 0, 0.01f);
}

TEST_F(ManagerTest, WithoutTheScenesInputObjectTheCameraMakesItsOwnTableAndStillFollows) {
    Engine::Destroy(input->Owner());
    // The removal needs a frame to take effect. From here on the fixture's input pointer must not
    // be used, which is why the test asks InputManager::Instance.
    Frames(1);
    manager->SetMode(Modes::Type::Dead, true);
    manager->ResetCameraMode();
    InputManager* made = InputManager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Owner().Name(), "CameraInput");
    EXPECT_EQ(made->GetTransform().Parent(), &Utils::CameraInstance::GetCameraRoot().GetTransform());
    target->GetTransform().SetPosition({10, 0, 0});
    // 90 frames are 1.5 s: enough for the one-second blend of the reset and some following after
    // it.
    Frames(90);
    Vec3 flat = View().Position() - target->GetTransform().Position();
    // Height is left out. A camera that had stayed near the origin would be about 10 away, so 4
    // clearly tells the two apart.
    EXPECT_LT(std::hypot(flat.x, flat.z), 4) << "the camera came along behind the target";
}

TEST_F(ManagerTest, TheOrbitCameraTakesItsNewCentreWhereThePointerPointsOnReset) {
    auto& orbit = Mode<Config::OrbitConfig, Modes::OrbitCameraMode>("Orbit");
    // The manager is already running, so a mode added now has to be registered by hand before it
    // can be chosen by type.
    manager->RegisterMode(orbit);
    manager->SetMode(Modes::Type::Orbit, true);
    SceneObject& crate = Wall("Crate", {3, 0.5f, 6}, {1, 1, 1});
    Frames(40);
    EXPECT_LT(Math::Length(orbit.cameraTarget), 0.1f) << "it circles the target it started on";
    Vec3 onScreen = camera->WorldToScreenPoint(crate.GetTransform().Position());
    Pointers::Current().Press(0, {onScreen.x, onScreen.y});
    // Held for a single frame, so the reset happens once, while the pointer is still down on the
    // crate.
    InputRegistry::Current().SetButton("Reset", true);
    Frames(1);
    InputRegistry::Current().SetButton("Reset", false);
    Frames(30);
    // A ray aimed at the centre of a cube with edge 1 stops on its surface, at least 0.5 short of
    // the centre. The limit of 0.6 allows for that.
    EXPECT_LT(Math::Distance(orbit.cameraTarget, crate.GetTransform().Position()), 0.6f)
        << "now it circles the point on the crate under the pointer";
    Pointers::Current().Lift(0, {onScreen.x, onScreen.y});
}

TEST_F(ManagerTest, TheHighFollowViewZoomsAndTurnsWithASwitchOfItsSetAndArrivesAtTheNewOnes) {
    auto& high = Mode<Config::RPGConfig, Modes::RPGCameraMode>("RPG");
    manager->RegisterMode(high);
    manager->SetMode(Modes::Type::RPG, true);
    Frames(5);
    Config::Config& sets = *high.Configuration();
    EXPECT_NEAR(high.targetDistance, 10, 1e-3f);
    // The set is edited while another one is active, so the view does not move until SetCameraMode
    // switches to it.
    sets.SetFloat("Interior", "Distance", 4);
    sets.SetFloat("Interior", "DefaultAngleX", 90);
    ASSERT_TRUE(sets.SetCameraMode("Interior"));
    // Three frames in, the distance must lie strictly between the old 10 and the new 4; a jump
    // would fail one of the two checks.
    Frames(3);
    EXPECT_GT(high.targetDistance, 4.1f) << "on its way in";
    EXPECT_LT(high.targetDistance, 9.9f);
    Frames(20);
    EXPECT_NEAR(high.targetDistance, 4, 1e-3f) << "the whole way, not the last reported step";
    Vec3 facing = View().Forward();
    // atan2(x, z) measures the turn from +z toward +x, so 90 degrees is a view along +x.
    EXPECT_NEAR(std::atan2(facing.x, facing.z) * Math::Rad2Deg, 90, 0.5f);
}

TEST_F(ManagerTest, PressingAimTurnsTowardTheAutoAimTargetOncePerPress) {
    auto& targets = SceneObject::Create("Targets").Add<CharacterController::TargetManager>();
    Frames(70); // the start's hold behind the target is over; the manager without a crosshair has started
    targets.UseAutoAim = true;
    SceneObject& enemy = SceneObject::Create("Enemy");
    // Seen from the origin this is atan2(6, 8), about 37 degrees or 0.64 rad to the right of +z,
    // which leaves ample room for the small turns checked below.
    enemy.GetTransform().SetPosition({6, 0, 8});
    targets.AutoAimTarget = &enemy.GetTransform();
    auto yaw = [&] { return std::atan2(View().Forward().x, View().Forward().z); };
    float before = yaw();
    // Sets the button and runs one frame, so that the change is seen. Without that frame, a
    // release followed at once by a press would look like a button held all along.
    auto aim = [&](bool held) {
        InputRegistry::Current().SetButton("Aim", held);
        Frames(1);
    };
    aim(true);
    Frames(11);
    float turned = yaw();
    EXPECT_GT(turned, before + 0.05f) << "toward the enemy on the right";
    // Thirty more frames with the button down must add no turn, which shows that the press starts
    // it and not the held state.
    Frames(30);
    EXPECT_NEAR(yaw(), turned, 1e-3f) << "held, the view is free again";
    aim(false);
    aim(true);
    Frames(11);
    EXPECT_GT(yaw(), turned + 0.02f) << "a new press turns again";
    aim(false);
}

class EventTest : public ManagerTest {
protected:
    // The box has edges of 4 around (0, 1, 20), so it covers z from 18 to 22. Walkers start at z =
    // 0 and leave to z = -40, both well outside. A test fills in the remaining fields before it
    // puts a walker inside.
    Events::CameraEvent& Volume(Events::EventType type) {
        SceneObject& volume = Wall("Volume", {0, 1, 20}, {4, 4, 4});
        volume.Get<BoxCollider>()->SetTrigger(true);
        auto& event = volume.Add<Events::CameraEvent>();
        event.Type = type;
        return event;
    }
    /// A marked collider walks in, stays a while and walks out.
    SceneObject& Walker(std::string_view name) {
        SceneObject& walker = Wall(name, {0, 1, 0}, {0.5f, 1.8f, 0.5f});
        walker.Add<Events::CameraTrigger>();
        auto& body = walker.Add<RigidBody>();
        // Kinematic, so gravity and contacts do not move it and it stays where Put places it.
        body.SetKinematic(true);
        return walker;
    }
    void Put(SceneObject& walker, Vec3 at) {
        // Moves in one jump without passing through the space between; the two frames after it let
        // the volume notice the entering or leaving.
        walker.GetTransform().SetPosition(at);
        Frames(2);
    }
    Config::Config& Sets() { return *onFoot->Configuration(); }
};

TEST_F(EventTest, ARangeEasesInWhileInsideAndBackWhenTheSameColliderLeaves) {
    auto& event = Volume(Events::EventType::ConfigParam);
    event.StringParam0 = "Distance";
    event.ConfigParamFloat = 6;
    event.SmoothFloatParams = true;
    event.SmoothTimeout = 2;
    event.RestoreOnExit = true;
    SceneObject& walker = Walker("Walker");
    SceneObject& second = Walker("Second");
    Put(walker, {0, 1, 20});
    Put(second, {0, 1, 20});
    // With the four frames of the two Put calls this makes 64, about 1.07 s of the 2 s. An even
    // ease from 2 to 6 would be at about 4.1, inside the limits of 3 and 5.
    Frames(60);
    float halfway = Sets().GetFloat("Default", "Distance");
    EXPECT_GT(halfway, 3);
    EXPECT_LT(halfway, 5);
    // Now 126 frames, 2.1 s, have passed since the walker entered, so the ease is over.
    Frames(62);
    EXPECT_FLOAT_EQ(Sets().GetFloat("Default", "Distance"), 6) << "exactly the target after its time";
    Put(second, {0, 1, -40});
    EXPECT_TRUE(event.Armed()) << "only the first collider's leaving undoes";
    Put(walker, {0, 1, -40});
    // The way back takes the same 2 s. Put and these frames make 132, or 2.2 s, and the distance
    // is again the 2 it started from.
    Frames(130);
    EXPECT_FLOAT_EQ(Sets().GetFloat("Default", "Distance"), 2);
}

TEST_F(EventTest, AChangeMadeOnFootIsUndoneOnFootAfterASwitchToDriving) {
    auto& event = Volume(Events::EventType::ConfigParam);
    event.StringParam0 = "TargetOffset";
    event.ConfigParamValueType = Config::ConfigValue::Vector3;
    event.ConfigParamVector3 = {1, 2, 3};
    event.RestoreOnExit = true;
    SceneObject& walker = Walker("Walker");
    Put(walker, {0, 1, 20});
    EXPECT_EQ(Sets().GetVector3("Default", "TargetOffset"), Vec3(1, 2, 3));
    auto& driving = manager->GetCameraModeByType(Modes::Type::ThirdPersonVehicle);
    // The mode changes while the walker is still inside, so the active mode on leaving is not the
    // one whose set was changed.
    manager->SetMode(&driving, true);
    Put(walker, {0, 1, -40});
    // The undo has to go to the configuration in which the change was made. Written through the
    // active mode instead, it would leave (1, 2, 3) in the on-foot set.
    EXPECT_EQ(Sets().GetVector3("Default", "TargetOffset"), Vec3(0)) << "the on-foot set is put back";
    EXPECT_EQ(driving.Configuration()->GetVector3("Default", "TargetOffset"), Vec3(0))
        << "and the driving one untouched";
}

TEST_F(EventTest, ASetSwitchUndoesAndWithoutRestoreFlagsTheVolumeFiresAgain) {
    auto& event = Volume(Events::EventType::ConfigMode);
    event.StringParam0 = "Aim";
    event.RestoreOnTimeout = true;
    event.RestoreTimeout = 0.5f;
    SceneObject& walker = Walker("Walker");
    Put(walker, {0, 1, 20});
    EXPECT_EQ(Sets().GetCurrentMode(), "Aim");
    // The restore time of 0.5 s is 30 frames; Put has already run two, so these 31 go safely past
    // it.
    Frames(31);
    EXPECT_EQ(Sets().GetCurrentMode(), "Default") << "undone after its time, though still inside";
    EXPECT_FALSE(event.Armed());

    event.RestoreOnTimeout = false;
    event.StringParam0 = "Default";
    // The walker is still inside from before, so it has to leave first; entering again is what
    // fires the volume.
    Put(walker, {0, 1, -40});
    Put(walker, {0, 1, 20});
    EXPECT_EQ(Sets().GetCurrentMode(), "Default") << "a switch to the current set changes nothing";
    Put(walker, {0, 1, -40});
    EXPECT_FALSE(event.Armed()) << "any leaving re-arms it";
}

TEST_F(EventTest, AnEffectVolumePlaysItsShakeAndALookAtOneSetsTheDefaultSetOnLeaving) {
    auto& event = Volume(Events::EventType::Effect);
    event.CameraEffect = CameraEffects::Type::Earthquake;
    SceneObject& walker = Walker("Walker");
    Put(walker, {0, 1, 20});
    // Create is used here to reach the shake the volume started: it has to hand back the one
    // already playing, as nothing in this test plays it directly.
    EXPECT_TRUE(effects->Create<CameraEffects::Earthquake>().Playing());
    Put(walker, {0, 1, -40});

    // The same volume gets a new type while the walker is outside, so the next entry runs the
    // look-at event from its beginning.
    event.Type = Events::EventType::LookAt;
    event.LookAtTo = true;
    event.LookAtToObject = &walker.GetTransform();
    event.RestoreOnExit = true;
    event.RestoreConfiguration = true;
    event.RestoreConfigurationName = "Sprint";
    Put(walker, {0, 1, 20});
    Put(walker, {0, 1, -40});
    // On leaving, the mode's default set becomes the name given in RestoreConfigurationName, not
    // the name it had before the walker entered.
    EXPECT_EQ(onFoot->DefaultConfiguration, "Sprint");
}

} // namespace
