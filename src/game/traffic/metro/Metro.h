#pragma once
// One metro station: where the player comes up, its two cutscenes, its mark on the map, and the box over the
// street in front of its stairs and over its stairwell that is cleared of vehicles while the player is walked in
// or out. Its trigger reaches down the stairs: a player on foot who goes more than MetroHight below the street
// there goes in. A walk that gave up leaves him in control where he stands; the trigger takes him in again only
// once he has been back up near the street, or he would be walked at the same obstacle again and again.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <functional>
#include <vector>

namespace Engine {
class RigidBody;
}

namespace Game {
class MetroMarkForMiniMap;
}

namespace Game::Metro {

class CutsceneManager;

class Metro : public Engine::Component {
public:
    static constexpr float MetroHight = -2; ///< metres below the station's origin that count as going in

    /// A box in the station's own frame.
    struct Box {
        Engine::Vec3 Center{0};
        Engine::Vec3 Extents{1}; ///< half sizes, metres
        static void Describe(Engine::Fields& fields) {
            fields.Add("Center", &Box::Center).Add("Extents", &Box::Extents);
        }
    };

    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::Transform> EnterPoint; ///< where the player is put when leaving here
    Engine::Ref<CutsceneManager> MainEnterCutsceneManager;
    Engine::Ref<CutsceneManager> MainExitCutsceneManager;
    Engine::Ref<MetroMarkForMiniMap> MetroMark; ///< the first among the children when not set
    Box DeathBox;

    void EnterInMetro(std::function<void()> callback);
    void ExitFromMetro();
    void ExitMetroCallback();
    /// A walk of this station's gave up: out of the metro, and not taken in again until he has come up.
    void GaveUpWalk();
    /// Destroys the vehicles standing in DeathBox.
    void RemoveObstructive();

private:
    void OnWake() override;
    void OnStart() override;
    void OnTriggerStay(Engine::Collider& other) override;
    void RepeopleStreetsStillAwake();

    bool m_WaitForStreet = false; ///< the last walk gave up with the player in the stairwell

    std::vector<Engine::Ref<Engine::RigidBody>> m_ObstructiveRigids;
};

} // namespace Game::Metro
