#include "StreetsPlaytest.h"

#include "art/city/CityDescription.h"
#include "art/city/CityLayout.h"
#include "engine/assets/SceneLoading.h"
#include "engine/assets/Templates.h"
#include "engine/core/MeshData.h"
#include "engine/input/InputRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/EventQueue.h"
#include "engine/platform/PlatformEvent.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/DrawnPoses.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/camera/CameraManager.h"
#include "game/camera/collision/TransparencyManager.h"
#include "game/camera/effects/EffectManager.h"
#include "game/camera/modes/FollowingCameraMode.h"
#include "game/camera/modes/SpeedCameraModes.h"
#include "game/camera/modes/ThirdPersonCameraMode.h"
#include "game/combat/weapons/RangedWeapon.h"
#include "game/combat/weapons/WeaponController.h"
#include "game/framework/pools/PoolManager.h"
#include "game/framework/profile/BaseProfile.h"
#include "game/ik/IKAim.h"
#include "game/ik/IKPointOnGun.h"
#include "game/interface/map/MiniMap.h"
#include "game/player/Player.h"
#include "game/player/aiming/TargetManager.h"
#include "game/player/controller/AnimationController.h"
#include "game/traffic/TrafficManager.h"
#include "game/traffic/metro/Metro.h"
#include "game/traffic/metro/MetroManager.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace Engine;
using namespace Testing;
using Game::Character::CameraManager;
namespace Modes = Game::Character::Modes;

namespace {

/// The triangles (three corners each) of the skinned meshes under `root`, as this frame poses them.
std::vector<Vec3> PosedSkin(const Transform& root) {
    std::vector<Vec3> corners;
    for (SkinnedMeshRenderer* skin : root.Owner().GetAllInChildren<SkinnedMeshRenderer>()) {
        if (!skin->SharedMesh || !skin->Owner().ActiveInHierarchy()) continue;
        const MeshData& mesh = skin->SharedMesh->Data();
        const std::vector<Mat4> bones = skin->SkinMatrices();
        auto posed = [&](uint32_t i) {
            Vec4 p(mesh.Positions[i], 1), at(0);
            for (int k = 0; k < 4; ++k)
                if (size_t b = mesh.Bones[i][k]; b < bones.size()) at += mesh.Weights[i][k] * (bones[b] * p);
            return Vec3(at);
        };
        for (uint32_t index : mesh.Indices) corners.push_back(posed(index));
    }
    return corners;
}

/// How far along the ray from `origin` (unit `direction`) it first passes through one of `triangles`, beyond
/// `nearest`; infinity when it passes through none.
float NearestTriangleAlong(const std::vector<Vec3>& triangles, Vec3 origin, Vec3 direction, float nearest) {
    float first = Math::Infinity;
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        Vec3 e1 = triangles[t + 1] - triangles[t], e2 = triangles[t + 2] - triangles[t];
        Vec3 p = Math::Cross(direction, e2);
        float det = Math::Dot(e1, p);
        if (std::abs(det) < 1e-9f) continue;
        Vec3 o = origin - triangles[t];
        float u = Math::Dot(o, p) / det;
        Vec3 q = Math::Cross(o, e1);
        float v = Math::Dot(direction, q) / det;
        float along = Math::Dot(e2, q) / det;
        if (u >= 0 && v >= 0 && u + v <= 1 && along > nearest) first = std::min(first, along);
    }
    return first;
}

/// The world scene with its hero, tagged "Player", standing at the start; the camera follows the hero.
class CameraPlaytest : public Playtest {
protected:
    void Enter() {
        Start("", {1280, 720});
        Game::BaseProfile::SetPerformanceDetected(true);
        SceneLoading::Load("Game", LoadMode::Single);
        WaitForScene("Game");
        Seconds(3.2);
        auto players = Game().GetWorld().FindWithTag("Player");
        ASSERT_FALSE(players.empty()) << "the world scene has its hero";
        hero = players.front();
        hero->GetTransform().SetEuler({0, 90, 0}); // down the street, facing +x
        manager = CameraManager::Instance();
        ASSERT_NE(manager, nullptr);
        manager->SetCameraTarget(&hero->GetTransform());
        Mode().Reset(); // what the player's set-up does: hold the view behind the new target
        Seconds(1.5);
    }
    Transform& View() const { return manager->ViewCamera->GetTransform(); }
    float ViewYaw() const { return std::atan2(View().Forward().x, View().Forward().z); }
    float ViewPitchBelowHorizon() const { return -std::asin(View().Forward().y) * Math::Rad2Deg; }
    float HeroYaw() const { return std::atan2(hero->GetTransform().Forward().x, hero->GetTransform().Forward().z); }
    Modes::CameraMode& Mode() const { return *manager->GetCurrentCameraMode(); }
    /// What the look pad writes while a finger drags it; the controls feed the same axes.
    void Look(Vec2 input, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            InputRegistry::Current().SetAxis("Horizontal_R", input.x);
            InputRegistry::Current().SetAxis("Vertical_R", input.y);
            Frames(1);
        }
        InputRegistry::Current().SetAxis("Horizontal_R", 0);
        InputRegistry::Current().SetAxis("Vertical_R", 0);
    }
    static float AngleBetween(float a, float b) {
        return std::abs(Math::DeltaAngle(a * Math::Rad2Deg, b * Math::Rad2Deg)) * Math::Deg2Rad;
    }
    /// The hero put down at `at`, facing `facing`, standing still, with the view held behind him.
    void PutHero(Vec3 at, Vec3 facing) {
        hero->SetActive(false);
        hero->GetTransform().SetPosition(at);
        hero->GetTransform().SetRotation(Math::LookRotation(facing));
        hero->SetActive(true);
        if (auto* body = hero->Get<RigidBody>()) body->SetVelocity(Vec3(0));
        Mode().Reset();
    }
    /// The building nearest the start of the city's layout.
    static const Art::City::Building* NearestBuilding(const Art::City::CityLayout& city, Vec2 start) {
        const Art::City::Building* nearest = nullptr;
        for (const Art::City::Building& b : city.Buildings)
            if (!nearest || glm::length(b.Footprint.Center - start) < glm::length(nearest->Footprint.Center - start))
                nearest = &b;
        return nearest;
    }
    /// Which way a building's front faces, on the ground.
    static Vec2 FrontOut(const Art::City::Building& b) { return Art::City::LeftOf(b.Footprint.Axis) * -b.FrontSide; }
    struct Facade {
        Vec3 At;  ///< on the ground in front of it
        Vec3 Out; ///< the way its front faces
    };
    /// A spot `gap` in front of the front of the building nearest the hero.
    Facade InFrontOfTheNearestFacade(float gap) const {
        Art::City::CityDescription description;
        EXPECT_TRUE(Art::City::CityDescription::Load("city/Island", description));
        Art::City::CityLayout city = Art::City::BuildLayout(description);
        const Vec3 start = hero->GetTransform().Position();
        const Art::City::Building* building = NearestBuilding(city, Vec2(start.x, start.z));
        if (!building) {
            ADD_FAILURE() << "no building in the city";
            return {start, Math::Forward};
        }
        const Vec2 out = FrontOut(*building);
        const Vec2 front = building->Footprint.Center + out * (building->Footprint.Half.y + gap);
        return {Vec3(front.x, building->Base, front.y), Vec3(out.x, 0, out.y)};
    }

    /// How much of the picture a ball (his head) hides: the share of a grid of rays through the view that meet it.
    float ShareOfPictureCoveredBy(Vec3 centre, float radius) const {
        const Camera& camera = *manager->ViewCamera;
        int met = 0, rays = 0;
        for (int y = 0; y < 36; ++y)
            for (int x = 0; x < 64; ++x, ++rays) {
                Ray ray = camera.ViewportPointToRay({(x + 0.5f) / 64, (y + 0.5f) / 36});
                Vec3 to = centre - ray.Origin;
                float along = Math::Dot(to, ray.Direction);
                met += along > 0 && Math::LengthSquared(to - ray.Direction * along) < radius * radius;
            }
        return float(met) / float(rays);
    }

    /// The share of a patch of the picture (viewport corners `from` and `to`, sampled by a grid of `across` by
    /// `up` rays) that the skinned meshes under `root` hide, their triangles as this frame poses them.
    float ShareHiddenBySkin(const Transform& root, Vec2 from, Vec2 to, int across, int up) const {
        const std::vector<Vec3> triangles = PosedSkin(root);
        const Camera& camera = *manager->ViewCamera;
        int met = 0;
        for (int y = 0; y < up; ++y)
            for (int x = 0; x < across; ++x) {
                Ray ray = camera.ViewportPointToRay(from + (to - from) * Vec2((x + 0.5f) / across, (y + 0.5f) / up));
                met += NearestTriangleAlong(triangles, ray.Origin, ray.Direction, camera.NearClip) < Math::Infinity;
            }
        return float(met) / float(across * up);
    }
    /// The share of the picture, and of its middle (a third across and up), that his wings hide.
    std::pair<float, float> ShareOfPictureHiddenByTheWings() const {
        Transform* wings = hero->GetTransform().Find("Wings");
        if (!wings || !wings->Owner().ActiveInHierarchy()) return {0, 0};
        return {ShareHiddenBySkin(*wings, {0, 0}, {1, 1}, 64, 36),
                ShareHiddenBySkin(*wings, {21 / 64.0f, 1 / 3.0f}, {43 / 64.0f, 2 / 3.0f}, 22, 12)};
    }

    SceneObject* hero = nullptr;
    CameraManager* manager = nullptr;
};

TEST_F(CameraPlaytest, TheCameraFramesTheHeroOverTheShoulder) {
    Enter();
    ASSERT_EQ(Mode().Type(), Modes::Type::ThirdPerson);
    EXPECT_LT(AngleBetween(ViewYaw(), HeroYaw()), 0.02f) << "behind the hero's facing";
    EXPECT_NEAR(ViewPitchBelowHorizon(), 10, 0.5f);
    Vec3 chest = manager->ViewCamera->WorldToViewportPoint(hero->GetTransform().Position() + Vec3(0, 1.3f, 0));
    EXPECT_GT(chest.x, 0.28f) << "the hero stands left of the centre, the view passes the right shoulder";
    EXPECT_LT(chest.x, 0.42f);
    EXPECT_GT(chest.y, 0.25f);
    EXPECT_LT(chest.y, 0.6f);
    EXPECT_GT(chest.z, 2.5f);
    Screenshot("camera-over-the-shoulder");
}

TEST_F(CameraPlaytest, ALookDragTurnsTheViewWhichStaysThereAndStopsAtTheVerticalLimit) {
    Enter();
    float before = ViewYaw();
    Look({0.1f, 0}); // a drag of a tenth of the screen's long side
    EXPECT_NEAR(AngleBetween(ViewYaw(), before), 0.8f, 0.01f);
    Seconds(2.5);
    EXPECT_NEAR(AngleBetween(ViewYaw(), HeroYaw()), 0.8f, 0.01f) << "the view stays where it was put, no swing back";

    Look({0, -1}, 3);
    EXPECT_NEAR(ViewPitchBelowHorizon(), 80, 0.05f) << "looking down stops at 80 degrees";
    Look({0, 1}, 3);
    EXPECT_NEAR(ViewPitchBelowHorizon(), -80, 0.05f) << "and so does looking up";
}

// Holding a sideways key after looking about: the hero runs across the view along a wide arc, the camera
// turning after him only gently (before, it swung behind his new facing and ran him round in a tight circle).
TEST_F(CameraPlaytest, HoldingASidewaysKeyRunsTheHeroAcrossTheViewWhileTheCameraFollowsGently) {
    Enter();
    Look({0.02f, 0});
    Seconds(1.2);
    float startYaw = ViewYaw();
    Vec3 right = View().Right();
    right.y = 0;
    right = Math::Normalize(right);
    Vec3 start = hero->GetTransform().Position();
    HoldKey("D", 3);
    Vec3 moved = hero->GetTransform().Position() - start;
    moved.y = 0;
    ASSERT_GT(glm::length(moved), 5.0f) << "he ran";
    EXPECT_GT(glm::dot(moved, right), 0.8f * glm::length(moved)) << "to the right of where the view looked";
    EXPECT_LT(AngleBetween(ViewYaw(), startYaw), 1.0f) << "the view turned after him by less than 57 degrees";
    EXPECT_GT(AngleBetween(ViewYaw(), startYaw), 0.05f) << "but it did follow";
}

TEST_F(CameraPlaytest, AimingNarrowsTheViewIn125MillisecondsAndReleasingWidensItAgain) {
    Enter();
    Mode().SetCameraConfigMode("Aim");
    double pressed = Time::Now();
    ASSERT_TRUE(RunUntil([&] { return manager->ViewCamera->FieldOfView <= 40.001f; }, std::chrono::seconds(1)));
    EXPECT_NEAR(Time::Now() - pressed, 0.125, 1.5 / 60);
    Mode().SetCameraConfigMode("Default");
    ASSERT_TRUE(RunUntil([&] { return manager->ViewCamera->FieldOfView >= 59.999f; }, std::chrono::seconds(1)));
}

TEST_F(CameraPlaytest, AWallBehindPullsTheCameraInButASeeThroughOneFadesInstead) {
    Enter();
    auto& mode = static_cast<Modes::FollowingCameraMode&>(Mode());
    Vec3 look = mode.cameraTarget;
    Vec3 back = -Math::Normalize(Vec3{View().Forward().x, 0, View().Forward().z});
    SceneObject& wall = SceneObject::Create("Wall");
    wall.GetTransform().SetPosition(look + back * 2.65f); // its near face 2.4 behind the look point
    wall.GetTransform().SetForward(back);
    wall.Add<BoxCollider>().SetSize({8, 8, 0.5f});
    Seconds(1.5);
    // 2.4 m along the ground is 2.44 m along the boom, which rises 10 degrees; it stops 0.5 m short of the wall.
    EXPECT_NEAR(Math::Distance(View().Position(), mode.cameraTarget), 1.94f, 0.03f);
    EXPECT_FLOAT_EQ(manager->ViewCamera->NearClip, 0.07f);
    Screenshot("camera-against-a-wall");

    wall.SetTag("CameraTransparent");
    auto& renderer = wall.Add<MeshRenderer>();
    renderer.SharedMesh = MeshLibrary::Get("Box");
    wall.GetTransform().SetLocalScale({8, 8, 0.5f});
    wall.Get<BoxCollider>()->SetSize({1, 1, 1});
    renderer.SetMaterial(Material::Make(Color::Hex(0xE8836B)));
    Material& paint = *renderer.SharedMaterial();
    Seconds(2);
    EXPECT_NEAR(Math::Distance(View().Position(), mode.cameraTarget), 3.3f, 0.05f) << "the boom keeps its length";
    EXPECT_NEAR(paint.Alpha(), 0.5f, 0.01f);
    Screenshot("camera-through-a-see-through-wall");
    wall.GetTransform().SetPosition(look + back * 40.0f);
    Frames(5);
    EXPECT_NEAR(paint.Alpha(), 0.5f, 0.02f) << "it waits 0.1 s after it is clear";
    EXPECT_TRUE(RunUntil([&] { return paint.Alpha() == 1.0f; }, std::chrono::seconds(4))) << "and back to opaque";
    EXPECT_EQ(Game::Character::CollisionSystem::TransparencyManager::Instance().Count(), 0u);
}

// Someone standing at the hero's shoulder, as a street fighter does, is no wall: the look point stays over the
// shoulder and the boom keeps its length, instead of both closing in on the hero's head. So too for a boss at his
// back and for a knocked-down body (held here as it fell, upright, on its way down), and the body's limbs with it.
TEST_F(CameraPlaytest, SomeoneAtTheHerosShoulderLeavesTheCameraWhereItWas) {
    Enter();
    struct Body {
        const char* Name;
        const char* Template;
        bool Pooled;
    };
    const Body bodies[] = {{"a passer-by", "npc/Civilian1", true},
                           {"a knocked-down passer-by", "people/ragdolls/Civilian1", false},
                           {"the hero's own body, knocked down", "people/ragdolls/Hero", false},
                           {"the mafia boss", "bosses/Don", false},
                           {"the warlord", "bosses/Warlord", false},
                           {"the robot boss", "bosses/Robot", false},
                           {"the range's dummy", "weapons/TargetDummy", false}};
    auto& mode = static_cast<Modes::FollowingCameraMode&>(Mode());
    const Vec3 look = mode.cameraTarget;
    const Vec3 lookFromHero = look - hero->GetTransform().Position();
    const float boom = Math::Distance(View().Position(), look);
    Vec3 back = -Math::Normalize(Vec3{View().Forward().x, 0, View().Forward().z});
    // 0.8 m behind the look point: on the boom, and clear of the hero, so that a broad boss does not shove him.
    const Vec3 spot = Vec3(look.x, hero->GetTransform().Position().y, look.z) + back * 0.8f;
    for (const Body& body : bodies) {
        SCOPED_TRACE(body.Name);
        SceneObject* template_ = Templates::Get(body.Template);
        ASSERT_NE(template_, nullptr);
        SceneObject& made =
            body.Pooled ? Game::PoolManager::Instance().GetFromPool(*template_, spot, hero->GetTransform().Rotation())
                        : Instantiate(*template_, spot, hero->GetTransform().Rotation());
        for (RigidBody* part : made.GetAllInChildren<RigidBody>()) part->SetKinematic(true);
        for (int frame = 0; frame < 90; ++frame) {
            made.GetTransform().SetPosition(spot); // he stays put rather than walk on or fall
            Frames(1);
        }
        Screenshot(std::string("camera-at-the-shoulder-") + body.Template[0] + std::to_string(&body - bodies));
        EXPECT_LT(Math::Distance(mode.cameraTarget - hero->GetTransform().Position(), lookFromHero), 0.05f)
            << "the look point stays over the shoulder";
        EXPECT_NEAR(Math::Distance(View().Position(), mode.cameraTarget), boom, 0.05f) << "the boom keeps its length";
        if (body.Pooled)
            Game::PoolManager::Instance().ReturnToPool(&made);
        else
            Destroy(made);
        Seconds(1);
    }
}

// The boom passes through people, so a passer-by can brush past the camera itself: his head and shoulder would
// fill a corner of the picture. Someone that close is left out of it, while someone a step beyond is drawn.
TEST_F(CameraPlaytest, SomeoneBesideTheLensIsLeftOutOfThePictureAndSomeoneAStepAwayIsNot) {
    Enter();
    const char* const bodies[] = {"npc/Civilian1", "people/ragdolls/Civilian1", "bosses/Don"};
    const Vec3 forward = Math::Normalize(Vec3{View().Forward().x, 0, View().Forward().z});
    const Vec3 right = Math::Cross(Math::Up, forward);
    const float ground = hero->GetTransform().Position().y;
    auto feetBelow = [&](Vec3 at) { return Vec3(at.x, ground, at.z); };
    struct Spot {
        const char* Name;
        Vec3 At;
        bool Drawn;
    };
    // Half a metre to the side of the lens and a little ahead, his head and shoulder filling the picture's
    // corner, as a walker brushing past the camera stands; and two metres ahead, between it and the hero.
    const Spot spots[] = {{"beside the lens", feetBelow(View().Position() + right * 0.5f + forward * 0.8f), false},
                          {"a step away", feetBelow(View().Position() + right * 0.9f + forward * 2.2f), true}};
    for (size_t b = 0; b < std::size(bodies); ++b)
        for (const Spot& spot : spots) {
            const char* body = bodies[b];
            SCOPED_TRACE(std::string(body) + ", " + spot.Name);
            SceneObject* template_ = Templates::Get(body);
            ASSERT_NE(template_, nullptr);
            SceneObject& made = Instantiate(*template_, spot.At, hero->GetTransform().Rotation());
            for (RigidBody* part : made.GetAllInChildren<RigidBody>()) part->SetKinematic(true);
            for (SkinnedMeshRenderer* skin : made.GetAllInChildren<SkinnedMeshRenderer>())
                skin->SetColor({1, 0, 1, 1}); // a colour nothing else in the street has
            for (int frame = 0; frame < 30; ++frame) {
                made.GetTransform().SetPosition(spot.At);
                Frames(1);
            }
            Image picture = Game().GetGraphics()->Capture();
            int magenta = 0;
            for (int y = 0; y < picture.Height; y += 2)
                for (int x = 0; x < picture.Width; x += 2) {
                    Color c = picture.At(x, y);
                    magenta += c.r > 0.25f && c.b > 0.25f && c.g < 0.5f * std::min(c.r, c.b);
                }
            Screenshot("camera-someone-" + std::to_string(b) + (spot.Drawn ? "-near" : "-in"));
            if (spot.Drawn)
                EXPECT_GT(magenta, 200) << "someone a step away is in the picture";
            else
                EXPECT_EQ(magenta, 0) << "someone beside the lens is not";
            Destroy(made);
            Frames(2);
        }
}

TEST_F(CameraPlaytest, TheDrivingCameraPullsBackWithSpeedAndSwingsBehindTheTravel) {
    Enter();
    SceneObject& car = SceneObject::Create("Car");
    car.GetTransform().SetPose(hero->GetTransform().Position(), hero->GetTransform().Rotation());
    bool blended = false;
    manager->RegisterTransitionCallback(car, [&] { blended = true; });
    manager->SetCameraTarget(&car.GetTransform());
    manager->SetMode(Modes::Type::ThirdPersonVehicle, true);
    double entered = Time::Now();
    ASSERT_TRUE(RunUntil([&] { return blended; }, std::chrono::seconds(1)));
    EXPECT_LE(Time::Now() - entered, 0.5 + 1.5 / 60) << "a fast switch";
    auto& mode = static_cast<Game::GlobalComponent::VehicleCameraMode&>(Mode());

    Seconds(1);
    Look({0.2f, 0}); // parked, a sideways look stays
    float sideways = ViewYaw();
    Seconds(3);
    EXPECT_LT(AngleBetween(ViewYaw(), sideways), 0.01f);

    const float speed = 10; // metres per second: 36 km/h
    auto drive = [&] {
        car.GetTransform().SetPosition(car.GetTransform().Position() + car.GetTransform().Forward() * (speed / 60));
    };
    float worst = 0, last = ViewYaw();
    for (int i = 0; i < 240; ++i) {
        drive();
        Frames(1);
        worst = std::max(worst, AngleBetween(ViewYaw(), last));
        last = ViewYaw();
    }
    EXPECT_TRUE(mode.TurningBehindTravel());
    EXPECT_LT(AngleBetween(ViewYaw(), HeroYaw()), 0.05f) << "behind the direction of travel";
    EXPECT_LE(worst, 3.05f * Math::Deg2Rad) << "at most 180 degrees a second";
    EXPECT_NEAR(mode.RollbackDistance(), 0.3f * 6.0f, 0.02f) << "at 36 km/h the boom asks for 1.3 times its length";
    EXPECT_GT(Math::Distance(View().Position(), mode.cameraTarget), 7.0f) << "and the street lets it pull back";
    Screenshot("camera-driving");

    blended = false;
    manager->SetCameraTarget(&hero->GetTransform());
    manager->ResetCameraMode();
    double left = Time::Now();
    ASSERT_TRUE(RunUntil([&] { return blended; }, std::chrono::seconds(2)));
    EXPECT_LE(Time::Now() - left, 1.0 + 1.5 / 60);
}

// Climbing, the flying camera looks up the climb behind the hero; diving, down the dive.
TEST_F(CameraPlaytest, TheFlyingCameraTakesItsPitchFromTheClimbOrTheDive) {
    Enter();
    SceneObject& flier = SceneObject::Create("Flier");
    manager->SetCameraTarget(&flier.GetTransform());
    manager->SetMode(Modes::Type::Fly, true);
    for (float climb : {30.0f, -30.0f}) {
        SCOPED_TRACE(climb);
        flier.GetTransform().SetPose(hero->GetTransform().Position() + Vec3(0, 40, 0), hero->GetTransform().Rotation());
        const Vec3 way = Math::Normalize(hero->GetTransform().Forward() * std::cos(climb * Math::Deg2Rad) +
                                         Math::Up * std::sin(climb * Math::Deg2Rad));
        Mode().Reset();
        for (int i = 0; i < 240; ++i) {
            flier.GetTransform().SetPosition(flier.GetTransform().Position() + way * (15.0f / 60));
            Frames(1);
        }
        EXPECT_NEAR(-ViewPitchBelowHorizon(), climb, 2.0f) << "the view's pitch above the horizon";
        EXPECT_LT(AngleBetween(ViewYaw(), HeroYaw()), 0.05f) << "behind the flight";
    }
}

TEST_F(CameraPlaytest, ALandingDipsTheCameraAndAPauseHoldsItPerfectlyStill) {
    Enter();
    float rest = View().Position().y;
    auto* effects = Game::Character::CameraEffects::EffectManager::Instance();
    ASSERT_NE(effects, nullptr);
    auto& fall = effects->Create<Game::Character::CameraEffects::Fall>();
    fall.ImpactVelocity = 30;
    fall.Play();
    float deepest = 0;
    for (int i = 0; i < 6; ++i) {
        Frames(1);
        deepest = std::max(deepest, rest - View().Position().y);
    }
    EXPECT_GT(deepest, 0.05f);
    Time::SetScale(0);
    Vec3 position = View().Position();
    Quat rotation = View().Rotation();
    Frames(30);
    EXPECT_EQ(View().Position(), position);
    EXPECT_EQ(View().Rotation(), rotation);
    Time::SetScale(1);
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        deepest = std::max(deepest, rest - View().Position().y);
    }
    EXPECT_LE(deepest, 2.0f);
    EXPECT_NEAR(View().Position().y, rest, 0.01f) << "the dip is over";

    auto& shake = effects->Create<Game::Character::CameraEffects::SprintShake>();
    shake.Play();
    Seconds(1);
    EXPECT_TRUE(shake.Playing()) << "the sprint shake runs until it is stopped";
    shake.Stop();
    EXPECT_FALSE(shake.Playing());
}

// Standing and running show no speed lines; flying flat out draws them in front of the camera, within the
// view, and they go again once the hero has slowed.
TEST_F(CameraPlaytest, FlyingFastDrawsSpeedLinesThatGoWhenTheHeroSlows) {
    Enter();
    Transform* lines = View().Find("SpeedLines/Lines");
    ASSERT_NE(lines, nullptr);
    auto shown = [&] { return lines->Owner().ActiveInHierarchy(); };
    PressKey("W");
    Seconds(1.5);
    EXPECT_FALSE(shown()) << "running is not fast enough";
    ReleaseKey("W");

    auto* player = hero->Get<Game::Character::Player>();
    ASSERT_NE(player, nullptr);
    TapKey("V");
    ASSERT_TRUE(RunUntil([&] { return player->AnimController()->IsSuperFlying(); }, std::chrono::seconds(1)));
    hero->GetTransform().SetPosition(hero->GetTransform().Position() + Vec3(0, 70, 0)); // clear of the roofs
    PressKey("W");
    PressKey("Left Shift");
    EXPECT_TRUE(RunUntil(shown, std::chrono::seconds(4))) << "flying flat out";
    Seconds(0.5);
    ASSERT_TRUE(shown());
    Camera& camera = *manager->ViewCamera;
    int inView = 0;
    for (size_t i = 0; i < lines->ChildCount(); ++i) {
        Vec3 local = View().InverseTransformPoint(lines->Child(i).Position());
        EXPECT_GT(local.z, camera.NearClip) << "line " << i << " lies ahead of the camera";
        if (camera.IsVisible(Bounds::FromCenter(lines->Child(i).Position(), Vec3(0.05f)))) ++inView;
    }
    EXPECT_GE(inView, int(lines->ChildCount()) / 2);
    Screenshot("camera-speed-lines");
    ReleaseKey("Left Shift");
    ReleaseKey("W");
    EXPECT_TRUE(RunUntil([&] { return !shown(); }, std::chrono::seconds(6))) << "the lines go as the hero slows";
}

TEST_F(CameraPlaytest, AfterDeathTheCameraCirclesTheBodyAndAfterRevivalHoldsBehindThePlayer) {
    Enter();
    manager->SetMode(Modes::Type::Dead, false);
    Seconds(2);
    float before = ViewYaw();
    Seconds(1);
    EXPECT_NEAR(AngleBetween(ViewYaw(), before), 0.5f, 0.01f);
    EXPECT_NEAR(ViewPitchBelowHorizon(), 50, 0.05f);
    Screenshot("camera-dead");

    manager->ResetCameraMode();
    auto& mode = static_cast<Modes::FollowingCameraMode&>(Mode());
    for (int i = 0; i < 50; ++i) {
        Look({0.3f, 0});
        EXPECT_LT(AngleBetween(mode.RotX(), HeroYaw()), 1e-3f) << "frame " << i;
    }
}

// In the city itself: with its back to a facade, in the gap between two buildings and swimming under a bridge,
// the view turns a full circle and looks up and down; the camera never stands inside a wall or a deck, nor
// behind one from the point it looks at, and it glides rather than jumps while the hero runs along the wall.
TEST_F(CameraPlaytest, AtAWallInAnAlleyAndUnderABridgeTheCameraNeverGoesIntoTheCity) {
    Enter();
    Art::City::CityDescription description;
    ASSERT_TRUE(Art::City::CityDescription::Load("city/Island", description));
    Art::City::CityLayout city = Art::City::BuildLayout(description);
    Vec3 start = hero->GetTransform().Position();
    auto flat = [](Vec2 p, float y) { return Vec3(p.x, y, p.y); };

    struct Spot {
        std::string Name;
        Vec3 At;
        Vec2 Facing;
    };
    std::vector<Spot> spots;
    // The building nearest the start, its back to its front face; and the nearest gap under 4 m between two.
    const Art::City::Building* nearest = NearestBuilding(city, Vec2(start.x, start.z));
    const Art::City::Building* alley = nullptr;
    Vec2 alleyAt{0}, alleyAlong{0};
    auto away = [&](Vec2 p) { return glm::length(p - Vec2(start.x, start.z)); };
    for (const Art::City::Building& b : city.Buildings) {
        for (float side : {-1.0f, 1.0f}) {
            Vec2 gap = b.Footprint.Center + b.Footprint.Axis * side * (b.Footprint.Half.x + 1.2f);
            const Art::City::Building* other = city.BuildingAt(gap + b.Footprint.Axis * side * 2.5f);
            if (other && other != &b && !city.BuildingAt(gap) && std::abs(city.HillHeight(gap)) < 0.1f &&
                (!alley || away(gap) < away(alleyAt))) {
                alley = &b;
                alleyAt = gap;
                alleyAlong = Art::City::LeftOf(b.Footprint.Axis);
            }
        }
    }
    ASSERT_TRUE(nearest && alley);
    Vec2 out = FrontOut(*nearest);
    Vec2 front = nearest->Footprint.Center + out * (nearest->Footprint.Half.y + 0.6f);
    spots.push_back({"wall", flat(front, nearest->Base + 0.2f), out});
    spots.push_back({"alley", flat(alleyAt, alley->Base + 0.2f), alleyAlong});
    for (const Art::City::RoadEdge& edge : city.Roads.Edges)
        if (edge.Bridge) {
            Vec2 a = city.Roads.Nodes[size_t(edge.A)], b = city.Roads.Nodes[size_t(edge.B)];
            Vec2 middle = (a + b) * 0.5f;
            if (!city.OnLand(middle)) {
                spots.push_back({"bridge", flat(middle, description.SeaLevel - 1.0f), glm::normalize(b - a)});
                break;
            }
        }
    ASSERT_EQ(spots.size(), 3u) << "a bridge over the water";

    LayerMask solid = Layers::Mask({"SimpleStaticObject", "ComplexStaticObject", "Terrain"});
    for (const Spot& spot : spots) {
        PutHero(spot.At, Vec3(spot.Facing.x, 0, spot.Facing.y));
        Seconds(1.5);
        auto& mode = static_cast<Modes::FollowingCameraMode&>(Mode());
        int inside = 0, hidden = 0, frames = 0;
        auto judge = [&](const char* doing) {
            Vec3 camera = View().Position();
            ++frames;
            if (Physics::CheckSphere(camera, 0.1f, solid, TriggerInteraction::Ignore)) {
                ++inside;
                Ref<Collider> found[4];
                int count = Physics::OverlapSphere(camera, 0.1f, found, solid, TriggerInteraction::Ignore);
                Vec3 target = mode.cameraTarget;
                ADD_FAILURE() << spot.Name << ", " << doing << ": the camera is inside "
                              << (count > 0 && found[0] ? found[0]->Owner().Name() : std::string("?")) << " at ("
                              << camera.x << ", " << camera.y << ", " << camera.z << "), looking at (" << target.x
                              << ", " << target.y << ", " << target.z << ")";
            }
            if (camera.y < description.SeaLevel + 0.2f) { // the waves rise 0.12 above the still surface
                ++inside;
                ADD_FAILURE() << spot.Name << ", " << doing << ": the camera dips under the water, at " << camera.y;
            }
            RaycastHit hit;
            if (Physics::Linecast(mode.cameraTarget, camera, hit, solid, TriggerInteraction::Ignore)) {
                ++hidden;
                ADD_FAILURE() << spot.Name << ", " << doing << ": a wall stands between the camera and the hero";
            }
        };
        for (int i = 0; i < 120 && inside + hidden < 3; ++i) { // a full circle in two seconds
            Look({0.0065f, 0});
            judge("turning");
        }
        Screenshot("camera-city-" + spot.Name); // round again to the start: behind the hero
        for (int i = 0; i < 60 && inside + hidden < 3; ++i) {
            Look({0.004f, i < 30 ? -0.02f : 0.02f});
            judge("looking up and down");
        }
        Screenshot("camera-city-" + spot.Name + "-looking-up");
        EXPECT_GT(frames, 170);
    }

    // Running along the facade close to it, both ways (the wall at one shoulder, then at the other): the
    // camera keeps out of it and moves by steady steps.
    const Spot& wall = spots[0];
    for (float way : {1.0f, -1.0f}) {
        Vec2 along = nearest->Footprint.Axis * way;
        PutHero(wall.At - flat(along, 0) * 6.0f - flat(out, 0) * 0.2f, Vec3(along.x, 0, along.y));
        Seconds(1);
        PressKey("W");
        Seconds(0.8); // up to speed
        Vec3 last = View().Position();
        float lastStep = -1, worstChange = 0;
        int inside = 0;
        for (int i = 0; i < 90; ++i) {
            Frames(1);
            float step = Math::Distance(View().Position(), last);
            if (lastStep >= 0) worstChange = std::max(worstChange, std::abs(step - lastStep));
            lastStep = step;
            last = View().Position();
            inside += Physics::CheckSphere(last, 0.1f, solid, TriggerInteraction::Ignore);
        }
        ReleaseKey("W");
        Screenshot(way > 0 ? "camera-city-along-a-wall" : "camera-city-along-a-wall-back");
        EXPECT_EQ(inside, 0) << "frames with the camera inside the wall";
        EXPECT_LT(worstChange, 0.05f) << "the camera's step changed by that much from one frame to the next";
        EXPECT_GT(lastStep, 0.05f) << "the hero ran";
        Seconds(1);
    }
}

// Up against a facade with the view toward it, on foot or hovering in flight: his back to the wall, or facing it
// with the view turned round to look at him. There is no room for the camera behind him, and it comes in over his
// right shoulder: the side of his head and his shoulder at the left edge of the picture, the street ahead clear,
// rather than a view over his hair (in flight, with him below the picture) or one filled with the back of his head.
// Once he walks off it is back at its distance.
TEST_F(CameraPlaytest, WithNoRoomBetweenTheHeroAndAWallTheCameraComesInOverHisShoulder) {
    Enter();
    const Facade facade = InFrontOfTheNearestFacade(0.45f);
    const Vec3 at = facade.At + Vec3(0, 0.1f, 0), away = facade.Out;
    LayerMask solid = Layers::Mask({"SimpleStaticObject", "ComplexStaticObject", "Terrain"});
    auto& mode = static_cast<Modes::FollowingCameraMode&>(Mode());
    auto holdAt = [&](Vec3 place) {
        hero->GetTransform().SetPosition(place);
        hero->Get<RigidBody>()->SetVelocity(Vec3(0));
    };

    struct Case {
        const char* Name;
        float Facing; ///< 1 away from the wall
        int TurnFrames;
        bool Flying;
        float MostHead; ///< the largest share of the picture his head may hide
    };
    // In flight the boom is longer, so the look point slides further toward his head and the camera sits closer;
    // there it rises over his spread wings, which would otherwise fill the picture, and looks out over his head.
    for (const Case& c : {Case{"his back to the wall", 1, 0, false, 0.045f},
                          Case{"facing the wall, the view turned round", -1, 60, false, 0.045f},
                          Case{"flying, his back to the wall", 1, 0, true, 0.03f},
                          Case{"flying, facing the wall, the view turned round", -1, 60, true, 0.03f}}) {
        SCOPED_TRACE(c.Name);
        const Vec3 hover = at + Vec3(0, 2.4f, 0);
        PutHero(at, away * c.Facing);
        Seconds(1.5);
        if (c.Flying) {
            TapKey("V");
            Seconds(1);
            holdAt(hover); // held there: the take-off lifts him on the first step
            Seconds(0.1);
            holdAt(hover);
            Seconds(1.5);
        }
        Look({0.0065f, 0}, c.TurnFrames); // half a circle
        if (c.Flying) holdAt(hover);
        Seconds(1);
        ASSERT_EQ(hero->Get<Game::Character::Player>()->IsFlying(), c.Flying);
        const Vec3 standing = hero->GetTransform().Position();
        const Vec3 right = Math::Normalize(Vec3{View().Right().x, 0, View().Right().z});
        // The side of his head toward the camera, and how much of the picture his head and right shoulder hide.
        const Vec3 head = manager->ViewCamera->WorldToViewportPoint(standing + Vec3(0, 1.65f, 0) + right * 0.1f);
        const float headShare = ShareOfPictureCoveredBy(standing + Vec3(0, 1.62f, 0), 0.13f);
        const float shoulderShare = ShareOfPictureCoveredBy(standing + Vec3(0, 1.42f, 0) + right * 0.2f, 0.12f);
        const auto [wings, wingsInTheMiddle] = ShareOfPictureHiddenByTheWings();
        std::printf("%s: head %.3f shoulder %.3f wings %.3f, of the middle %.3f; camera %.2f m right, %.2f m up, "
                    "%.2f m from his head\n",
                    c.Name, headShare, shoulderShare, wings, wingsInTheMiddle,
                    Math::Dot(View().Position() - standing, right), View().Position().y - standing.y,
                    Math::Distance(View().Position(), standing + Vec3(0, 1.62f, 0)));
        if (!c.Flying) {
            EXPECT_GT(headShare + shoulderShare, 0.005f) << "he is out of the picture";
            EXPECT_LT(View().Position().y, standing.y + 1.9f) << "the camera looks over his hair";
        }
        EXPECT_LT(headShare, c.MostHead) << "his head hides that share of the picture";
        EXPECT_LT(wingsInTheMiddle, 0.05f) << "his wings hide that share of the middle of the picture";
        EXPECT_TRUE(head.z <= 0 || head.x < 0.3f) << "his head covers the middle of the picture, at " << head.x;
        EXPECT_GT(Math::Dot(View().Position() - standing, right), 0.2f) << "the camera is not over his shoulder";
        EXPECT_FALSE(Physics::CheckSphere(View().Position(), 0.1f, solid, TriggerInteraction::Ignore))
            << "the camera is inside the wall";
        const std::string shot = std::string(c.Flying ? "flying-" : "") + (c.TurnFrames ? "facing" : "back");
        Screenshot("camera-wall-close-" + shot);

        if (c.Flying) { // out from the wall and down again
            holdAt(hover + away * 2.0f);
            TapKey("V");
            Seconds(2);
            ASSERT_FALSE(hero->Get<Game::Character::Player>()->IsFlying());
        }
        PressKey("W");
        Seconds(1.5);
        ReleaseKey("W");
        Seconds(0.5);
        EXPECT_GT(Math::Distance(View().Position(), mode.cameraTarget), 3.0f)
            << "the boom is back at its length, not " << Math::Distance(View().Position(), mode.cameraTarget)
            << " (allowed " << mode.CollisionDistance() << ")";
        Screenshot("camera-wall-walked-off-" + shot);
        Vec3 chest = manager->ViewCamera->WorldToViewportPoint(hero->GetTransform().Position() + Vec3(0, 1.3f, 0));
        EXPECT_TRUE(chest.x > 0.28f && chest.x < 0.42f && chest.y > 0.25f && chest.y < 0.6f)
            << "over the shoulder again: his chest at " << chest.x << ", " << chest.y;
    }
}

// Climbing a wall, the crosshair lies on the wall beside him, over his shoulder as on foot, not on his back: a
// rope thrown from the wall goes where the player can see it aim.
TEST_F(CameraPlaytest, ClimbingAWallTheCrosshairLiesOnTheWallBesideHimNotOnHisBack) {
    Enter();
    // The Downtown Spire's base, 6 m high, from the open ground west of it.
    RaycastHit ground;
    ASSERT_TRUE(Physics::Raycast({78.1f, 100, 23.9f}, Math::Down, ground, 200, Layers::Mask({"Terrain"}),
                                 TriggerInteraction::Ignore));
    PutHero(ground.Point + Vec3(0, 0.05f, 0), Math::Right);
    Seconds(1);
    RaycastHit face;
    ASSERT_TRUE(Physics::Raycast(ground.Point + Vec3(0, 1, 0), Math::Right, face, 10,
                                 Layers::Mask({"SimpleStaticObject"}), TriggerInteraction::Ignore));
    auto* controller = hero->Get<Game::Character::Player>()->AnimController();
    auto* crosshair = Game::Character::CharacterController::TargetManager::Instance();
    ASSERT_NE(crosshair, nullptr);
    PressKey("W");
    ASSERT_TRUE(
        RunUntil([&] { return hero->GetTransform().Position().x > face.Point.x - 2; }, std::chrono::seconds(3)));
    TapKey("Space");
    ASSERT_TRUE(RunUntil([&] { return controller->IsWallClimbing(); }, std::chrono::seconds(2))) << "climbing";
    Seconds(0.5); // the view eases into the climb's framing
    // The share of a patch round the crosshair that his body hides, and how far to his side its ray passes.
    float worst = 0, aside = Math::Infinity;
    for (int frame = 0; frame < 30 && controller->IsWallClimbing(); frame += 3, Frames(3)) {
        const Ray ray = manager->ViewCamera->ScreenPointToRay(crosshair->CurrCrosshairPosition());
        const Vec3 at = manager->ViewCamera->WorldToViewportPoint(ray.GetPoint(10));
        worst = std::max(worst, ShareHiddenBySkin(hero->GetTransform(), Vec2(at) - Vec2(0.02f, 0.035f),
                                                  Vec2(at) + Vec2(0.02f, 0.035f), 8, 8));
        const Vec3 toHim = hero->GetTransform().Position() - ray.Origin;
        const Vec3 beside = toHim - ray.Direction * Math::Dot(toHim, ray.Direction);
        aside = std::min(aside, std::abs(beside.z));
    }
    ReleaseKey("W");
    Screenshot("camera-climb");
    std::printf("climbing: his body hides %.2f round the crosshair; its ray passes %.2f m beside him\n", worst, aside);
    EXPECT_LT(worst, 0.05f) << "the crosshair is on his back";
    EXPECT_GT(aside, 0.4f) << "the crosshair's ray passes over his middle";
}

// Standing still facing a wall a step or two off, with the view turned round so that the wall is behind the
// camera, the camera holds still where it is free: it does not ease out into the wall and jump back, over and over.
TEST_F(CameraPlaytest, WithAWallBehindTheCameraItHoldsStill) {
    Enter();
    for (float gap : {1.0f, 1.7f}) {
        SCOPED_TRACE(gap);
        const Facade facade = InFrontOfTheNearestFacade(gap);
        PutHero(facade.At + Vec3(0, 0.1f, 0), -facade.Out);
        Seconds(1.5);
        Look({0.0065f, 0}, 60); // half a circle
        Seconds(1);
        float most = 0;
        Vec3 was = View().Position();
        for (int i = 0; i < 30; ++i, was = View().Position()) {
            Frames(1);
            most = std::max(most, Math::Distance(View().Position(), was));
        }
        std::printf("a wall %.1f m ahead of him, behind the camera: the camera moves %.3f m in a frame at most\n", gap,
                    most);
        EXPECT_LT(most, 0.01f) << "the camera shakes";
    }
}

// With the view turned round so that the camera comes between the hero and a wall close behind it, alone or in a
// corner or a doorway, the camera stays clear of his head: never in it nor pressed to it while the view turns, fast
// or slow, and once still his head fills little of the picture and stays out of its middle.
TEST_F(CameraPlaytest, TurnedRoundAtAWallOrInACornerTheCameraStaysOffHisHead) {
    Enter();
    const Vec3 at = hero->GetTransform().Position();
    const Vec3 ahead = Math::Normalize(Vec3{hero->GetTransform().Forward().x, 0, hero->GetTransform().Forward().z});
    const Vec3 right = Math::Cross(Math::Up, ahead);
    const Vec3 head = at + Vec3(0, 1.62f, 0);
    struct Case {
        const char* Name;
        float Side; ///< a wall this far at his right (a corner, a door's frame), or none
        float Turn; ///< look input a frame, for half a circle
        int Frames;
    };
    for (const Case& c : {Case{"a wall, turned fast", 0, 0.039f, 10}, Case{"a wall, turned slowly", 0, 0.0013f, 300},
                          Case{"a corner", 0.4f, 0.039f, 10}, Case{"a doorway", 0.25f, 0.039f, 10}}) {
        SCOPED_TRACE(c.Name);
        std::vector<SceneObject*> walls;
        auto wall = [&](Vec3 centre, Vec3 size) {
            SceneObject& made = SceneObject::Create("Wall");
            made.GetTransform().SetPosition(centre + Vec3(0, 2, 0));
            made.GetTransform().SetRotation(Math::LookRotation(ahead));
            made.Add<BoxCollider>().SetSize(size);
            walls.push_back(&made);
        };
        wall(at + ahead * 0.85f, {8, 4, 0.3f}); // its face 0.7 m ahead of him
        if (c.Side > 0) wall(at + right * (c.Side + 0.15f) - ahead * 2.0f, {0.3f, 4, 8});
        PutHero(at, ahead);
        Seconds(1.5); // beside a wall at his right the camera has crossed to his left shoulder
        float nearest = Math::Infinity;
        for (int frame = 0; frame < c.Frames + 60; ++frame) {
            InputRegistry::Current().SetAxis("Horizontal_R", frame < c.Frames ? c.Turn : 0);
            Frames(1);
            nearest = std::min(nearest, Math::Distance(View().Position(), head));
        }
        Seconds(0.5);
        const float share = ShareOfPictureCoveredBy(head, 0.13f);
        const Vec3 onPicture = manager->ViewCamera->WorldToViewportPoint(head);
        std::printf("%s: the camera %.2f m from his head at the nearest; still, his head hides %.3f of the picture, "
                    "at %.2f across\n",
                    c.Name, nearest, share, onPicture.x);
        Screenshot(std::string("camera-turned-at-") + (c.Side > 0 ? (c.Side < 0.3f ? "doorway" : "corner") : "wall") +
                   (c.Turn < 0.01f ? "-slowly" : ""));
        EXPECT_GT(nearest, 0.3f) << "the camera was pressed to his head";
        EXPECT_LT(share, 0.06f) << "his head fills the picture";
        EXPECT_TRUE(onPicture.z <= 0 || onPicture.x < 0.3f || onPicture.x > 0.7f)
            << "his head is in the middle of the picture, at " << onPicture.x;
        for (SceneObject* made : walls) Engine::Destroy(*made);
        Frames(2);
    }
}

// Pressed against a wall he faces, with the view turned round so that the wall is right behind the camera, no place
// for the camera at his height shows him. The view stays where the player turned it, looking out over the street;
// turned down past him, the camera rises up the wall and shows him from above, and comes down behind him again
// once he has walked away from the wall.
TEST_F(CameraPlaytest, PressedToAWallAndTurnedRoundTheViewStaysAndRisesUpItWhenTurnedDownToShowHim) {
    Enter();
    const Vec3 at = hero->GetTransform().Position();
    const Vec3 ahead = Math::Normalize(Vec3{hero->GetTransform().Forward().x, 0, hero->GetTransform().Forward().z});
    LayerMask solid = Layers::Mask({"Default"});
    for (float gap : {0.15f, 0.25f}) {
        SCOPED_TRACE(gap);
        SceneObject& wall = SceneObject::Create("Wall"); // a building's, too high to look over
        wall.GetTransform().SetPosition(at + ahead * (gap + 0.15f) + Vec3(0, 10, 0));
        wall.GetTransform().SetRotation(Math::LookRotation(ahead));
        wall.Add<BoxCollider>().SetSize({8, 20, 0.3f});
        PutHero(at, ahead);
        Seconds(1.5);
        const float pitch = ViewPitchBelowHorizon();
        Look({0.039f, 0}, 10); // half a circle
        Seconds(1);
        const float turnedBy = AngleBetween(ViewYaw(), HeroYaw()) * Math::Rad2Deg;
        std::printf("a wall %.2f m ahead of him, the view turned %.0f degrees: the view %.0f degrees down (%.0f "
                    "before), the camera %.2f m above his feet\n",
                    gap, turnedBy, ViewPitchBelowHorizon(), pitch, View().Position().y - at.y);
        Screenshot("camera-pressed-to-a-wall-" + std::to_string(int(gap * 100)));
        EXPECT_GT(turnedBy, 170.0f) << "the view is not the way the player turned it";
        EXPECT_NEAR(ViewPitchBelowHorizon(), pitch, 3.0f) << "the view turned down by itself";
        EXPECT_FALSE(Physics::CheckSphere(View().Position(), 0.1f, solid, TriggerInteraction::Ignore))
            << "the camera is inside the wall";
        Look({0, -0.02f}, 10); // turned down past him
        Seconds(1);
        const float body = ShareHiddenBySkin(hero->GetTransform(), {0, 0}, {1, 1}, 48, 27);
        const Vec3 head = manager->ViewCamera->WorldToViewportPoint(at + Vec3(0, 1.6f, 0));
        std::printf("turned down: his body %.3f of the picture, the view %.0f degrees down, the camera %.2f m above "
                    "his feet\n",
                    body, ViewPitchBelowHorizon(), View().Position().y - at.y);
        Screenshot("camera-pressed-to-a-wall-looking-down-" + std::to_string(int(gap * 100)));
        EXPECT_GT(body, 0.004f) << "he is out of the picture";
        EXPECT_TRUE(head.z > 0 && head.x > 0.05f && head.x < 0.95f && head.y > 0.05f && head.y < 0.95f)
            << "his head is out of the picture, at " << head.x << ", " << head.y;
        EXPECT_FALSE(Physics::CheckSphere(View().Position(), 0.1f, solid, TriggerInteraction::Ignore))
            << "the camera is inside the wall";
        PressKey("W");
        Seconds(1);
        ReleaseKey("W");
        Seconds(1);
        const Vec3 offBoom = View().Position() - static_cast<Modes::FollowingCameraMode&>(Mode()).cameraTarget;
        EXPECT_LT(Math::Length(Math::Cross(offBoom, View().Forward())), 0.2f)
            << "walked away, the camera stays risen off the line of the view";
        Engine::Destroy(wall);
        Frames(2);
        Look({0, 0.02f}, 10);
    }
}

// What passes within a hand of the line from the look point to the camera without crossing it (a lamp post, the
// edge of a parked car's roof just under the look point) leaves the camera where it was: only the camera's
// own place has to be clear.
TEST_F(CameraPlaytest, APostBesideTheBoomLeavesTheCameraAtItsDistance) {
    Enter();
    auto& mode = static_cast<Modes::FollowingCameraMode&>(Mode());
    const Vec3 look = mode.cameraTarget;
    const Vec3 back = -Math::Normalize(Vec3{View().Forward().x, 0, View().Forward().z});
    const Vec3 right = Math::Normalize(Vec3{View().Right().x, 0, View().Right().z});
    SceneObject& post = SceneObject::Create("Post");
    const Vec3 at = look + back * 1.65f + right * 0.13f; // its side 0.08 m from the line
    post.GetTransform().SetPosition(Vec3(at.x, hero->GetTransform().Position().y + 2, at.z));
    post.Add<BoxCollider>().SetSize({0.1f, 4, 0.1f});
    Seconds(1.5);
    EXPECT_GT(Math::Distance(View().Position(), mode.cameraTarget), 3.2f) << "the post pulled the camera in";
    LayerMask solid = Layers::Mask({"Default"});
    EXPECT_FALSE(Physics::CheckSphere(View().Position(), 0.1f, solid, TriggerInteraction::Ignore))
        << "the camera is inside the post";
}

// Over the ridge of a pitched roof, walking down its far slope, the ridge must not come between the camera and
// him: the camera comes in over it until he is in sight again, whether the player looks down on him, level or up.
TEST_F(CameraPlaytest, OnTheFarSlopeOfARoofTheRidgeNeverHidesTheHero) {
    Enter();
    Art::City::CityDescription description;
    ASSERT_TRUE(Art::City::CityDescription::Load("city/Island", description));
    Art::City::CityLayout city = Art::City::BuildLayout(description);
    const Vec3 start = hero->GetTransform().Position();
    const Art::City::Building* house = nullptr;
    for (const Art::City::Building& b : city.Buildings)
        if (b.Style == Art::City::BuildingStyle::House &&
            (!house || glm::length(b.Footprint.Center - Vec2(start.x, start.z)) <
                           glm::length(house->Footprint.Center - Vec2(start.x, start.z))))
            house = &b;
    ASSERT_NE(house, nullptr) << "the city has a house";
    // The ridge runs along the house through its middle; its slopes fall to either side.
    const Vec2 down = Art::City::LeftOf(house->Footprint.Axis * -house->FrontSide);
    const LayerMask solid = Layers::Mask({"Default", "SimpleStaticObject", "ComplexStaticObject", "Terrain"});
    // Of the rays through the picture that meet his skin, the share that meet it before anything solid.
    struct Sight {
        float Seen = 0, Drawn = 0; ///< shares of the picture: him in sight, and him wherever nothing hid him
        float Share() const { return Drawn > 0 ? Seen / Drawn : 0; }
    };
    auto inSight = [&] {
        const std::vector<Vec3> skin = PosedSkin(hero->GetTransform());
        const Camera& camera = *manager->ViewCamera;
        int seen = 0, drawn = 0;
        for (int y = 0; y < 27; ++y)
            for (int x = 0; x < 48; ++x) {
                Ray ray = camera.ViewportPointToRay({(x + 0.5f) / 48, (y + 0.5f) / 27});
                float along = NearestTriangleAlong(skin, ray.Origin, ray.Direction, camera.NearClip);
                if (along == Math::Infinity) continue;
                ++drawn;
                seen += !Physics::Raycast(ray.Origin, ray.Direction, along, solid, TriggerInteraction::Ignore);
            }
        return Sight{float(seen) / (48 * 27), float(drawn) / (48 * 27)};
    };
    for (float pitchInput : {0.0f, 0.005f, 0.008f}) {
        for (float fromRidge : {1.5f, 2.5f, 3.5f}) {
            SCOPED_TRACE(std::to_string(pitchInput) + " " + std::to_string(fromRidge));
            const Vec2 spot = house->Footprint.Center + down * fromRidge;
            RaycastHit roof;
            ASSERT_TRUE(Physics::Raycast(Vec3(spot.x, house->Base + house->Height + 20, spot.y), -Math::Up, roof, 30,
                                         solid, TriggerInteraction::Ignore));
            PutHero(roof.Point + Vec3(0, 0.05f, 0), Vec3(down.x, 0, down.y));
            Seconds(1.5);
            if (pitchInput > 0) Look({0, pitchInput}, 8); // the view raised to level
            Seconds(1);
            const Sight sight = inSight();
            std::printf("%.1f m down the roof's far slope, the view %.0f degrees down: %.3f of the picture shows him "
                        "(%.3f unhidden), the camera %.2f m from the look point\n",
                        fromRidge, ViewPitchBelowHorizon(), sight.Seen, sight.Drawn,
                        Math::Distance(View().Position(), Mode().cameraTarget));
            Screenshot("camera-roof-far-slope-" + std::to_string(int(fromRidge * 10)) + "-" +
                       std::to_string(int(pitchInput * 1000)));
            EXPECT_GT(sight.Share(), 0.85f) << "the ridge hides him";
            EXPECT_FALSE(Physics::CheckSphere(View().Position(), 0.1f, solid, TriggerInteraction::Ignore))
                << "the camera is inside the roof";
        }
    }
    // Walked down from the ridge with the view level, the camera comes in as he goes, without a jerk.
    const Vec2 top = house->Footprint.Center + down * 0.4f;
    RaycastHit roof;
    ASSERT_TRUE(Physics::Raycast(Vec3(top.x, house->Base + house->Height + 20, top.y), -Math::Up, roof, 30, solid,
                                 TriggerInteraction::Ignore));
    PutHero(roof.Point + Vec3(0, 0.05f, 0), Vec3(down.x, 0, down.y));
    Seconds(1.5);
    Look({0, 0.005f}, 8);
    Seconds(1);
    PressKey("W");
    float worst = 0, least = Math::Infinity;
    Vec3 lastCamera = View().Position(), lastHero = hero->GetTransform().Position();
    auto fromTheRidge = [&] {
        return glm::dot(
            Vec2(hero->GetTransform().Position().x, hero->GetTransform().Position().z) - house->Footprint.Center, down);
    };
    for (int frame = 0; frame < 120 && fromTheRidge() < 3.2f; ++frame) {
        Frames(1);
        const Vec3 camera = View().Position(), at = hero->GetTransform().Position();
        worst = std::max(worst, Math::Distance(camera - lastCamera, at - lastHero));
        if (frame % 3 == 0) least = std::min(least, inSight().Share());
        lastCamera = camera, lastHero = at;
    }
    std::printf("walked to %.1f m down: at least %.2f of him in sight, the camera %.3f m at most in a frame beside "
                "him\n",
                fromTheRidge(), least, worst);
    EXPECT_GT(fromTheRidge(), 3.0f) << "he did not walk down the roof";
    EXPECT_GT(least, 0.75f) << "walking down, the ridge hid him";
    EXPECT_LT(worst, 0.1f) << "the camera jerked";
    ReleaseKey("W");
}

} // namespace

namespace {

using Game::Vehicle::DrivableVehicle;

/// Where on the screen something lies: the viewport rectangle its corners span (0 to 1 across and up), and
/// whether any corner lies behind the camera.
struct OnScreen {
    Vec2 Min{Math::Infinity}, Max{-Math::Infinity};
    bool Behind = false;
    void Add(const Camera& camera, Vec3 point) {
        Vec3 v = camera.WorldToViewportPoint(point);
        if (v.z <= camera.NearClip) Behind = true;
        Min = glm::min(Min, Vec2(v));
        Max = glm::max(Max, Vec2(v));
    }
};

/// The camera in the live city: behind each kind of vehicle, and following the hero and a car in motion.
class CameraInTheCityPlaytest : public StreetsPlaytest {
protected:
    Camera& View() const { return *CameraManager::Instance()->ViewCamera; }
    Modes::CameraMode& Mode() const { return *CameraManager::Instance()->GetCurrentCameraMode(); }

    /// The corners of every mesh the vehicle draws, the seated hero's left out, as the view sees them.
    OnScreen Framing(const DrivableVehicle& vehicle) const {
        OnScreen seen;
        auto corners = [&](const Bounds& b, const Mat4& toWorld) {
            for (int i = 0; i < 8; ++i) {
                Vec3 local{i & 1 ? b.Max.x : b.Min.x, i & 2 ? b.Max.y : b.Min.y, i & 4 ? b.Max.z : b.Min.z};
                seen.Add(View(), Vec3(toWorld * Vec4(local, 1)));
            }
        };
        const Transform& hero = player->GetTransform();
        for (Renderer* r : vehicle.Owner().GetAllInChildren<Renderer>()) {
            if (!r->Enabled() || r->GetTransform().IsChildOf(hero)) continue;
            if (auto* mesh = dynamic_cast<MeshRenderer*>(r); mesh && mesh->SharedMesh)
                corners(mesh->SharedMesh->LocalBounds(), mesh->GetTransform().LocalToWorld());
            else if (dynamic_cast<SkinnedMeshRenderer*>(r) && !r->WorldBounds().Empty())
                corners(r->WorldBounds(), Mat4(1));
        }
        return seen;
    }

    /// The share of the held gun's mesh corners that his body hides from the view; 1 without a gun.
    float GunHiddenByHim() const {
        int hiddenCorners = 0, corners = 0;
        const std::vector<Vec3> skin = PosedSkin(player->GetTransform());
        Game::Weapon* held = player->Get<Game::WeaponController>()->CurrentWeapon();
        if (!held) return 1;
        const Vec3 eye = View().GetTransform().Position();
        for (MeshRenderer* r : held->Owner().GetAllInChildren<MeshRenderer>()) {
            if (!r->SharedMesh || !r->Owner().ActiveInHierarchy()) continue;
            const Mat4 toWorld = r->GetTransform().LocalToWorld();
            for (const Vec3& local : r->SharedMesh->Data().Positions) {
                const Vec3 corner = Vec3(toWorld * Vec4(local, 1));
                const float far = Math::Distance(corner, eye);
                hiddenCorners += NearestTriangleAlong(skin, eye, (corner - eye) / far, View().NearClip) < far - 0.02f;
                ++corners;
            }
        }
        return corners ? float(hiddenCorners) / float(corners) : 1;
    }

    /// A vehicle of `model` with its rear half beside him and its side a step to his right, the hero put back at
    /// `home` facing `ahead` and the view settled behind him. None when there is no such vehicle.
    DrivableVehicle* BesideHisRight(const char* model, Vec3 home, Vec3 ahead) {
        player->GetTransform().SetPose(home, Math::LookRotation(ahead));
        player->Get<RigidBody>()->SetVelocity(Vec3(0));
        SceneObject* prefab = Templates::Get(std::string("vehicles/") + model);
        if (!prefab || !prefab->Get<DrivableVehicle>()) return nullptr;
        const Vec3 right = Math::Cross(Math::Up, ahead);
        DrivableVehicle* v = Game::PoolManager::Instance().GetFromPool(
            *prefab->Get<DrivableVehicle>(), home + ahead * 1.5f + right * 2.0f + Vec3(0, 0.6f, 0),
            Math::LookRotation(ahead));
        Mode().Reset();
        Seconds(1.5);
        return v;
    }

    /// The vehicle of `type` that the city parks at `parking`, once it is in play and at rest.
    DrivableVehicle* Parked(const std::string& parking, Game::Vehicle::VehicleType type) {
        SceneObject* spot = World::Current().FindObject("Vehicles/" + parking);
        if (!spot) return nullptr;
        Vec3 at = spot->GetTransform().Position();
        player->GetTransform().SetPosition(at + Vec3(-8, 1, 0));
        player->Get<RigidBody>()->SetVelocity(Vec3(0));
        DrivableVehicle* found = nullptr;
        RunUntil(
            [&] {
                found = nullptr;
                for (auto* v : World::Current().FindAll<DrivableVehicle>())
                    if (v->GetVehicleType() == type && v->Owner().ActiveInHierarchy() &&
                        Math::Distance(v->GetTransform().Position(), at) < 6)
                        found = v;
                return found && Math::Length(found->MainRigidbody()->Velocity()) < 0.1f;
            },
            std::chrono::seconds(20));
        return found;
    }
};

// Seated in each kind of vehicle, with the view settled behind it, the whole body lies inside the picture and
// fills a fair part of it: not a wheel or a leg seen from up close, nor a toy far away.
TEST_F(CameraInTheCityPlaytest, EveryKindOfVehicleIsFramedWholeFromBehind) {
    using Game::Vehicle::VehicleType;
    struct Kind {
        const char* Name;
        const char* Parking;
        VehicleType Type;
    };
    const Kind kinds[] = {{"taxi", "ParkedTaxi", VehicleType::Car},
                          {"truck", "DepotHauler", VehicleType::Car},
                          {"motorbike", "DepotMotorbike", VehicleType::Motorbike},
                          {"bicycle", "DepotBicycle", VehicleType::Bicycle},
                          {"tank", "DepotTank", VehicleType::Tank},
                          {"helicopter", "HelipadHelicopter", VehicleType::Copter},
                          {"bigfoot", "DepotYardMech", VehicleType::Mech},
                          {"spider", "DepotYardSpider", VehicleType::Mech}};
    StartInWorld({1280, 720}, 3.5);
    auto* hub = Game::Character::PlayerInteractionsManager::Instance();
    ASSERT_TRUE(hub);
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.Name);
        Ref<DrivableVehicle> vehicle = Parked(kind.Parking, kind.Type);
        ASSERT_TRUE(vehicle) << "nothing parked at " << kind.Parking;
        GetInto(*vehicle);
        if (HasFatalFailure()) return;
        // The view stays on the hero while he climbs into the helicopter's cabin.
        ASSERT_TRUE(RunUntil([&] { return Mode().Target.Get() == &vehicle->GetTransform(); }, std::chrono::seconds(8)))
            << "the camera never followed the " << kind.Name;
        // A mech stands up, and the view settles behind. The people of the streets are sent back meanwhile: a gang
        // member who came up to fight the hero at the Depot stood against the bicycle, and the view rose to the
        // hero's head over him, which is another matter than framing the vehicle.
        const double settled = Time::LevelTime() + 3.5;
        RunUntil(
            [&] {
                for (const auto& npc : std::vector(Game::TrafficManager::Instance()->SpawnedNpcs()))
                    if (npc && Math::Distance(npc->GetTransform().Position(), vehicle->GetTransform().Position()) < 8)
                        Game::PoolManager::Instance().ReturnToPool(&npc->Owner());
                return Time::LevelTime() >= settled;
            },
            std::chrono::seconds(5));
        OnScreen seen = Framing(*vehicle);
        Screenshot("camera-framing-" + std::string(kind.Name));
        auto& mode = static_cast<Modes::FollowingCameraMode&>(Mode());
        std::printf("%s on the screen: x %.2f to %.2f, y %.2f to %.2f%s; the camera %.1f m from its look point\n",
                    kind.Name, seen.Min.x, seen.Max.x, seen.Min.y, seen.Max.y,
                    seen.Behind ? ", partly behind the camera" : "",
                    Math::Distance(View().GetTransform().Position(), mode.cameraTarget));
        EXPECT_FALSE(seen.Behind);
        EXPECT_GE(seen.Min.x, 0.02f);
        EXPECT_LE(seen.Max.x, 0.98f);
        EXPECT_GE(seen.Min.y, 0.02f);
        EXPECT_LE(seen.Max.y, 0.98f);
        EXPECT_GT(std::max(seen.Max.x - seen.Min.x, seen.Max.y - seen.Min.y), 0.25f) << "and big enough to drive by";
        Seconds(Game::Character::PlayerInteractionsManager::waitingTimeForVehicleButtons);
        TapKey("F");
        ASSERT_TRUE(RunUntil([&] { return !hub->IsInVehicle() && !player->AnimController()->IsGettingInOrOut(); },
                             std::chrono::seconds(5)))
            << "the hero never got out";
        Seconds(
            Game::Character::PlayerInteractionsManager::waitingTimeForVehicleButtons); // before the next get-in button
    }
}

// Beside a tall vehicle on his right (a van, an ambulance, an off-roader, a lorry) the camera crosses over to
// his left shoulder: while he stands there, walks to the door and sits in, and once he has got out again, he
// and the door are in the picture and the vehicle keeps to its right side, off the middle.
TEST_F(CameraInTheCityPlaytest, BesideATallVehicleTheCameraKeepsItOffTheMiddleOfThePicture) {
    StartInWorld({1280, 720}, 3.5);
    EmptyStreets();
    auto* hub = Game::Character::PlayerInteractionsManager::Instance();
    ASSERT_TRUE(hub);
    Transform& hero = player->GetTransform();
    const Vec3 home = hero.Position();
    const Vec3 ahead = Math::Normalize(Vec3{hero.Forward().x, 0, hero.Forward().z});
    for (const char* model : {"Van", "Ambulance", "Offroader", "Hauler"}) {
        SCOPED_TRACE(model);
        Ref<DrivableVehicle> v = BesideHisRight(model, home, ahead);
        ASSERT_TRUE(v);
        // The share of the middle of the picture (a fifth across, under a third up) that the vehicle covers, and
        // whether his head is hidden behind it or out of the picture.
        float worstMiddle = 0;
        int headHidden = 0;
        auto look = [&] {
            if (Mode().Type() != Modes::Type::ThirdPerson) return; // the driving camera shows the car itself
            int covered = 0, rays = 0;
            for (int y = 0; y < 12; ++y)
                for (int x = 0; x < 12; ++x, ++rays) {
                    Ray ray = View().ViewportPointToRay({0.4f + (x + 0.5f) / 60, 0.35f + (y + 0.5f) / 40});
                    RaycastHit hit;
                    covered += Physics::Raycast(ray.Origin, ray.Direction, hit, 60, LayerMask::All(),
                                                TriggerInteraction::Ignore) &&
                               hit.Collider && hit.Collider->GetTransform().IsChildOf(v->GetTransform());
                }
            worstMiddle = std::max(worstMiddle, float(covered) / float(rays));
            const Vec3 head = hero.Position() + Vec3(0, 1.6f, 0), from = View().GetTransform().Position();
            const Vec3 seen = View().WorldToViewportPoint(head);
            RaycastHit hit;
            bool behindTheCar = Physics::Linecast(from, head, hit, LayerMask::All(), TriggerInteraction::Ignore) &&
                                hit.Collider && hit.Collider->GetTransform().IsChildOf(v->GetTransform());
            headHidden += behindTheCar || seen.z <= 0 || seen.x < 0.1f || seen.x > 0.9f;
        };
        for (int i = 0; i < 30; ++i, Frames(1)) look();
        ASSERT_TRUE(RunUntil([&] { return hub->GetInVehicleButton->ActiveInHierarchy(); }, std::chrono::seconds(2)))
            << "no get-in button beside the " << model;
        Frames(1);
        Tap("GetInButton");
        const double tapped = Time::LevelTime();
        ASSERT_TRUE(RunUntil(
            [&] {
                look();
                if (Time::LevelTime() - tapped > 0.6 && Time::LevelTime() - tapped < 0.62)
                    Screenshot(std::string("camera-tall-walking-") + model);
                return SeatedIn(*v);
            },
            std::chrono::seconds(10)))
            << "the hero never sat in the " << model;
        const float walking = worstMiddle;
        Seconds(Game::Character::PlayerInteractionsManager::waitingTimeForVehicleButtons);
        TapKey("F");
        Seconds(1); // the switch's blend: the view comes down from behind the vehicle
        worstMiddle = 0;
        for (int i = 0; i < 90; ++i, Frames(1)) look();
        Screenshot(std::string("camera-tall-got-out-") + model);
        const Vec3 door = View().WorldToViewportPoint(v->VehiclePoints.EnterPoint(0)->Position());
        std::printf("%s: the middle covered %.2f walking to the door, %.2f after getting out; his head hidden in %d "
                    "frames; the door at %.2f, %.2f\n",
                    model, walking, worstMiddle, headHidden, door.x, door.y);
        EXPECT_FALSE(hub->IsInVehicle()) << "the hero got out";
        EXPECT_LT(walking, 0.15f) << "walking to the door the " << model << " covers the middle of the picture";
        EXPECT_LT(worstMiddle, 0.15f) << "after getting out the " << model << " covers the middle of the picture";
        EXPECT_EQ(headHidden, 0) << "his head was hidden behind the " << model << " or out of the picture";
        EXPECT_TRUE(door.z > 0 && door.x > 0 && door.x < 1 && door.y > 0 && door.y < 1) << "the door is out of view";
        Game::PoolManager::Instance().ReturnToPool(&v->Owner());
        Seconds(1);
    }
}

/// How unevenly a path moves from frame to frame: the largest second difference of its points.
template <class V>
float Unevenness(const std::vector<V>& path) {
    float worst = 0;
    for (size_t i = 1; i + 1 < path.size(); ++i)
        worst = std::max(worst, glm::length(path[i + 1] - 2.0f * path[i] + path[i - 1]));
    return worst;
}

/// The camera and what it follows, recorded frame by frame as each frame draws them.
struct Recording {
    std::vector<Vec3> Camera, Target, Forward;
    std::vector<Quat> Facing;
    std::vector<Vec2> Seen; ///< where the followed point lies on the screen
    float TanHalfHeight = 0, Aspect = 1;

    /// Where a point fixed in the world lies on the screen in each frame (0 to 1 across it).
    std::vector<Vec2> OnScreen(Vec3 point) const {
        std::vector<Vec2> seen;
        for (size_t i = 0; i < Camera.size(); ++i) {
            Vec3 local = Math::Inverse(Facing[i]) * (point - Camera[i]);
            seen.push_back(Vec2(0.5f + local.x / (local.z * 2 * TanHalfHeight * Aspect),
                                0.5f + local.y / (local.z * 2 * TanHalfHeight)));
        }
        return seen;
    }
};

/// Most a corner of the street may move off its even path across the screen in a frame, of the screen's size.
constexpr float StreetShake = 0.0005f;

// A sprint with a gun in hand, Shift and W let go together: within a second the view is back at its distance
// behind the hero, not left at his neck.
TEST_F(CameraInTheCityPlaytest, AfterASprintWithAGunTheViewIsBackBehindTheHeroWithinASecond) {
    StartInWorld({1280, 720}, 3.5);
    EmptyStreets();
    HoldWeapon("HeavyRevolver");
    Seconds(1);
    const Transform& hero = player->GetTransform();
    auto boom = [&] { return Math::Distance(View().GetTransform().Position(), hero.Position() + Vec3(0, 1.6f, 0)); };
    const float standing = boom();
    ASSERT_GT(standing, 2.0f);
    for (const char* released : {"together", "W first"}) {
        SCOPED_TRACE(released);
        const Vec3 from = hero.Position();
        PressKey("W");
        PressKey("Left Shift");
        Seconds(3);
        ASSERT_GT(Math::Distance(from, hero.Position()), 5) << "the hero sprinted";
        if (std::string(released) == "together") {
            ReleaseKey("W");
            ReleaseKey("Left Shift");
        } else {
            ReleaseKey("W");
            Frames(6);
            ReleaseKey("Left Shift");
        }
        float nearest = 1e9f;
        for (int i = 0; i < 60; ++i) {
            Frames(1);
            if (i >= 30) nearest = std::min(nearest, boom());
        }
        Screenshot(std::string("camera-after-sprint-") + released);
        EXPECT_GT(nearest, standing * 0.8f) << "the view hangs at the hero's neck after the sprint";
        Seconds(1);
    }
}

// The camera's own unevenness, frame to frame, while it follows the hero running, a car at speed and the hero
// flying, at the steady frame rate and at a slow device's uneven one: the camera adds no more than a few
// millimetres of wobble to the path it follows, what it follows keeps still on the screen, and the street
// round it glides past: bodies are drawn between physics steps, and the view with them.
TEST_F(CameraInTheCityPlaytest, TheCameraGlidesAfterTheHeroRunningTheCarDrivingAndTheHeroFlying) {
    StartInWorld({1280, 720}, 3.5);
    EmptyStreets(); // a bump into a passer-by is a jolt of its own, not the camera's
    FaceDownTheStartStreet();
    auto record = [&](const Transform& target, float height, float frameTime, int frames) {
        Recording r;
        r.TanHalfHeight = std::tan(View().FieldOfView * 0.5f * Math::Deg2Rad);
        r.Aspect = View().Aspect();
        for (int i = 0; i < frames; ++i) {
            Game().Frame(frameTime);
            DrawnPoses::Showing drawn; // everything where this frame's picture has it
            Vec3 at = target.Position() + Vec3(0, height, 0);
            r.Camera.push_back(View().GetTransform().Position());
            r.Facing.push_back(View().GetTransform().Rotation());
            r.Forward.push_back(View().GetTransform().Forward());
            r.Target.push_back(at);
            r.Seen.push_back(Vec2(View().WorldToViewportPoint(at)));
        }
        return r;
    };
    auto judge = [&](const char* doing, const Recording& r, float frameTime) {
        float camera = Unevenness(r.Camera), target = Unevenness(r.Target), turn = Unevenness(r.Forward),
              seen = Unevenness(r.Seen);
        // A corner of the street ahead: beside where the followed point ends up, so in view all along.
        Vec3 ahead = Math::Normalize(r.Target.back() - r.Target.front());
        Vec3 corner = r.Target.back() + ahead * 6.0f + Math::Normalize(Math::Cross(Math::Up, ahead)) * 3.0f;
        float street = Unevenness(r.OnScreen(corner));
        float travelled = Math::Distance(r.Target.front(), r.Target.back()) / (float(r.Target.size()) * frameTime);
        std::printf("%s at %.0f frames a second, %.1f m/s: camera %.4f m, followed %.4f m, turn %.5f, on the screen "
                    "%.5f, the street ahead on the screen %.5f\n",
                    doing, 1 / frameTime, travelled, camera, target, turn, seen, street);
        // The boom eases its length a physics step at a time (longer with speed): a car gathering speed at a slow
        // device's frame rate leaves the view a centimetre or two of its own.
        EXPECT_LT(camera, target * 1.05f + 0.02f) << doing << ": the camera's path is rougher than what it follows";
        // A slow device's frames hold one or two physics steps: drawn at the steps, the street would lurch.
        EXPECT_LT(street, StreetShake) << doing << ": the street round what the camera follows moves in jerks";
        EXPECT_LT(seen, 0.002f) << doing << ": what the camera follows shakes on the screen";
        EXPECT_LT(turn, 0.003f) << doing << ": the view turns in jerks";
        return travelled;
    };
    // Each run starts afresh from the same place, at rest, with the view held behind, comes up to speed with
    // the keys held, and is measured for a second.
    auto measure = [&](const char* doing, Transform& body, float height, std::vector<const char*> keys,
                       double upToSpeed, float leastSpeed) {
        const Vec3 at = body.Position();
        const Quat facing = body.Rotation();
        for (float frameTime : {1 / 60.0f, 1 / 40.0f}) { // steady, and a slow device's uneven steps
            SCOPED_TRACE(1 / frameTime);
            body.SetPose(at, facing);
            if (auto* rb = body.Owner().Get<RigidBody>()) {
                rb->SetVelocity(Vec3(0));
                rb->SetAngularVelocity(Vec3(0));
            }
            Mode().Reset();
            Seconds(1);
            for (const char* key : keys) PressKey(key);
            Seconds(upToSpeed);
            EXPECT_GT(judge(doing, record(body, height, frameTime, int(1 / frameTime)), frameTime), leastSpeed);
            Screenshot(std::string("camera-judder-") + doing);
            for (const char* key : keys) ReleaseKey(key);
        }
    };

    Transform& hero = player->GetTransform();
    measure("running", hero, 1.3f, {"W"}, 1.2, 3);

    Ref<DrivableVehicle> taxi = Parked("ParkedTaxi", Game::Vehicle::VehicleType::Car);
    ASSERT_TRUE(taxi);
    GetInto(*taxi);
    if (HasFatalFailure()) return;
    measure("driving", taxi->GetTransform(), 1, {"W"}, 1.5, 8);
    PressKey("S");
    RunUntil([&] { return Math::Length(taxi->MainRigidbody()->Velocity()) < 0.5f; }, std::chrono::seconds(6));
    ReleaseKey("S");
    Seconds(Game::Character::PlayerInteractionsManager::waitingTimeForVehicleButtons);
    TapKey("F");
    auto* controller = player->AnimController();
    auto out = [&] { return !controller->IsGettingInOrOut() && !hero.Parent(); };
    // The taxi may stand in the first quest's golden light, whose greeting holds the game until it is read.
    Game::DialogManager& dialogs = Game::DialogManager::Instance();
    ASSERT_TRUE(RunUntil([&] { return out() || dialogs.Showing(); }, std::chrono::seconds(5)));
    if (dialogs.Showing()) TapThroughDialogue();
    ASSERT_TRUE(RunUntil(out, std::chrono::seconds(5)));
    Seconds(1);

    TapKey("V");
    ASSERT_TRUE(RunUntil([&] { return controller->IsSuperFlying(); }, std::chrono::seconds(1))) << "V takes off";
    Seconds(1);
    hero.SetPosition(hero.Position() + Vec3(0, 70, 0)); // over the roofs, clear of any wall that would pull the view in
    measure("flying", hero, 0, {"W", "Left Shift"}, 1.5, 15);
}

} // namespace

// Backing out fast, the driving camera swings round to look the way the car goes, and driving off again it swings
// back behind it: both times half a turn round the car at the set's height, never up over the roof looking down.
// Driving off, the view is back behind the car before it has gone two seconds the wrong way round.
TEST_F(CameraInTheCityPlaytest, AfterAFastReverseTheDrivingCameraSwingsRoundBehindTheCarSoonAndAtItsHeight) {
    StartInWorld({1280, 720}, 3.5);
    EmptyStreets();
    Ref<DrivableVehicle> taxi = Parked("ParkedTaxi", Game::Vehicle::VehicleType::Car);
    ASSERT_TRUE(taxi);
    GetInto(*taxi);
    if (HasFatalFailure()) return;
    const Link link = NearestLink(taxi->GetTransform().Position(),
                                  [](const Link& at) { return at.length > 26 && !ParkedOnTheLane(at, 0); });
    ASSERT_GE(link.from, 0) << "no clear street near the taxi";
    RigidBody& body = *taxi->MainRigidbody();
    body.GetTransform().SetPose(OnGround(link.start + link.way * 25.0f) + Vec3(0, 0.6f, 0),
                                Math::LookRotation(link.way));
    body.SetVelocity(Vec3(0));
    body.SetAngularVelocity(Vec3(0));
    Mode().Reset();
    Seconds(1.5);

    const Transform& view = View().GetTransform();
    auto pitch = [&] { return -std::asin(view.Forward().y) * Math::Rad2Deg; };
    auto offBehind = [&] { // degrees between the view's heading and the car's
        auto yaw = [](Vec3 f) { return std::atan2(f.x, f.z) * Math::Rad2Deg; };
        return std::abs(Math::DeltaAngle(yaw(view.Forward()), yaw(taxi->GetTransform().Forward())));
    };
    auto kmh = [&] { return Math::Dot(body.Velocity(), taxi->GetTransform().Forward()) * 3.6f; };
    const float resting = pitch();
    float highest = resting, lowest = resting;
    auto watch = [&](const std::function<bool()>& until) {
        return RunUntil(
            [&] {
                highest = std::max(highest, pitch());
                lowest = std::min(lowest, pitch());
                return until();
            },
            std::chrono::seconds(5));
    };
    auto hold = [&](const char* key, const std::function<bool()>& until) {
        PressKey(key);
        const bool reached = watch(until);
        ReleaseKey(key);
        return reached;
    };

    ASSERT_TRUE(hold("S", [&] { return kmh() < -25; })) << "the taxi never backed past 25 km/h";
    ASSERT_TRUE(watch([&] { return offBehind() > 175; }))
        << "rolling back at " << kmh() << " km/h, the view still " << offBehind() << " degrees round from behind";
    Screenshot("camera-reversing");
    double forwardAgain = -1;
    auto goingForward = [&] {
        if (forwardAgain < 0 && kmh() > 0) forwardAgain = Time::Now();
        return kmh() > 30;
    };
    ASSERT_TRUE(hold("W", goingForward)) << "the taxi never drove off";
    ASSERT_TRUE(watch([&] { return Time::Now() - forwardAgain >= 1.8; }));
    EXPECT_LT(offBehind(), 15) << "1.8 s after the taxi drove forward again, the view is still " << offBehind()
                               << " degrees round from behind it";
    ASSERT_TRUE(watch([&] { return offBehind() < 2; }))
        << "the view stayed " << offBehind() << " degrees round from behind the taxi";
    EXPECT_TRUE(static_cast<Game::GlobalComponent::VehicleCameraMode&>(Mode()).TurningBehindTravel());
    Screenshot("camera-behind-again");
    EXPECT_LT(highest, resting + 4) << "the view went up over the roof, " << highest << " degrees down";
    EXPECT_GT(lowest, resting - 4) << "the view sank to " << lowest << " degrees";
}

// The mouse turns the view while the hero walks on: the turn holds as he keeps walking the way he goes, with
// a gun in hand and sprinting, and when he stood still for the turn and walks off after it; at the steady
// frame rate and at a slow device's uneven one.
TEST_F(CameraInTheCityPlaytest, AMouseTurnHoldsWhileTheHeroWalksOn) {
    StartInWorld({1280, 720}, 3.5);
    EmptyStreets();
    auto yaw = [&] { return std::atan2(View().GetTransform().Forward().x, View().GetTransform().Forward().z); };
    auto turnedBy = [](float from, float to) { return Math::DeltaAngle(from * Math::Rad2Deg, to * Math::Rad2Deg); };
    struct Walk {
        const char* Name;
        bool Gun, Sprint, TurnStanding;
    };
    for (Walk walk : {Walk{"walking", false, false, false}, Walk{"sprinting with a gun", true, true, false},
                      Walk{"turned standing, then walking", false, false, true}}) {
        if (walk.Gun) HoldWeapon("HeavyRevolver");
        for (float frameTime : {1 / 60.0f, 1 / 20.0f}) {
            SCOPED_TRACE(std::string(walk.Name) + " at " + std::to_string(int(1 / frameTime)) + " frames a second");
            auto run = [&](double seconds) {
                for (int i = 0; i < int(seconds / frameTime); ++i)
                    Game().Frame(i % 3 == 2 ? frameTime * 1.8f : frameTime * 0.6f);
            };
            if (!walk.TurnStanding) PressKey("W");
            if (walk.Sprint) PressKey("Left Shift");
            run(1);
            const float before = yaw();
            Game().Events().Push(PlatformEvent::Motion({-100, 0})); // a flick of 100 pixels to the left
            run(frameTime);
            const float turned = yaw();
            ASSERT_GT(std::abs(turnedBy(before, turned)), 20) << "the flick turned the view";
            if (walk.TurnStanding) PressKey("W");
            float drift = 0;
            for (int i = 0; i < 10; ++i) {
                run(0.25);
                drift = std::max(drift, std::abs(turnedBy(turned, yaw())));
            }
            EXPECT_LT(drift, 1.0f) << "the view swings back by " << drift << " degrees of the turn";
            ReleaseKey("W");
            if (walk.Sprint) ReleaseKey("Left Shift");
            run(1);
        }
    }
}

// Aiming over either shoulder, he stands square to what the crosshair is on with a pistol, and the barrel lies on
// the line to it: seen from the camera it points at the crosshair, not off past it with his chest turned away. A
// long gun blades him with the support shoulder forward, so that the left hand reaches its grip, but never so far
// that he reads as aiming elsewhere; the kick of a shot does not swing him off either. The crosshair's ray passes
// clear of his body and arms.
TEST_F(CameraInTheCityPlaytest, AimingOverEitherShoulderHeSquaresUpToTheCrosshairWithTheBarrelOnItsRay) {
    StartInWorld({1280, 720}, 3.5);
    EmptyStreets();
    auto* arm = player->AnimController()->AimRightArm.Get();
    ASSERT_NE(arm, nullptr);
    auto* crosshair = Game::Character::CharacterController::TargetManager::Instance();
    ASSERT_NE(crosshair, nullptr);
    auto bone = [&](const std::string& path) {
        return player->Owner().Find("metarig/hips/spine/" + path)->GetTransform().Position();
    };
    auto level = [](Vec3 v) { return Math::Normalize(Vec3(v.x, 0, v.z)); };
    auto squareBy = [&] {
        const Vec3 left = bone("chest/shoulder.L/upper_arm.L"), right = bone("chest/shoulder.R/upper_arm.R");
        const Vec3 across = Math::Cross(Math::Up, arm->GetTarget()->Position() - (left + right) * 0.5f);
        return Math::Angle(level(right - left), level(across));
    };
    // How near the ray comes to a limb drawn from `from` to `to` (sampled along the limb).
    auto clearance = [](const Ray& ray, Vec3 from, Vec3 to) {
        float nearest = Math::Infinity;
        for (int i = 0; i <= 20; ++i) {
            const Vec3 d = from + (to - from) * (i / 20.0f) - ray.Origin;
            nearest = std::min(nearest, Math::Length(d - ray.Direction * std::max(0.0f, Math::Dot(d, ray.Direction))));
        }
        return nearest;
    };
    struct Gun {
        const char* Name;
        float Blade; ///< degrees his shoulders may stand off square
    };
    for (bool overLeft : {false, true}) // the right first: once over the left, the camera stays a while
        for (Gun gun : {Gun{"ServicePistol", 8}, Gun{"HeavyRevolver", 8}, Gun{"CombatRifle", 30}, Gun{"Shotgun", 30},
                        Gun{"Minigun", 30}, Gun{"RPG", 30}}) {
            SCOPED_TRACE(std::string(gun.Name) + (overLeft ? " over his left shoulder" : " over his right shoulder"));
            HoldWeapon(gun.Name);
            Seconds(1);
            SceneObject* wall = nullptr;
            if (overLeft) { // a wall close at his right sends the camera over his left shoulder
                const Transform& hero = player->GetTransform();
                wall = &SceneObject::Create("WallAtHisRight");
                wall->GetTransform().SetPose(hero.Position() + hero.Right() * 0.9f + Vec3(0, 1.5f, 0), hero.Rotation());
                wall->Add<BoxCollider>().SetSize({0.4f, 3, 6});
            }
            int hold = World::Current().AddPhaseHook(Phase::BeginFrame, 1000,
                                                     [] { InputRegistry::Current().SetButton("Aim", true); });
            Seconds(2.5); // the view narrows, and beside the wall crosses over
            const Vec3 camera = View().GetTransform().Position();
            const float side = Math::Dot(camera - player->GetTransform().Position(), player->GetTransform().Right());
            EXPECT_LT(overLeft ? side : -side, -0.3f) << "the camera is over the shoulder asked for";
            const Ray ray = View().ScreenPointToRay(crosshair->CurrCrosshairPosition());
            const Vec3 aimed = arm->GetTarget()->Position();
            EXPECT_LT(squareBy(), gun.Blade) << "his shoulders are turned away from the crosshair";
            const Vec3 left = bone("chest/shoulder.L/upper_arm.L"), right = bone("chest/shoulder.R/upper_arm.R");
            // A long gun over his left shoulder is in his left hand, and his right is the one on the grip.
            const Vec3 support = overLeft && gun.Blade > 8 ? right - left : left - right;
            EXPECT_GT(Math::Dot(support, level(aimed - (left + right) * 0.5f)), -0.05f)
                << "bladed with his gun shoulder forward, the support hand cannot reach a long gun's grip";
            const Vec3 muzzle = arm->Muzzle->Position();
            const Vec3 barrel = Math::Normalize(muzzle - arm->Pole->Position());
            EXPECT_LT(Math::Angle(barrel, aimed - muzzle), 2.0f) << "the barrel points at what the crosshair is on";
            const Vec3 across = Math::Normalize(Math::Cross(barrel, ray.Direction));
            EXPECT_LT(std::abs(Math::Dot(muzzle - ray.Origin, across)), 0.15f) << "the barrel's line meets the ray";
            // Radii a little over the ragdoll's: chest box half width, head, upper arm and forearm.
            EXPECT_GT(clearance(ray, bone(""), bone("chest/neck")), 0.25f) << "the crosshair lies on his chest";
            EXPECT_GT(clearance(ray, bone("chest/neck/head"), bone("chest/neck/head") + Vec3(0, 0.2f, 0)), 0.15f)
                << "the crosshair lies on his head";
            for (const std::string lr : {"L", "R"}) {
                const std::string upper = "chest/shoulder." + lr + "/upper_arm." + lr;
                const std::string fore = upper + "/forearm." + lr, hand = fore + "/hand." + lr;
                EXPECT_GT(std::min(clearance(ray, bone(upper), bone(fore)), clearance(ray, bone(fore), bone(hand))),
                          0.08f)
                    << "the crosshair lies on his arm " << lr;
            }
            // Every gun shows over either shoulder: of its mesh's corners his body hides about what his hands
            // round it do, not the whole gun behind his neck.
            const float gunHidden = GunHiddenByHim();
            std::printf("%s over his %s shoulder: his body hides %.2f of the gun\n", gun.Name,
                        overLeft ? "left" : "right", gunHidden);
            EXPECT_LT(gunHidden, 0.5f) << "the gun is hidden behind him";
            Screenshot(std::string("camera-aim-") + gun.Name + (overLeft ? "-left" : "-right"));
            int fire = World::Current().AddPhaseHook(Phase::BeginFrame, 1001,
                                                     [] { InputRegistry::Current().SetButton("Fire", true); });
            float kicked = 0;
            for (int frame = 0; frame < 30; ++frame) {
                Frames(1);
                kicked = std::max(kicked, squareBy());
            }
            EXPECT_LT(kicked, gun.Blade) << "a shot's kick swings his shoulders away from the crosshair";
            World::Current().RemovePhaseHook(fire);
            World::Current().RemovePhaseHook(hold);
            InputRegistry::Current().SetButton("Fire", false);
            InputRegistry::Current().SetButton("Aim", false);
            if (wall) Engine::Destroy(*wall);
            Seconds(1);
        }
}

// A long gun is aimed from the shoulder the camera looks over, reloaded there, and carried there after: in the
// hand of that side, with the other hand on its grip while he aims, the gun hand on its own side of his chest
// instead of reaching across it, and the gun in view. When the camera crosses as he aims, the gun changes hands
// before his chest without a jump.
TEST_F(CameraInTheCityPlaytest, ALongGunIsAimedCarriedAndReloadedAtTheShoulderTheCameraLooksOver) {
    StartInWorld({1280, 720}, 3.5);
    EmptyStreets();
    auto bone = [&](const std::string& path) -> Transform& {
        return player->Owner().Find("metarig/hips/spine/" + path)->GetTransform();
    };
    auto hand = [&](bool left) -> Transform& {
        return left ? bone("chest/shoulder.L/upper_arm.L/forearm.L/hand.L")
                    : bone("chest/shoulder.R/upper_arm.R/forearm.R/hand.R");
    };
    auto held = [&] { return player->Get<Game::WeaponController>()->CurrentWeapon(); };
    // How far a point lies toward the gun's side of his chest.
    auto towardGunSide = [&](Vec3 point, bool left) {
        return Math::Dot(point - bone("chest").Position(), player->GetTransform().Right()) * (left ? -1.0f : 1.0f);
    };
    auto wallAtHisRight = [&] { // sends the camera over his left shoulder
        const Transform& hero = player->GetTransform();
        SceneObject& wall = SceneObject::Create("WallAtHisRight");
        wall.GetTransform().SetPose(hero.Position() + hero.Right() * 0.9f + Vec3(0, 1.5f, 0), hero.Rotation());
        wall.Add<BoxCollider>().SetSize({0.4f, 3, 6});
        return &wall;
    };
    auto aim = [] {
        return World::Current().AddPhaseHook(Phase::BeginFrame, 1000,
                                             [] { InputRegistry::Current().SetButton("Aim", true); });
    };
    for (bool left : {false, true}) // the right first: once over the left, the camera stays a while
        for (const char* name : {"CombatRifle", "Shotgun", "Minigun", "RPG"}) {
            const std::string picture = std::string("long-gun-") + name + (left ? "-left-" : "-right-");
            SCOPED_TRACE(std::string(name) + (left ? " over his left shoulder" : " over his right shoulder"));
            HoldWeapon(name);
            SceneObject* wall = left ? wallAtHisRight() : nullptr;
            Seconds(2);
            auto* gun = dynamic_cast<Game::RangedWeapon*>(held());
            ASSERT_NE(gun, nullptr);
            const Vec3 camera = View().GetTransform().Position();
            ASSERT_LT(Math::Dot(camera - player->GetTransform().Position(), player->GetTransform().Right()) *
                          (left ? 1.0f : -1.0f),
                      -0.3f)
                << "the camera is over the shoulder asked for";
            auto inGunHand = [&](const char* pose) {
                EXPECT_LT(Math::Distance(gun->GetTransform().Position(), hand(left).Position()), 0.15f)
                    << pose << ": the gun is in the hand of the camera's side";
                EXPECT_GT(towardGunSide(gun->GetTransform().Position(), left), 0.05f)
                    << pose << ": the gun lies across his chest from the camera's side";
            };
            int hold = aim();
            Seconds(2.5);
            auto* grip = gun->Owner().GetInChildren<Game::IKanimations::IKPointOnGun>();
            ASSERT_NE(grip, nullptr);
            inGunHand("aimed");
            EXPECT_LT(Math::Distance(hand(!left).Position(), grip->GetTransform().Position()), 0.02f)
                << "the other hand holds the grip";
            for (const char* joint : {"", "/forearm"}) {
                const std::string side = left ? ".L" : ".R";
                const std::string path = "chest/shoulder" + side + "/upper_arm" + side + joint + (*joint ? side : "");
                EXPECT_GT(towardGunSide(bone(path).Position(), left), 0.0f)
                    << "the gun arm reaches across his chest at " << path;
            }
            EXPECT_GT(towardGunSide(hand(left).Position(), left), 0.0f) << "the gun hand lies across his chest";
            const float hidden = GunHiddenByHim();
            std::printf("%s aimed over his %s shoulder: his body hides %.2f of the gun\n", name,
                        left ? "left" : "right", hidden);
            EXPECT_LT(hidden, 0.5f) << "the gun is hidden behind him";
            Screenshot(picture + "aimed");

            gun->RechargeCall();
            Seconds(std::min(0.6, gun->RechargeDelay * 0.5));
            ASSERT_TRUE(gun->IsRecharging);
            inGunHand("reloading");
            Screenshot(picture + "reloading");
            Seconds(gun->RechargeDelay);
            World::Current().RemovePhaseHook(hold);
            InputRegistry::Current().SetButton("Aim", false);
            Seconds(1.5);
            inGunHand("carried after aiming");
            Screenshot(picture + "carried");
            if (wall) Engine::Destroy(*wall);
            Seconds(1);
        }

    // Aiming over his right shoulder, a wall comes up at his right and the camera crosses: frame by frame the gun
    // moves on smoothly as it goes from his right hand to his left, and it ends there.
    HoldWeapon("CombatRifle");
    Seconds(6); // the camera back over his right shoulder
    int hold = aim();
    Seconds(2);
    ASSERT_GT(towardGunSide(held()->GetTransform().Position(), false), 0.05f) << "aimed at his right shoulder";
    const Transform& body = player->GetTransform();
    SceneObject* wall = wallAtHisRight();
    Vec3 was = body.InverseTransformPoint(held()->GetTransform().Position());
    float jump = 0;
    bool pictured = false;
    for (int frame = 0; frame < 120; ++frame) {
        Frames(1);
        const Vec3 now = body.InverseTransformPoint(held()->GetTransform().Position());
        jump = std::max(jump, Math::Distance(now, was));
        was = now;
        if (!pictured && std::abs(now.x) < 0.08f) pictured = !Screenshot("long-gun-changing-hands").empty();
    }
    std::printf("the rifle's longest step in a frame as it changes hands: %.3f m\n", jump);
    EXPECT_LT(jump, 0.1f) << "the gun jumps as it changes hands";
    EXPECT_GT(towardGunSide(held()->GetTransform().Position(), true), 0.05f) << "aimed at his left shoulder";
    EXPECT_LT(Math::Distance(held()->GetTransform().Position(), hand(true).Position()), 0.15f) << "in his left hand";

    // A pistol drawn there is held before his chest in his right hand, and the rifle put away goes back to the
    // right hand's placeholder it came from; taken up again, it goes to his left hand.
    Game::Weapon* rifle = held();
    Transform* leftPlaceholder = player->AnimController()->LeftHandPlaceholder.Get();
    ASSERT_NE(leftPlaceholder, nullptr);
    HoldWeapon("ServicePistol");
    Seconds(1);
    EXPECT_LT(Math::Distance(held()->GetTransform().Position(), hand(false).Position()), 0.15f)
        << "the pistol is in his right hand";
    EXPECT_NE(rifle->GetTransform().Parent(), leftPlaceholder) << "the rifle put away stays in his left hand";
    EXPECT_TRUE(rifle->GetTransform().IsChildOf(hand(false))) << "the rifle is back at his right hand";
    HoldWeapon("CombatRifle");
    Seconds(1.5);
    EXPECT_EQ(held()->GetTransform().Parent(), leftPlaceholder) << "taken up again, the rifle is in his left hand";
    World::Current().RemovePhaseHook(hold);
    InputRegistry::Current().SetButton("Aim", false);
    Engine::Destroy(*wall);
}

// Down a street with vans and cars parked at his right, then past lamp posts and trees, at a run and at a walk:
// the camera crosses over his left shoulder once along the row and does not flip back at each gap or post.
TEST_F(CameraInTheCityPlaytest, DownAParkedStreetTheCameraCrossesToHisLeftShoulderOnceAndStays) {
    StartInWorld({1280, 720}, 3.5);
    EmptyStreets();
    FaceDownTheStartStreet();
    Transform& hero = player->GetTransform();
    const Vec3 home = hero.Position();
    const Vec3 ahead = Math::Normalize(Vec3{hero.Forward().x, 0, hero.Forward().z});
    const Vec3 right = Math::Cross(Math::Up, ahead);
    float along = 3;
    for (const char* model : {"Van", "Offroader", "Van", "Ambulance", "Van", "Offroader"}) {
        SceneObject* prefab = Templates::Get(std::string("vehicles/") + model);
        ASSERT_TRUE(prefab && prefab->Get<DrivableVehicle>()) << model;
        Game::PoolManager::Instance().GetFromPool(*prefab->Get<DrivableVehicle>(),
                                                  home + ahead * (along + 2.5f) + right * 2.0f + Vec3(0, 0.6f, 0),
                                                  Math::LookRotation(ahead));
        along += 7;
    }
    for (int i = 0; i < 5; ++i) {
        auto stand = [&](const char* name, float at, float aside, Vec3 size) {
            SceneObject& thing = SceneObject::Create(name);
            thing.GetTransform().SetPosition(home + ahead * at + right * aside + Vec3(0, size.y / 2, 0));
            thing.Add<BoxCollider>().SetSize(size);
        };
        stand("LampPost", along + 4 + i * 7.0f, 1.2f, {0.15f, 5, 0.15f});
        stand("TreeTrunk", along + 7.5f + i * 7.0f, 1.4f, {0.35f, 3, 0.35f});
    }
    for (bool walking : {false, true}) {
        SCOPED_TRACE(walking ? "walking" : "running");
        hero.SetPose(home, Math::LookRotation(ahead));
        player->Get<RigidBody>()->SetVelocity(Vec3(0));
        Mode().Reset();
        Seconds(1.5);
        PressKey("W");
        if (walking) PressKey("Left Ctrl");
        int crossings = 0;
        float last = 1;
        for (int i = 0; i < 60 * (walking ? 22 : 14); ++i) {
            Frames(1);
            float side = Math::Dot(View().GetTransform().Position() - hero.Position(), hero.Right());
            float now = side > 0.1f ? 1 : side < -0.1f ? -1 : last;
            crossings += now != last;
            last = now;
        }
        ReleaseKey("W");
        if (walking) ReleaseKey("Left Ctrl");
        EXPECT_GT(Math::Dot(hero.Position() - home, ahead), 25) << "he went down the street";
        EXPECT_EQ(crossings, 1) << "the camera flipped from shoulder to shoulder";
        Seconds(1);
    }
}

// Taking off, his wings spread at once: the camera pulls back to the flight's framing within a third of a second,
// so that for no longer than that do his back and wings loom over the lower middle of the picture.
TEST_F(CameraPlaytest, TakingOffTheCameraPullsBackAsHisWingsSpread) {
    Enter();
    PutHero(hero->GetTransform().Position(), hero->GetTransform().Forward());
    Seconds(1.5);
    auto hidden = [&] { return ShareHiddenBySkin(hero->GetTransform(), {0, 0}, {1, 1}, 48, 27); };
    TapKey("V");
    ASSERT_TRUE(RunUntil([&] { return hero->Get<Game::Character::Player>()->IsFlying(); }, std::chrono::seconds(1)));
    const double tookOff = Time::LevelTime();
    float looming = 0;
    while (Time::LevelTime() - tookOff < 1) {
        Frames(1);
        if (Time::LevelTime() - tookOff > 0.35) looming = std::max(looming, hidden());
    }
    Seconds(1.5);
    const float settled = hidden();
    Screenshot("camera-take-off-settled");
    std::printf("taking off: from 0.35 s to 1 s he hides %.3f of the picture at the most, settled %.3f\n", looming,
                settled);
    EXPECT_LT(looming, settled * 1.25f) << "the camera is still close behind his spread wings";
}

// Getting into a van beside him, the driving camera's switch carries the view up and back behind it: the van never
// fills more of the picture than it did from his shoulder, and within 0.2 s it is down to the driving framing.
TEST_F(CameraInTheCityPlaytest, GettingIntoAVanTheViewRisesBehindItWithoutClosingOnItsRear) {
    StartInWorld({1280, 720}, 3.5);
    EmptyStreets();
    auto* hub = Game::Character::PlayerInteractionsManager::Instance();
    ASSERT_TRUE(hub);
    const Transform& hero = player->GetTransform();
    const Vec3 home = hero.Position();
    const Vec3 ahead = Math::Normalize(Vec3{hero.Forward().x, 0, hero.Forward().z});
    for (const char* model : {"Van", "Ambulance"}) {
        SCOPED_TRACE(model);
        Ref<DrivableVehicle> v = BesideHisRight(model, home, ahead);
        ASSERT_TRUE(v);
        ASSERT_TRUE(RunUntil([&] { return hub->GetInVehicleButton->ActiveInHierarchy(); }, std::chrono::seconds(2)));
        Frames(1);
        Tap("GetInButton");
        ASSERT_TRUE(
            RunUntil([&] { return Mode().Type() == Modes::Type::ThirdPersonVehicle; }, std::chrono::seconds(10)))
            << "the driving camera never took over";
        // The share of a grid of rays over the whole picture that meets the van.
        auto covered = [&] {
            int met = 0;
            for (int y = 0; y < 18; ++y)
                for (int x = 0; x < 32; ++x) {
                    Ray ray = View().ViewportPointToRay({(x + 0.5f) / 32, (y + 0.5f) / 18});
                    RaycastHit hit;
                    met += Physics::Raycast(ray.Origin, ray.Direction, hit, 60, LayerMask::All(),
                                            TriggerInteraction::Ignore) &&
                           hit.Collider && hit.Collider->GetTransform().IsChildOf(v->GetTransform());
                }
            return float(met) / (32 * 18);
        };
        const double switched = Time::LevelTime();
        const float atTheSwitch = covered();
        float most = atTheSwitch, after = 0;
        while (Time::LevelTime() - switched < 0.4) {
            Frames(1);
            const float now = covered();
            most = std::max(most, now);
            if (Time::LevelTime() - switched >= 0.2) after = std::max(after, now);
            if (std::abs(Time::LevelTime() - switched - 0.1) < 0.009)
                Screenshot(std::string("camera-getting-in-") + model);
        }
        std::printf("%s: the picture covered %.3f at the switch, %.3f at the most, %.3f at the most from 0.2 s\n",
                    model, atTheSwitch, most, after);
        EXPECT_LT(most, atTheSwitch + 0.02f) << "the view closed in on the " << model;
        EXPECT_LT(after, 0.10f) << "0.2 s after the switch the view is not yet behind the " << model;
        Seconds(1 + Game::Character::PlayerInteractionsManager::waitingTimeForVehicleButtons);
        TapKey("F");
        ASSERT_TRUE(RunUntil([&] { return !hub->IsInVehicle() && !player->AnimController()->IsGettingInOrOut(); },
                             std::chrono::seconds(5)));
        Seconds(1);
        Game::PoolManager::Instance().ReturnToPool(&v->Owner());
        Seconds(1);
    }
}

// Down a station's stairs from the street, and up them to it, past the bollards at their head: the camera stays
// its length behind him, never coming up close behind his head.
TEST_F(CameraInTheCityPlaytest, OnAStationsStairsTheCameraStaysItsLengthBehindHim) {
    StartInWorld({1280, 720}, 3);
    EmptyStreets();
    Game::Metro::MetroManager& metro = Game::Metro::MetroManager::Instance();
    ASSERT_FALSE(metro.Metros.empty());
    const Transform& station = metro.Metros[1]->GetTransform();
    struct Case {
        const char* Name;
        Vec3 From;    ///< from the head of the stairs, which go down along +z, half a metre a metre
        float Facing; ///< 1 down the stairs
        float Walk;   ///< seconds of W
    };
    for (const Case& c : {Case{"down", {0, 0.1f, -3}, 1, 2.6f}, Case{"up", {0, -0.9f, 1.8f}, -1, 1.6f}}) {
        SCOPED_TRACE(c.Name);
        player->GetTransform().SetPose(station.TransformPoint(c.From),
                                       Math::LookRotation(station.Forward() * c.Facing));
        player->Get<RigidBody>()->SetVelocity(Vec3(0));
        Mode().Reset();
        Seconds(1.5);
        PressKey("W");
        float nearest = Math::Infinity;
        Vec3 closest{0};
        for (double until = Time::LevelTime() + c.Walk; Time::LevelTime() < until && !metro.InMetro;) {
            Frames(1);
            const float d =
                Math::Distance(View().GetTransform().Position(), player->GetTransform().Position() + Vec3(0, 1.6f, 0));
            if (d < nearest && station.InverseTransformPoint(player->GetTransform().Position()).z > 0) {
                nearest = d;
                closest = station.InverseTransformPoint(player->GetTransform().Position());
            }
        }
        ReleaseKey("W");
        std::printf("%s the stairs: the camera %.2f m from his head at the nearest, with him at %.1f m along\n", c.Name,
                    nearest, closest.z);
        Screenshot(std::string("camera-stairs-") + c.Name);
        EXPECT_GT(nearest, 3.0f) << "the camera came up behind his head " << closest.z << " m along the stairs";
        if (metro.InMetro) { // taken in two metres down: out again where he went in
            auto* map = Game::MiniMap::Instance();
            ASSERT_TRUE(RunUntil([&] { return map && map->IsFullScreen; }, std::chrono::seconds(20)));
            Tap("Leave");
            ASSERT_TRUE(RunUntil([&] { return !metro.InMetro; }, std::chrono::seconds(20)));
        }
    }
}
