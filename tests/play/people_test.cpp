// People in the real city, drawn by the game's renderer: a crowd of every kind of person on the Downtown
// street, walkers striding with their own root motion, and a knocked-down body that falls onto the street and
// comes to rest there and falls asleep.

#include "support/Playtest.h"

#include <algorithm>

#include "art/characters/BodyCatalogue.h"
#include "art/city/CityDescription.h"
#include "art/city/CityLayout.h"
#include "art/city/CityModel.h"
#include "engine/animation/Animator.h"
#include "engine/assets/Templates.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Sun.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

using namespace Engine;
using namespace Testing;

namespace {

class PeoplePlaytest : public Playtest {
protected:
    void SetUp() override {
        Playtest::SetUp();
        Start("", {1280, 720});
        SceneObject::Create("RootCity").Add<Art::City::CityModel>();
        SceneObject& sun = SceneObject::Create("Sun");
        sun.GetTransform().SetForward(Math::Normalize(Vec3{0.55f, -0.42f, 0.72f}));
        sun.Add<Sun>();
        SceneObject& eye = SceneObject::Create("Camera");
        eye.SetTag("MainCamera");
        camera = &eye.Add<Camera>();
        Art::City::CityDescription description;
        ASSERT_TRUE(Art::City::CityDescription::Load("city/Island", description));
        const Art::City::CityLayout layout = Art::City::BuildLayout(description);
        const Art::City::Place* place = layout.FindPlace("Start");
        ASSERT_NE(place, nullptr);
        start = place->Position;
    }
    SceneObject& Place(const std::string& name, Vec3 at, float yaw) {
        SceneObject* person = Templates::Spawn(name);
        EXPECT_NE(person, nullptr) << name;
        person->GetTransform().SetPose(at, Math::Euler(0, yaw, 0));
        return *person;
    }
    Camera* camera = nullptr;
    Vec3 start{0};
};

TEST_F(PeoplePlaytest, ACrowdOfEveryKindOfPersonStandsAndWalksOnTheStreet) {
    std::vector<std::string> names = Art::Characters::LineUpNames();
    std::vector<Animator*> walkers;
    for (size_t i = 0; i < names.size(); ++i) {
        Vec3 at = start + Vec3(float(i % 10) * 1.3f - 6, 0, 5 + float(i / 10) * 1.6f);
        SceneObject& person = Place("people/" + names[i], at, 180 + float(i % 5) * 20 - 40);
        Animator& animator = *person.Get<Animator>();
        if (i % 3 == 0 && animator.HasParameter(NameHash("Walk"))) {
            animator.SetBool("Walk", true);
            walkers.push_back(&animator);
        }
    }
    ASSERT_FALSE(walkers.empty());
    std::vector<Vec3> from;
    for (Animator* walker : walkers) from.push_back(walker->GetTransform().Position());
    camera->GetTransform().SetPosition(start + Vec3(0, 1.7f, -2));
    camera->GetTransform().LookAt(start + Vec3(0, 1.1f, 7));
    Seconds(2);
    for (size_t i = 0; i < walkers.size(); ++i)
        EXPECT_GT(Math::Distance(walkers[i]->GetTransform().Position(), from[i]), 1.5f)
            << "a walker's own stride carries it along";
    Screenshot("people-on-the-street");
}

TEST_F(PeoplePlaytest, AKnockedDownBodyFallsOntoTheStreetAndComesToRest) {
    SceneObject& body = Place("people/ragdolls/Police2", start + Vec3(0, 1.5f, 4), 30);
    for (RigidBody* part : body.GetAllInChildren<RigidBody>()) part->SetVelocity({1.5f, 0, 2});
    camera->GetTransform().SetPosition(start + Vec3(2.5f, 1.8f, 2));
    Seconds(4);
    camera->GetTransform().LookAt(body.Find("metarig/hips")->GetTransform().Position());
    for (RigidBody* part : body.GetAllInChildren<RigidBody>()) {
        EXPECT_LT(Math::Length(part->Velocity()), 0.1f) << part->Owner().Name();
        EXPECT_GT(part->GetTransform().Position().y, start.y - 0.05f) << part->Owner().Name() << " is on the street";
        EXPECT_LT(part->GetTransform().Position().y, start.y + 0.6f) << part->Owner().Name() << " lies down";
    }
    Screenshot("people-knocked-down");
    // Lying still, the whole body falls asleep, so the street's meshes stop testing its limbs in every step.
    auto asleep = [&] {
        for (RigidBody* part : body.GetAllInChildren<RigidBody>())
            if (!part->IsSleeping()) return false;
        return true;
    };
    EXPECT_TRUE(RunUntil(asleep, std::chrono::seconds(10)))
        << "a body lying still goes on being tested against the street";
}

// Bodies of every build lie still and go to sleep soon after they come down, each on its own patch of street.
// Some shake in their joints while lying still, one limb or another turning faster than a still limb may, and
// went on being tested against the street for as long as they lay there.
TEST_F(PeoplePlaytest, KnockedDownBodiesOfEveryBuildFallAsleepSoonAfterTheyLand) {
    const std::vector<std::string> names = {"Civilian14", "Civilian9", "Police1", "Gang2", "Mafia1", "BossMafia"};
    std::vector<SceneObject*> bodies;
    for (size_t i = 0; i < names.size(); ++i) {
        SceneObject& body = Place("people/ragdolls/" + names[i], start + Vec3(float(i) * 2.5f - 6, 1.2f, 6), 70);
        for (RigidBody* part : body.GetAllInChildren<RigidBody>()) part->SetVelocity({0, 0, 1.5f});
        bodies.push_back(&body);
    }
    auto asleep = [](const SceneObject* body) {
        for (RigidBody* part : body->GetAllInChildren<RigidBody>())
            if (!part->IsSleeping()) return false;
        return true;
    };
    RunUntil([&] { return std::all_of(bodies.begin(), bodies.end(), asleep); }, std::chrono::seconds(7));
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_TRUE(asleep(bodies[i])) << names[i] << " still awake 7 s after it was knocked down";
        Vec3 hips = bodies[i]->Find("metarig/hips")->GetTransform().Position();
        EXPECT_LT(hips.y, start.y + 0.6f) << names[i] << " lies down";
    }
}

} // namespace
