#pragma once
// The "please wait" panel that hides a quality switch: shown, two seconds of real time, the switch, one
// more second, hidden. A new request cancels the one in progress, so only the latest switch is applied.

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"

#include <functional>

namespace Engine {
class SceneObject;
}

namespace Game {

class WaitingPanelController : public Engine::Component {
public:
    Engine::Ref<Engine::SceneObject> PanelWaiting;

    static void Describe(Engine::Fields& fields) { fields.Add("PanelWaiting", &WaitingPanelController::PanelWaiting); }

    /// The one that woke, else the one found in the loaded scenes; null when there is none.
    static WaitingPanelController* Instance();
    void StartWaiting(std::function<void()> callback);

private:
    void OnWake() override;
    Engine::Routine Show(std::function<void()> callback);
    Engine::RoutineHandle showing_;
};

} // namespace Game
