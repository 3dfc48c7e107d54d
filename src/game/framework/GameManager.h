#pragma once
// Global flags of the game: developer logging and the robot-car variant.

#include "engine/scene/Component.h"
#include "game/controls/Controls.h"

#include <vector>

namespace Game {

class GameManager : public Engine::Component {
public:
    bool IsTransformersGame = false;                   ///< the game variant with robot cars
    std::vector<UI::ControlsType> TransformationTypes; ///< the control kinds that can transform

    static void Describe(Engine::Fields& fields) {
        fields.Add("IsTransformersGame", &GameManager::IsTransformersGame)
            .Add("TransformationTypes", &GameManager::TransformationTypes);
    }

    /// Switches developer logging across the game; off at the start of every run.
    static bool& ShowDebugs();
    /// The first manager that woke, else the one found in the loaded scenes; null when there is none.
    static GameManager* Instance();

private:
    void OnWake() override;
};

} // namespace Game
