#pragma once
// The privacy panel of the world: it shows the policy again, over a silent game, to a player whose profile
// says the policy was not accepted yet although the device test is done, and thanks them with a chime. The
// gate of the first scene is what records acceptance, so for everyone else the panel takes itself away.

#include "engine/scene/Component.h"

#include <string>

namespace Engine {
class AudioClip;
}
namespace Engine::Ui {
class CanvasGroup;
}

namespace Game {

class PrivacyViewController : public Engine::Component {
public:
    std::string m_Link; ///< the policy page; with none set the link button does nothing
    Engine::Ref<Engine::Ui::CanvasGroup> m_CanvasGroup;
    Engine::Ref<Engine::AudioClip> m_AcceptSound;

    static void Describe(Engine::Fields& fields);

    void Confirm();
    void OpenLink();
    void ShowPanel(bool show);

private:
    void OnWake() override;
    void OnStart() override;
    void OnDestroy() override;
    Engine::Routine ThankAndLeave();

    bool mutedMusic_ = false;
};

} // namespace Game
