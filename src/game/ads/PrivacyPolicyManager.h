#pragma once
// The consent gate, the game's first scene: a player who has accepted the privacy policy goes straight to the
// menu; anyone else sees the policy screen, which can open the policy page, accept (remembered at once, then
// the menu) or leave the game. The page is the policy's full text on the screen itself unless an address is set. The
// acceptance lives in the device's key-value store outside the profile, so a new game never brings the screen back.

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <string>
#include <string_view>

namespace Game {

class PrivacyPolicyManager : public Engine::Component {
public:
    /// The flag's own entry in the device's store: 1 accepted, anything else (or nothing) not.
    struct PrivacyPolicyPrefs {
        static void SetBool(std::string_view key, bool state);
        static bool GetBool(std::string_view key);
    };

    static constexpr const char* DefaultAcceptedKey = "PrivacyPolicyAcceptedKey";

    std::string privacyPolicyAcceptedKey = DefaultAcceptedKey;
    std::string mainSceneName = "Menu";
    std::string policyLink; ///< the policy's page elsewhere; with none set the policy is read on the screen
    Engine::Ref<Engine::SceneObject> policyCard; ///< the question with its three buttons
    Engine::Ref<Engine::SceneObject> policyPage; ///< the policy's full text, in place of the card

    static void Describe(Engine::Fields& fields);

    /// Whether a player of this device has accepted the policy, as the gate and the services read it.
    static bool Accepted();

    void AcceptButtonClicked();
    void ShowPrivatePolicyClicked();
    void CloseButtonClicked();
    /// From the policy's text back to the question.
    void ClosePolicyPage();
    void LoadMainScene();

private:
    void OnWake() override;
};

} // namespace Game
