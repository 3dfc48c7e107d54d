#pragma once
// One metro station: where the player comes up, its two cutscenes, its mark on the map, and the box in front
// of its stairs that is cleared of vehicles while the player walks out. Its trigger reaches down the stairs:
// a player on foot who goes more than MetroHight below the street there goes in.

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
    /// Destroys the vehicles standing in DeathBox.
    void RemoveObstructive();

private:
    void OnWake() override;
    void OnStart() override;
    void OnTriggerStay(Engine::Collider& other) override;

    std::vector<Engine::Ref<Engine::RigidBody>> m_ObstructiveRigids;
};

} // namespace Game::Metro
