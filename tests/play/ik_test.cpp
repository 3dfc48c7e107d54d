#include "WorldPlaytest.h"

#include "engine/animation/Animator.h"
#include "engine/assets/SceneLoading.h"
#include "engine/input/InputRegistry.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/combat/weapons/RangedWeapon.h"
#include "game/combat/weapons/WeaponController.h"
#include "game/framework/profile/BaseProfile.h"
#include "game/ik/ArmIK.h"
#include "game/ik/IKAim.h"
#include "game/ik/IKPointOnGun.h"
#include "game/ik/LookSolver.h"
#include "game/player/Player.h"
#include "game/player/PlayerManager.h"
#include "game/player/aiming/AimIK.h"
#include "game/player/controller/AnimationController.h"
#include "game/traffic/DummyDriver.h"
#include "game/vehicles/DrivableCar.h"
#include "game/vehicles/VehicleController.h"
#include "game/vehicles/VehicleSpecific.h"

#include <map>

using namespace Engine;
using namespace Testing;
using Game::Character::Player;
using Game::Character::PlayerManager;
using Game::Character::CharacterController::AnimationController;
using Game::OstravelinIK::ArmIKThreadedController;

namespace {

class IKPlaytest : public WorldPlaytest {
protected:
    void StartInWorld() {
        WorldPlaytest::StartInWorld();
        Seconds(2.5); // the loading panel goes
        controller = player->AnimController();
        animator = controller->MainAnimator.Get();
        ASSERT_NE(animator, nullptr);
    }
    Transform& Bone(const std::string& path) const {
        SceneObject* bone = player->Owner().Find("metarig/hips/" + path);
        EXPECT_NE(bone, nullptr) << path;
        return bone->GetTransform();
    }
    Transform& RightHand() const { return Bone("spine/chest/shoulder.R/upper_arm.R/forearm.R/hand.R"); }
    /// A small coloured block that marks a target in the pictures.
    static Transform& Marker(const char* name, Vec3 at, Quat rotation, uint32_t colour) {
        SceneObject& marker = SceneObject::Create(name);
        marker.GetTransform().SetPose(at, rotation);
        SceneObject& block = SceneObject::Create("Block", &marker.GetTransform());
        block.GetTransform().SetLocalScale(Vec3(0.05f));
        auto& renderer = block.Add<MeshRenderer>();
        renderer.SharedMesh = MeshLibrary::Get("Box");
        renderer.SetMaterial(Material::Make(Color::Hex(colour)));
        return marker.GetTransform();
    }
    /// Puts the camera `distance` from a point of the body, from the given side, for a close picture.
    void LookAtBody(Vec3 point, Vec3 fromBodySpace, const std::string& picture) {
        LookAt(point, player->GetTransform(), fromBodySpace, picture);
    }
    /// The same, with the side given in the space of `frame` (a vehicle's, say).
    void LookAt(Vec3 point, const Transform& frame, Vec3 from, const std::string& picture) {
        Camera* camera = Camera::Main();
        ASSERT_NE(camera, nullptr);
        Transform& view = camera->GetTransform();
        view.SetPosition(point + frame.TransformDirection(from));
        view.LookAt(point);
        Screenshot(picture);
    }
    /// Holds the arms in the one-handed aim for as long as it lives, as a drawn pistol does.
    int HoldAim() {
        return World::Current().AddPhaseHook(Phase::Frame, 0, [this] {
            animator->SetBool("Strafe", true);
            animator->SetInt("RangedWeaponType", 0);
        });
    }

    AnimationController* controller = nullptr;
    Animator* animator = nullptr;
};

struct Seat {
    Transform *LeftHand, *RightHand, *LeftLeg, *RightLeg;
};

TEST_F(IKPlaytest, SeatedHandsAndFeetSettleOnTheirTargetsAndTheSpineLooksWhereTheViewLooks) {
    StartInWorld();
    // Seated the way a vehicle seats the body: the seat pose, the player's own step off, the body still.
    player->SetEnabled(false);
    player->Get<RigidBody>()->SetKinematic(true);
    animator->Play("CarSeated", 0);
    Seconds(1);
    const Transform& body = player->GetTransform();
    auto nearby = [&](Transform& bone, Vec3 shift, uint32_t colour, const char* name) {
        return &Marker(name, bone.Position() + body.TransformDirection(shift), bone.Rotation() * Math::Euler(10, 0, 0),
                       colour);
    };
    Seat seat{nearby(Bone("spine/chest/shoulder.L/upper_arm.L/forearm.L/hand.L"), {0.03f, 0.06f, 0.08f}, 0xFFB238,
                     "LeftGrip"),
              nearby(RightHand(), {-0.03f, 0.06f, 0.08f}, 0xFFB238, "RightGrip"),
              nearby(Bone("thigh.L/shin.L/foot.L"), {0, 0.03f, 0.08f}, 0x2EC4B6, "LeftPedal"),
              nearby(Bone("thigh.R/shin.R/foot.R"), {0, 0.03f, 0.08f}, 0x2EC4B6, "RightPedal")};
    ArmIKThreadedController* limbs[] = {controller->LeftArm.Get(), controller->RightArm.Get(),
                                        controller->LeftLeg.Get(), controller->RightLeg.Get()};
    Transform* targets[] = {seat.LeftHand, seat.RightHand, seat.LeftLeg, seat.RightLeg};
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(limbs[i], nullptr);
        EXPECT_FALSE(limbs[i]->Enabled()) << "limbs take hold only in a seat";
        limbs[i]->SetEnabled(true);
        if (i < 2) limbs[i]->solver->bendModifierWeight = 1;
        limbs[i]->SetTargetSmooth(targets[i], 0);
    }
    animator->SetEnabled(false); // the seated pose is the solve on a frozen skeleton
    controller->SpineIK->SetEnabled(true);
    Seconds(0.5);
    Frames(2);
    for (int i = 0; i < 4; ++i) {
        Transform& end = *limbs[i]->solver->bone3.transform;
        EXPECT_LT(Math::Distance(end.Position(), targets[i]->Position()), 0.01f) << "limb " << i;
        EXPECT_LT(Math::Angle(end.Rotation(), targets[i]->Rotation()), 1.0f) << "limb " << i;
        EXPECT_EQ(limbs[i]->solver->IKPositionWeight, 1);
        EXPECT_EQ(limbs[i]->solver->IKRotationWeight, 1);
    }
    // Elbows bend outward and down, knees up and forward.
    Vec3 leftElbow = body.InverseTransformPoint(Bone("spine/chest/shoulder.L/upper_arm.L/forearm.L").Position());
    Vec3 leftShoulder = body.InverseTransformPoint(Bone("spine/chest/shoulder.L/upper_arm.L").Position());
    EXPECT_LT(leftElbow.x, leftShoulder.x + 0.05f);
    Vec3 knee = body.InverseTransformPoint(Bone("thigh.L/shin.L").Position());
    Vec3 hip = body.InverseTransformPoint(Bone("thigh.L").Position());
    EXPECT_GT(knee.z, hip.z) << "the knee points forward";

    // The look marker runs far ahead along the view, and the head turns toward where it is put.
    Transform& look = player->Owner().Find("IK/LookTarget")->GetTransform();
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    Frames(1);
    EXPECT_LT(Math::Distance(look.Position(), body.Position() + camera->GetTransform().Forward() * 100.0f), 1.0f);
    Transform& head = Bone("spine/chest/neck/head");
    look.Owner().Get<Game::Character::CharacterController::LookAtTracker>()->SetEnabled(false);
    look.SetPosition(head.Position() + body.TransformDirection({3, 0.5f, 3}));
    Frames(3);
    float offLook = Math::Angle(head.Forward(), look.Position() - head.Position());
    EXPECT_LT(offLook, 35.0f) << "45 degrees to the right, and the head follows most of the way";
    LookAtBody(head.Position() - body.Up() * 0.35f, {-0.9f, 0.25f, 1.3f}, "ik-seated-front");
    LookAtBody(head.Position() - body.Up() * 0.5f, {1.4f, 0.1f, 0.2f}, "ik-seated-side");

    // Leaving: the limbs let go over 0.2 of the exit time and switch off.
    for (ArmIKThreadedController* limb : limbs) limb->PrepareDisableSmooth(0.28f);
    Seconds(0.4);
    for (ArmIKThreadedController* limb : limbs) EXPECT_FALSE(limb->Enabled());
}

TEST_F(IKPlaytest, AimingPointsTheRightArmAtTheCrosshairAndLetsGoWhenAimingStops) {
    StartInWorld();
    Seconds(1);
    Transform& hand = RightHand();
    Vec3 restingHand = player->GetTransform().InverseTransformPoint(hand.Position());
    auto* aim = controller->AimRightArm.Get();
    ASSERT_NE(aim, nullptr);
    EXPECT_FALSE(aim->Enabled()) << "the arm aims only in the aiming and shooting states";
    int hold = HoldAim();
    ASSERT_TRUE(RunUntil([&] { return aim->IsActiveAndEnabled() && aim->IsChainBuilt(); }, std::chrono::seconds(1)))
        << "the aiming clip switches the aim on";
    Seconds(0.5);
    Transform& pole = *aim->Pole;
    Transform& muzzle = *aim->Muzzle;
    Transform& shoulder = *aim->solver->PoleTarget;
    Transform& target = *aim->GetTarget();
    float poleDistance = Math::Distance(pole.Position(), hand.Position());
    auto barrelOffLine = [&] {
        return Math::Angle(muzzle.Position() - pole.Position(), target.Position() - shoulder.Position());
    };
    EXPECT_LT(barrelOffLine(), 1.0f);
    EXPECT_NEAR(Math::Distance(hand.Position(), shoulder.Position()), poleDistance, 0.02f);
    EXPECT_LT(Math::Angle(hand.Position() - shoulder.Position(), target.Position() - shoulder.Position()), 2.0f)
        << "the hand is on the aim line";
    Screenshot("ik-aiming");
    LookAtBody(hand.Position(), {1.8f, 0.2f, -0.2f}, "ik-aiming-side");

    // Sweep the view: the barrel follows once the view rests.
    for (float yaw : {25.0f, -30.0f}) {
        player->GetTransform().Rotate({0, yaw, 0});
        Seconds(0.4);
        EXPECT_LT(barrelOffLine(), 1.0f) << yaw;
    }
    World::Current().RemovePhaseHook(hold);
    ASSERT_TRUE(RunUntil([&] { return !aim->Enabled(); }, std::chrono::seconds(1)));
    Seconds(0.5);
    Vec3 handNow = player->GetTransform().InverseTransformPoint(hand.Position());
    EXPECT_LT(Math::Distance(handNow, restingHand), 0.05f) << "the arm is back in its animation";
}

// Each gun brings its own barrel line, and with it how far from the shoulder it is held: a long gun closer in
// than a pistol at arm's length. Either way the barrel points where the view does.
TEST_F(IKPlaytest, EachGunIsAimedAlongItsOwnBarrelAndALongGunIsHeldCloserInThanAPistol) {
    StartInWorld();
    auto* aim = controller->AimRightArm.Get();
    ASSERT_NE(aim, nullptr);
    Transform& hand = RightHand();
    std::map<std::string, float> reach;
    for (const char* gun : {"CombatRifle", "ServicePistol"}) {
        SCOPED_TRACE(gun);
        HoldWeapon(gun);
        Seconds(1);
        auto* ranged = dynamic_cast<Game::RangedWeapon*>(player->Get<Game::WeaponController>()->CurrentWeapon());
        ASSERT_TRUE(ranged && ranged->Pole && ranged->Muzzle) << "the gun has a barrel line";
        int hold = World::Current().AddPhaseHook(Phase::BeginFrame, 1000,
                                                 [] { InputRegistry::Current().SetButton("Aim", true); });
        ASSERT_TRUE(RunUntil([&] { return aim->IsActiveAndEnabled() && aim->IsChainBuilt(); }, std::chrono::seconds(2)))
            << "aiming switches the arm on";
        Seconds(0.8);
        EXPECT_EQ(aim->Pole.Get(), ranged->Pole.Get());
        EXPECT_EQ(aim->Muzzle.Get(), ranged->Muzzle.Get());
        const Vec3 shoulder = aim->solver->PoleTarget->Position();
        EXPECT_LT(
            Math::Angle(ranged->Muzzle->Position() - ranged->Pole->Position(), aim->GetTarget()->Position() - shoulder),
            1.0f)
            << "the barrel lies along the aim";
        reach[gun] = Math::Distance(hand.Position(), shoulder);
        LookAtBody(hand.Position(), {1.8f, 0.2f, -0.2f}, std::string("ik-aim-") + gun);
        World::Current().RemovePhaseHook(hold);
        InputRegistry::Current().SetButton("Aim", false);
        ASSERT_TRUE(RunUntil([&] { return !aim->Enabled(); }, std::chrono::seconds(1))) << "letting go ends the aim";
    }
    EXPECT_LT(reach["CombatRifle"], reach["ServicePistol"] - 0.08f);
}

TEST_F(IKPlaytest, LeavingTheWorldWhileSeatedAndAimingEndsCleanly) {
    StartInWorld();
    int hold = HoldAim();
    controller->RightArm->SetEnabled(true);
    controller->RightArm->SetTargetSmooth(&player->GetTransform(), 0);
    Frames(30);
    World::Current().RemovePhaseHook(hold);
    Relaunch(); // solves are in flight on both kinds of worker
    Game::BaseProfile::SetPerformanceDetected(true);
    SceneLoading::Load("Game", LoadMode::Single);
    WaitForScene("Game");
    ASSERT_TRUE(RunUntil([&] { return PlayerManager::Instance() && PlayerManager::Instance()->Player; },
                         std::chrono::seconds(20)));
    Frames(30);
}

} // namespace

namespace {

class SeatedIKPlaytest : public IKPlaytest {
protected:
    /// The vehicle of that kind that the city parks at "Vehicles/`parking`", once it is in play there.
    Game::Vehicle::DrivableVehicle* ParkedAt(const std::string& parking) {
        SceneObject* spot = World::Current().FindObject("Vehicles/" + parking);
        EXPECT_NE(spot, nullptr) << parking;
        if (!spot) return nullptr;
        const Vec3 at = spot->GetTransform().Position();
        player->GetTransform().SetPosition(at + Vec3(-8, 1, 0));
        Game::Vehicle::DrivableVehicle* parked = nullptr;
        RunUntil(
            [&] {
                for (auto* v : World::Current().FindAll<Game::Vehicle::DrivableVehicle>())
                    if (v->Owner().ActiveInHierarchy() && Math::Distance(v->GetTransform().Position(), at) < 4)
                        parked = v;
                return parked && Math::Length(parked->MainRigidbody()->Velocity()) < 0.1f;
            },
            std::chrono::seconds(20));
        EXPECT_NE(parked, nullptr) << "nothing parked at " << parking;
        return parked;
    }
    /// Gets in and waits until the limbs have taken hold: each hand and foot on its control, and the spine
    /// looking along the view.
    const Game::Vehicle::PlayerIKTargets* SitIn(Game::Vehicle::DrivableVehicle& vehicle, float metres = 3) {
        GetInto(vehicle, metres);
        if (HasFatalFailure()) return nullptr; // never seated: there are no controls to look at
        Seconds(2.5);                          // the get-in clip ends, then the limbs take hold over half a second
        const Game::Vehicle::PlayerIKTargets& seat = vehicle.Controller()->Specific()->ikTargets;
        ExpectOnTheControls(seat);
        ExpectReachingForward(seat);
        EXPECT_TRUE(controller->SpineIK->Enabled()) << "the spine looks along the view once seated";
        return &seat;
    }
    /// Seated, with the controls at rest: the wheel, grips or sticks stand out before him above his lap, so that each
    /// arm reaches forward to its grip rather than hanging at his side or dipping between his thighs.
    void ExpectReachingForward(const Game::Vehicle::PlayerIKTargets& seat) const {
        ASSERT_TRUE(seat.SkeletonHipsTarget && seat.SkeletonHipsTarget->Parent());
        const Transform& frame = *seat.SkeletonHipsTarget->Parent();
        for (const char* side : {"L", "R"}) {
            const std::string arm = std::string("spine/chest/shoulder.") + side + "/upper_arm." + side;
            const Vec3 shoulder = frame.InverseTransformPoint(Bone(arm).Position());
            const Vec3 wrist = frame.InverseTransformPoint(Bone(arm + "/forearm." + side + "/hand." + side).Position());
            const Vec3 knee =
                frame.InverseTransformPoint(Bone(std::string("thigh.") + side + "/shin." + side).Position());
            EXPECT_GT(wrist.z - shoulder.z, 0.15f) << side << ": the hand reaches forward";
            EXPECT_GT(wrist.y, knee.y) << side << ": the hand is above the knee";
        }
    }
    /// Starts by the taxi the city parks there and seats him in it; none when he could not sit.
    const Game::Vehicle::PlayerIKTargets* SitInTheTaxi() {
        StartInWorld();
        for (auto* car : World::Current().FindAll<Game::Vehicle::DrivableCar>())
            if (car->VehicleSpecificPrefab && car->VehicleSpecificPrefab->Name == Game::Vehicle::VehicleList::Taxi)
                taxi = car;
        EXPECT_NE(taxi, nullptr);
        if (!taxi) return nullptr;
        const Game::Vehicle::PlayerIKTargets* seat = SitIn(*taxi);
        return HasFatalFailure() ? nullptr : seat;
    }
    Game::Vehicle::DrivableCar* taxi = nullptr;
    void ExpectOnTheControls(const Game::Vehicle::PlayerIKTargets& seat) const {
        const std::pair<ArmIKThreadedController*, Transform*> limbs[] = {
            {controller->LeftArm.Get(), seat.LeftHand.Get()},
            {controller->RightArm.Get(), seat.RightHand.Get()},
            {controller->LeftLeg.Get(), seat.LeftLeg.Get()},
            {controller->RightLeg.Get(), seat.RightLeg.Get()}};
        for (const auto& [limb, target] : limbs) {
            ASSERT_TRUE(limb && target) << "every control has its limb and its target";
            EXPECT_TRUE(limb->Enabled());
            EXPECT_LT(Math::Distance(limb->solver->bone3.transform->Position(), target->Position()), 0.03f)
                << limb->Owner().Name();
        }
    }
};

TEST_F(SeatedIKPlaytest, AHeroInATaxiHoldsTheWheelAndRestsItsFeetOnThePedals) {
    const Game::Vehicle::PlayerIKTargets* seat = SitInTheTaxi();
    ASSERT_NE(seat, nullptr);
    // Close-ups through the windscreen and the open side window.
    LookAt(seat->RightHand->Position(), taxi->GetTransform(), {-0.3f, 0.35f, 1.1f}, "ik-taxi-hands");
    LookAt(seat->LeftLeg->Position() + Vec3(0, 0.3f, -0.2f), taxi->GetTransform(), {-1.7f, 0.7f, -0.3f},
           "ik-taxi-legs");
}

// The seated look turns his head round with the view, and his chest only a little, so that neither shoulder is
// carried out of reach of the wheel: both hands stay on it as he looks from straight ahead to behind either side.
TEST_F(SeatedIKPlaytest, ADriverLookingRoundKeepsBothHandsOnTheWheel) {
    const Game::Vehicle::PlayerIKTargets* seat = SitInTheTaxi();
    ASSERT_NE(seat, nullptr);
    Transform& look = player->Owner().Find("IK/LookTarget")->GetTransform();
    look.Owner().Get<Game::Character::CharacterController::LookAtTracker>()->SetEnabled(false);
    const Transform& frame = taxi->GetTransform();
    Transform& head = Bone("spine/chest/neck/head");
    Transform& leftHand = Bone("spine/chest/shoulder.L/upper_arm.L/forearm.L/hand.L");
    // A quick look round, a degree and a half a frame, to either side.
    for (float side : {1.0f, -1.0f}) {
        look.SetPosition(head.Position() + frame.Forward() * 5.0f); // straight ahead, settled
        Frames(10);
        float worst = 0;
        for (float degrees = 0; degrees <= 180; degrees += 1.5f) {
            const float a = side * degrees * Math::Deg2Rad;
            look.SetPosition(head.Position() + frame.TransformDirection({std::sin(a) * 5, 0, std::cos(a) * 5}));
            Frames(1);
            worst = std::max({worst, Math::Distance(RightHand().Position(), seat->RightHand->Position()),
                              Math::Distance(leftHand.Position(), seat->LeftHand->Position())});
        }
        EXPECT_LT(worst, 0.01f) << "looking round to the " << (side > 0 ? "right" : "left");
    }
}

// The grips turn with the handlebar, so the hands stay on them while the rider steers.
TEST_F(SeatedIKPlaytest, AMotorbikeRiderKeepsHisHandsOnTheGripsAsTheBarTurnsAndHisFeetOnThePegs) {
    StartInWorld();
    Game::Vehicle::DrivableVehicle* bike = ParkedAt("DepotMotorbike");
    ASSERT_NE(bike, nullptr);
    ASSERT_EQ(bike->GetVehicleType(), Game::Vehicle::VehicleType::Motorbike);
    const Game::Vehicle::PlayerIKTargets* seat = SitIn(*bike);
    ASSERT_FALSE(HasFatalFailure());
    const Transform& frame = bike->GetTransform();
    LookAt(seat->SkeletonHipsTarget->Position() + frame.Up() * 0.2f, frame, {-2.2f, 0.4f, 0.4f}, "ik-motorbike");
    LookAt(seat->RightHand->Position(), frame, {0.9f, 0.5f, 0.9f}, "ik-motorbike-hands");
    const Vec3 grip = frame.InverseTransformPoint(seat->RightHand->Position());
    PressKey("D");
    Seconds(1);
    EXPECT_GT(Math::Distance(frame.InverseTransformPoint(seat->RightHand->Position()), grip), 0.05f)
        << "the right grip swings round with the bar";
    ExpectOnTheControls(*seat);
    LookAt(seat->RightHand->Position(), frame, {0.9f, 0.5f, 0.9f}, "ik-motorbike-steering");
    ReleaseKey("D");
}

// The bicycle poses its rider itself, both hands alike on the bar.
TEST_F(SeatedIKPlaytest, ACyclistHoldsTheBarWithBothHandsAlike) {
    StartInWorld();
    Game::Vehicle::DrivableVehicle* bicycle = ParkedAt("DepotBicycle");
    ASSERT_NE(bicycle, nullptr);
    ASSERT_EQ(bicycle->GetVehicleType(), Game::Vehicle::VehicleType::Bicycle);
    GetInto(*bicycle);
    Seconds(3); // mounted and seated
    const Transform& frame = bicycle->GetTransform();
    const Vec3 right = frame.InverseTransformPoint(RightHand().Position());
    const Vec3 left =
        frame.InverseTransformPoint(Bone("spine/chest/shoulder.L/upper_arm.L/forearm.L/hand.L").Position());
    EXPECT_NEAR(right.x, -left.x, 0.06f);
    EXPECT_NEAR(right.y, left.y, 0.06f) << "neither hand is raised";
    EXPECT_NEAR(right.z, left.z, 0.06f);
    LookAt(RightHand().Position(), frame, {1.6f, 0.4f, 0.6f}, "ik-bicycle");
}

TEST_F(SeatedIKPlaytest, APilotHoldsTheStickAndTheLeverOfTheHelicopterWithHisFeetOnThePedals) {
    StartInWorld();
    Game::Vehicle::DrivableVehicle* helicopter = ParkedAt("HelipadHelicopter");
    ASSERT_NE(helicopter, nullptr);
    ASSERT_EQ(helicopter->GetVehicleType(), Game::Vehicle::VehicleType::Copter);
    const Game::Vehicle::PlayerIKTargets* seat = SitIn(*helicopter);
    ASSERT_FALSE(HasFatalFailure());
    const Transform& frame = helicopter->GetTransform();
    LookAt(seat->SkeletonHipsTarget->Position() + frame.Up() * 0.1f, frame, {-2.0f, 0.3f, 0.6f}, "ik-helicopter");
    LookAt(seat->RightHand->Position(), frame, {-1.1f, 0.3f, 1.0f}, "ik-helicopter-hands");
}

struct ParkedModel {
    const char* Name;
    Game::Vehicle::VehicleList Model;
    const char* Parking = nullptr; ///< where the city keeps the one to take, when it is not parked along a street
    friend void PrintTo(const ParkedModel& row, std::ostream* out) { *out << row.Name; }
};

class CarSeatTable : public SeatedIKPlaytest, public ::testing::WithParamInterface<ParkedModel> {};

// The parked cars of the city, from a hatchback to a lorry: each seats the hero at its wheel, seen through the
// side window.
TEST_P(CarSeatTable, TheHeroHoldsTheWheelWithBothHandsAndRestsHisFeetOnThePedals) {
    StartInWorld();
    const std::string model = GetParam().Name;
    Game::Vehicle::DrivableCar* car = nullptr;
    if (GetParam().Parking)
        car = dynamic_cast<Game::Vehicle::DrivableCar*>(ParkedAt(GetParam().Parking));
    else
        RunUntil(
            [&] {
                for (auto* c : World::Current().FindAll<Game::Vehicle::DrivableCar>())
                    if (c->Owner().ActiveInHierarchy() && !c->DummyDriver && c->VehicleSpecificPrefab &&
                        c->VehicleSpecificPrefab->Name == GetParam().Model &&
                        Math::Length(c->MainRigidbody()->Velocity()) < 0.1f)
                        car = c;
                return car != nullptr;
            },
            std::chrono::seconds(5));
    ASSERT_NE(car, nullptr) << "no " << model << " parked in the city";
    // Close by the door: three metres out into a narrow street, the middle of a car parked across it can lie
    // nearer than a wide van's own, and that car is the one offered.
    const Game::Vehicle::PlayerIKTargets* seat = SitIn(*car, 1.5f);
    ASSERT_FALSE(HasFatalFailure());
    LookAt(seat->RightHand->Position(), car->GetTransform(), {-0.3f, 0.35f, 0.6f}, "ik-seat-" + model + "-hands");
    LookAt(seat->SkeletonHipsTarget->Position() + car->GetTransform().Up() * 0.35f, car->GetTransform(),
           {-1.7f, 0.25f, 0.2f}, "ik-seat-" + model + "-side");
}

using Game::Vehicle::VehicleList;
INSTANTIATE_TEST_SUITE_P(ParkedCars, CarSeatTable,
                         ::testing::Values(ParkedModel{"Van", VehicleList::Van},
                                           ParkedModel{"Hatchback", VehicleList::Hatchback},
                                           ParkedModel{"Universal", VehicleList::Universal},
                                           ParkedModel{"Hauler", VehicleList::Hauler, "DepotHauler"}),
                         [](const auto& row) { return std::string(row.param.Name); });

} // namespace

namespace {

TEST_F(IKPlaytest, ARifleInHandTakesTheLeftHandOnItsGripAndAPistolLetsItGo) {
    StartInWorld();
    HoldWeapon("CombatRifle");
    Seconds(1);
    Transform& leftHand = Bone("spine/chest/shoulder.L/upper_arm.L/forearm.L/hand.L");
    auto* grip = World::Current().Find<Game::IKanimations::IKPointOnGun>();
    ASSERT_NE(grip, nullptr) << "the rifle carries a grip for the left hand";
    int hold =
        World::Current().AddPhaseHook(Phase::BeginFrame, 1000, [] { InputRegistry::Current().SetButton("Aim", true); });
    Seconds(1);
    EXPECT_LT(Math::Distance(leftHand.Position(), grip->GetTransform().Position()), 0.03f)
        << "the left hand holds the grip";
    Screenshot("ik-rifle-aimed");
    LookAtBody(grip->GetTransform().Position(), {-1.3f, 0.2f, 0.6f}, "ik-rifle-hands");
    World::Current().RemovePhaseHook(hold);

    HoldWeapon("ServicePistol");
    Seconds(1);
    EXPECT_EQ(World::Current().Find<Game::IKanimations::IKPointOnGun>(), nullptr) << "a pistol has no second grip";
    EXPECT_GT(Math::Distance(leftHand.Position(), grip->GetTransform().Position()), 0.1f) << "the left hand is free";
}

} // namespace
