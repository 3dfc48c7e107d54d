/*
 * Writes a material and a car template as JSON into a temporary asset folder, spawns the car and
 * checks that the authored values reach the live components. The files have to exist before the
 * spawn that reads them. The car then settles for two seconds, so the same test shows that the
 * spawned parts work together as one body on its wheels.
 */
#include "PhysicsTestSupport.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Templates.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWheel.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace Engine;
using Testing::PhysicsTest;

namespace {

class AuthoringTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // The process id keeps test programs running at the same time out of each other's files;
        // clearing the folder first removes what an earlier process with the same id may have
        // left.
        root = std::filesystem::temp_directory_path() / ("meridian-physics-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        Assets::SetRoot(root);
    }
    void TearDown() override {
        PhysicsTest::TearDown();
        std::filesystem::remove_all(root);
    }
    void Write(const std::string& path, const std::string& text) {
        // An ofstream does not create missing folders, so the parents are made first.
        std::filesystem::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    }
    std::filesystem::path root;
};

TEST_F(AuthoringTest, ACarAuthoredAsATemplateStandsOnItsWheels) {
    Write("Physics/Body.json", R"({ "type": "PhysicsMaterial", "DynamicFriction": 0.2, "StaticFriction": 0.2,
                                    "FrictionCombine": "Minimum" })");
    Write("templates/vehicles/Car.json", R"({
        "components": {
            "RigidBody": { "Mass": 1200, "AngularDrag": 0.1, "RotationLocks": { "X": false } },
            "BoxCollider": { "Size": [1.8, 0.6, 4], "Material": { "asset": "Physics/Body" } } },
        "children": {
            "FL": { "position": [-0.8, -0.3, 1.3], "components": { "PhysicsWheel": { "SidewaysGrip": { "Stiffness": 0.8 } } } },
            "FR": { "position": [0.8, -0.3, 1.3], "components": { "PhysicsWheel": {} } },
            "RL": { "position": [-0.8, -0.3, -1.3], "components": { "PhysicsWheel": { "Spring": 40000 } } },
            "RR": { "position": [0.8, -0.3, -1.3], "components": { "PhysicsWheel": {} } },
            "Bumper": { "position": [0, 0, 2.1], "components": {
                "CapsuleCollider": { "Direction": "X", "Radius": 0.2, "Height": 1.8, "IsTrigger": true } } } } })");
    Ground();
    SceneObject* car = Templates::Spawn("vehicles/Car");
    ASSERT_NE(car, nullptr);
    car->GetTransform().SetPosition({0, 1, 0});
    Seconds(2);

    RigidBody& body = *car->Get<RigidBody>();
    EXPECT_EQ(body.Mass(), 1200);
    PhysicsMaterial* material = car->Get<BoxCollider>()->Material();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->FrictionCombine, CombineMode::Minimum);
    EXPECT_EQ(car->Find("FL")->Get<PhysicsWheel>()->SidewaysGrip.Stiffness, 0.8f);
    for (auto* wheel : car->GetAllInChildren<PhysicsWheel>()) EXPECT_TRUE(wheel->IsGrounded());
    auto& bumper = *car->Find("Bumper")->Get<CapsuleCollider>();
    EXPECT_TRUE(bumper.IsTrigger());
    EXPECT_EQ(bumper.Direction(), CapsuleAxis::X);
    // The bumper has no body of its own and so belongs to the car's, trigger or not.
    EXPECT_EQ(bumper.AttachedBody(), &body);
    // Lying on its 0.6 m high box the car would sit at about 0.3, so this height shows that the
    // wheels carry it.
    EXPECT_NEAR(body.Position().y, 0.87f, 0.05f);
}

} // namespace
