#include "support/TestSupport.h"

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/player/Player.h"
#include "game/player/PlayerManager.h"
#include "game/player/controller/AnimationController.h"
#include "game/player/interactions/PlayerInteractionsManager.h"
#include "game/vehicles/DrivableVehicle.h"

#include <vector>

using namespace Engine;
using namespace Game::Character;
using Game::Character::CharacterController::AnimationController;
using Game::Vehicle::DrivableVehicle;

namespace {

/// The hero at the origin, the hub with its two buttons, and vehicles that the sensor lists in a given order.
class VehicleChoiceTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // A hero standing on his feet, as the button is offered only to one who can set out for a vehicle.
        SceneObject& body = SceneObject::Create("Hero");
        body.SetActive(false);
        body.Add<RigidBody>();
        body.Add<CapsuleCollider>();
        body.Add<AnimationController>().InicializeWithoutDestroyChildAnimator();
        SceneObject::Create("Players").Add<PlayerManager>().Player = &body.Add<Player>();
        body.SetActive(true);
        hub = &SceneObject::Create("Interactions").Add<PlayerInteractionsManager>();
        hub->GetInVehicleButton = &SceneObject::Create("GetIn");
        hub->GetOutVehicleButton = &SceneObject::Create("GetOut");
        hub->GetInVehicleButton->SetActive(false);
        hub->GetOutVehicleButton->SetActive(false);
        Frames(1);
    }
    DrivableVehicle& Parked(float metres, float speed = 0) {
        SceneObject& object = SceneObject::Create("Car");
        object.GetTransform().SetPosition({metres, 0, 0});
        if (speed > 0) object.Add<RigidBody>().SetVelocity({0, 0, speed});
        return object.Add<DrivableVehicle>();
    }
    PlayerInteractionsManager* hub = nullptr;
};

TEST_F(VehicleChoiceTest, TheNearestVehicleThatCanBeEnteredIsOfferedWhateverTheOrderItWasFoundIn) {
    struct Case {
        std::vector<float> metres; ///< in the order the sensor lists them
        std::vector<float> speeds;
        int offered; ///< index into `metres`, or -1
    };
    const std::vector<Case> cases = {
        {{5, 2, 3.5f}, {0, 0, 0}, 1}, // the first one, then a nearer one, then one between the two
        {{6.5f, 4, 3}, {0, 0, 0}, 2},
        {{4, 2}, {0, 40}, 0}, // the nearer one drives past too fast to be entered
        {{6}, {0}, -1},
        {{5.9f}, {0}, 0},
    };
    for (const Case& c : cases) {
        std::vector<DrivableVehicle*> listed;
        for (size_t i = 0; i < c.metres.size(); ++i) listed.push_back(&Parked(c.metres[i], c.speeds[i]));
        hub->LastDrivableVehicle.Reset();
        hub->ClearNearestVehicle();
        for (DrivableVehicle* vehicle : listed) hub->NewNearestVehicle(*vehicle);
        hub->ChooseNearestVehicle();
        DrivableVehicle* expected = c.offered < 0 ? nullptr : listed[size_t(c.offered)];
        EXPECT_EQ(hub->LastDrivableVehicle.Get(), expected)
            << "the case whose first vehicle is " << c.metres[0] << " m away";
        EXPECT_EQ(hub->GetInVehicleButton->ActiveSelf(), expected != nullptr);
        for (DrivableVehicle* vehicle : listed) Destroy(vehicle->Owner());
        Frames(1);
    }
}

} // namespace
