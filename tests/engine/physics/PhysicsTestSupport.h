/*
 * Shared base for the physics tests. The fixture's builders follow one order: create the object,
 * place it, add its collider, and add a body last if it is to move. In the log, the six engine
 * callbacks end in one of two Add overloads, which store an entry first and then hand it to the
 * optional hook, so the hook already finds it in the list.
 */
#pragma once
// Small scenes for the physics tests: ground, boxes and balls, and a component that writes down every
// contact and trigger callback it hears.

#include "support/TestSupport.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Transform.h"

#include <string>
#include <string_view>
#include <vector>

namespace Testing {

/// Writes down what the engine tells it about contacts and triggers.
class ContactLog : public Engine::Component {
public:
    // A trigger callback brings only the other collider, so its entries leave the vectors and
    // Points at zero; only collision entries fill them.
    struct Entry {
        std::string What;
        Engine::Ref<Engine::Collider> Other;
        Engine::Vec3 Normal{0}, Impulse{0}, RelativeVelocity{0}, Velocity{0};
        size_t Points = 0;
    };
    // Kept in the order the callbacks arrive and not emptied here, so counts cover the whole life
    // of the component.
    std::vector<Entry> Entries;
    // Runs inside the engine's callback. The reference points into Entries, so copy what you need
    // before doing anything that could log another entry and make the vector grow.
    std::function<void(const Entry&)> Then;

    int Count(std::string_view what) const {
        int n = 0;
        for (auto& e : Entries) n += e.What == what;
        return n;
    }
    // Null if nothing by that name was heard. The pointer is into Entries, so the next logged
    // callback may leave it dangling.
    const Entry* First(std::string_view what) const {
        for (auto& e : Entries)
            if (e.What == what) return &e;
        return nullptr;
    }

private:
    void Add(std::string what, const Engine::Collision& c) {
        Entries.push_back(
            {std::move(what), c.Collider, c.Normal(), c.Impulse, c.RelativeVelocity, c.Velocity, c.Contacts.size()});
        if (Then) Then(Entries.back());
    }
    void Add(std::string what, Engine::Collider& other) {
        Entries.push_back({std::move(what), &other});
        if (Then) Then(Entries.back());
    }
    void OnCollisionEnter(const Engine::Collision& c) override { Add("CollisionEnter", c); }
    void OnCollisionStay(const Engine::Collision& c) override { Add("CollisionStay", c); }
    void OnCollisionExit(const Engine::Collision& c) override { Add("CollisionExit", c); }
    void OnTriggerEnter(Engine::Collider& other) override { Add("TriggerEnter", other); }
    void OnTriggerStay(Engine::Collider& other) override { Add("TriggerStay", other); }
    void OnTriggerExit(Engine::Collider& other) override { Add("TriggerExit", other); }
};

class PhysicsTest : public WorldTest {
protected:
    /// A static slab whose top face is at y = 0.
    Engine::SceneObject& Ground(float size = 200) {
        Engine::SceneObject& ground = Engine::SceneObject::Create("Ground");
        // The slab is 1 thick, so a centre at -0.5 puts the top at -0.5 + 0.5 = 0.
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        ground.Add<Engine::BoxCollider>().SetSize({size, 1, size});
        return ground;
    }
    Engine::SceneObject& StaticBox(std::string_view name, Engine::Vec3 position, Engine::Vec3 size) {
        Engine::SceneObject& box = Engine::SceneObject::Create(name);
        box.GetTransform().SetPosition(position);
        box.Add<Engine::BoxCollider>().SetSize(size);
        return box;
    }
    Engine::RigidBody& Box(std::string_view name, Engine::Vec3 position, Engine::Vec3 size = Engine::Vec3(1),
                           float mass = 1) {
        // Without the body added below, this would be the same fixed box as StaticBox gives; size
        // is in full edge lengths.
        Engine::SceneObject& box = StaticBox(name, position, size);
        auto& body = box.Add<Engine::RigidBody>();
        body.SetMass(mass);
        return body;
    }
    // The position is the centre: on Ground, a ball of radius 0.5 touches at y = 0.5.
    Engine::RigidBody& Ball(std::string_view name, Engine::Vec3 position, float radius = 0.5f, float mass = 1) {
        Engine::SceneObject& ball = Engine::SceneObject::Create(name);
        ball.GetTransform().SetPosition(position);
        ball.Add<Engine::SphereCollider>().SetRadius(radius);
        auto& body = ball.Add<Engine::RigidBody>();
        body.SetMass(mass);
        return body;
    }
    static Engine::Vec3 PositionOf(const Engine::Component& c) { return c.GetTransform().Position(); }
};

} // namespace Testing
