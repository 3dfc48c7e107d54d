/*
 * Sends a walking body about by writing clicks into the input table and checks where it heads,
 * whom it attacks and how the ground ring is painted. The fixture lays an open floor and builds
 * the walker from a human, a navigation agent and the AIController that reads the clicks. Each
 * click lasts one frame, after which the tests read the driver's target, the agent's path and the
 * ring. Enemies are picked by how near they stand to the clicked point.
 */
#include "engine/navigation/NavTestScene.h"

#include "engine/navigation/NavAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "game/controls/InputManager.h"
#include "game/player/Human.h"
#include "game/player/controller/AIController.h"
#include "game/player/controller/AnimationController.h"
#include "game/player/controller/RTSProjector.h"

using namespace Engine;
using namespace Game;
using namespace Game::Character;
using namespace Game::Character::CharacterController;

namespace {

/// A body on an open floor, sent about by clicks written into the input table as the top-down presets write
/// them, with the ground ring that shows where it goes.
class ClickToMoveTest : public Testing::NavTest {
protected:
    void SetUp() override {
        NavTest::SetUp();
        OpenFloor();
        input = InputManager::Instance();
        ring = &SceneObject::Create("Ring").Add<RTSProjector>();
        ringPaint = &SceneObject::Create("Paint", &ring->GetTransform()).Add<MeshRenderer>();

        SceneObject& body = SceneObject::Create("Walker");
        // Inactive until all parts are added, so none of them starts while a sibling it may look
        // for is still absent.
        body.SetActive(false);
        body.Add<RigidBody>();
        body.Add<CapsuleCollider>();
        walker = &body.Add<Human>();
        agent = &body.Add<NavAgent>();
        agent->MovesObject = false;
        body.Add<AnimationController>().InicializeWithoutDestroyChildAnimator();
        driver = &body.Add<AIController>();
        body.SetActive(true);
        Frames(1);
    }
    // The slot is valid for exactly one frame. Left valid, it would repeat the order in every
    // later frame and hide what the driver does by itself.
    void Click(Vec3 point) {
        Input& slot = input->GetInput(InputType::WaypointPos);
        slot.Valid = true;
        slot.Value = point;
        Frames(1);
        slot.Valid = false;
    }
    HitEntity& Thug(Vec3 at) {
        HitEntity& thug = SceneObject::Create("Thug").Add<HitEntity>();
        thug.Faction = Faction::Gang;
        thug.GetTransform().SetPosition(at);
        thug.Initialization(true, true);
        return thug;
    }
    // A ring never painted reads as fully transparent black, which can be mistaken for neither
    // white nor red.
    Color RingColour() const { return ringPaint->Overrides().Tint.value_or(Color{0, 0, 0, 0}); }

    InputManager* input = nullptr;
    RTSProjector* ring = nullptr;
    MeshRenderer* ringPaint = nullptr;
    Human* walker = nullptr;
    NavAgent* agent = nullptr;
    AIController* driver = nullptr;
};

TEST_F(ClickToMoveTest, AClickSendsTheBodyAndOneCloseToTheLastIsIgnored) {
    Click(Testing::East);
    EXPECT_EQ(driver->TargetPos(), Testing::East);
    EXPECT_TRUE(agent->HasPath());
    EXPECT_EQ(ring->GetTransform().Position(), Testing::East);
    EXPECT_EQ(RingColour(), (Color{1, 1, 1, 1})) << "white where it walks";

    // Half a metre from the last click, so target and destination must both stay exactly where
    // they were.
    Click(Testing::East + Vec3(0, 0, 0.5f));
    EXPECT_EQ(driver->TargetPos(), Testing::East) << "within the change tolerance";
    EXPECT_EQ(agent->Destination(), Testing::East);
    EXPECT_EQ(driver->EnemyTarget(), nullptr);
}

TEST_F(ClickToMoveTest, AnEnemyClickedNearIsAttackedInReachAndDroppedWhenItDies) {
    HitEntity& far = Thug({0, 0, 12});
    Click({0, 0, 13});
    EXPECT_EQ(driver->EnemyTarget(), &far);
    EXPECT_FALSE(driver->AttacksEnemy()) << "12 m off, beyond the reach of 5";
    EXPECT_EQ(RingColour(), (Color{1, 0, 0, 1})) << "red on the enemy";

    HitEntity& near = Thug({3, 0, 0});
    // The click is 1.5 m from this thug and almost 11 m from the first, who is still alive, so the
    // target has to change. At 3 m from the walker he is also within reach.
    Click({3, 0, 1.5f});
    EXPECT_EQ(driver->EnemyTarget(), &near);
    Frames(1);
    EXPECT_TRUE(driver->AttacksEnemy());
    EXPECT_TRUE(agent->IsStopped()) << "it stands to fight";

    near.Die(nullptr);
    Frames(1);
    // The far thug still lives, but the driver does not fall back to him; without a new click it
    // has no target.
    EXPECT_EQ(driver->EnemyTarget(), nullptr);
    EXPECT_FALSE(driver->AttacksEnemy());
    EXPECT_FALSE(agent->HasPath()) << "the errand ends with the enemy";

    // The agent was stopped for the fight, so a new order has to release it as well as set a path.
    Click(Testing::West);
    EXPECT_FALSE(agent->IsStopped()) << "sent somewhere new, it walks again";
    EXPECT_TRUE(agent->HasPath());
}

} // namespace
