#pragma once
// The metro: stations placed about the city, and the player's way through them. Near a station the get-in
// control shows; going in (by it, or by walking down the stairs) plays the station's entry cutscene, calms a
// light police pursuit and opens the city map, where the player picks a station and rides. The player comes
// up at the destination's entrance after an advertisement and the exit cutscene.

#include "engine/scene/Component.h"
#include "game/framework/SlowUpdateProc.h"

#include <vector>

namespace Game::Metro {

class Metro;
class MetroPanel;

class MetroManager : public Engine::Component {
public:
    static constexpr int MaxCopStarsToLostAttention = 2; ///< wanted stars that going down shakes off
    static constexpr float DistanceToDisableButton = 7;  ///< metres from the station that hide its control
    static constexpr float SlowUpdateProcTime = 2;       ///< seconds between looks at that distance
    static constexpr float PoliceCalming = 2;            ///< standing given back, twice, on the way in

    static void Describe(Engine::Fields& fields);

    bool InMetro = false;  ///< from the start of the entry until the exit cutscene is over
    bool ComingUp = false; ///< the hero is out at his station and walking up the exit, back in the street
    Engine::Ref<Metro> CurrentMetro;
    Engine::Ref<::Game::Metro::MetroPanel> MetroPanel;
    std::vector<Engine::Ref<Metro>> Metros;
    Engine::Ref<Metro> TerminusMetro;

    /// Throws "Metro Manager not find" when the scene has none.
    static MetroManager& Instance();
    static bool InstanceExists();

    void RegisterMetro(Metro& station);
    void GetInMetro();
    void TakeTheSubway();
    void ExitMetro();
    void SetTerminus(Metro& station) { TerminusMetro = &station; }
    void ChangePoliceRelationOnEnter();
    /// The hub's sensor found the player at a station.
    void Approach(Metro& station);

private:
    void OnWake() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnFixedStep() override { slowUpdate.ProceedOnFixedUpdate(); }
    void HideFarButton();
    void EnteredMetro();

    Engine::Ref<Engine::Transform> player;
    SlowUpdateProc slowUpdate;
    Engine::Ref<Engine::SceneObject> getInButton;
};

} // namespace Game::Metro
