#include "game/ads/PrivacyPolicyManager.h"

#include "engine/assets/SceneLoading.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Prefs.h"
#include "engine/runtime/Runtime.h"

namespace Game {

static const bool privacyPolicyManagerRegistered = Engine::Register<PrivacyPolicyManager>();

void PrivacyPolicyManager::PrivacyPolicyPrefs::SetBool(std::string_view key, bool state) {
    Engine::KeyValueStore& store = Engine::Prefs::Store();
    store.SetInt(key, state ? 1 : 0);
    // Written through at once: a player who accepted and then lost the process must not be asked again.
    if (Engine::SaveResult saved = store.Save(); !saved) Engine::Log::Warning("{}", saved.Error);
}

bool PrivacyPolicyManager::PrivacyPolicyPrefs::GetBool(std::string_view key) {
    return Engine::Prefs::HasStore() && Engine::Prefs::Store().GetInt(key, 0) == 1;
}

bool PrivacyPolicyManager::Accepted() { return PrivacyPolicyPrefs::GetBool(DefaultAcceptedKey); }

void PrivacyPolicyManager::Describe(Engine::Fields& fields) {
    fields.Add("privacyPolicyAcceptedKey", &PrivacyPolicyManager::privacyPolicyAcceptedKey)
        .Add("mainSceneName", &PrivacyPolicyManager::mainSceneName)
        .Add("policyLink", &PrivacyPolicyManager::policyLink)
        .Add("policyCard", &PrivacyPolicyManager::policyCard)
        .Add("policyPage", &PrivacyPolicyManager::policyPage);
    fields.Operation("AcceptButtonClicked", &PrivacyPolicyManager::AcceptButtonClicked);
    fields.Operation("ShowPrivatePolicyClicked", &PrivacyPolicyManager::ShowPrivatePolicyClicked);
    fields.Operation("CloseButtonClicked", &PrivacyPolicyManager::CloseButtonClicked);
    fields.Operation("ClosePolicyPage", &PrivacyPolicyManager::ClosePolicyPage);
}

void PrivacyPolicyManager::OnWake() {
    if (PrivacyPolicyPrefs::GetBool(privacyPolicyAcceptedKey)) LoadMainScene();
}

void PrivacyPolicyManager::AcceptButtonClicked() {
    PrivacyPolicyPrefs::SetBool(privacyPolicyAcceptedKey, true);
    LoadMainScene();
}

void PrivacyPolicyManager::ShowPrivatePolicyClicked() {
    if (!policyLink.empty()) {
        if (Engine::Device::OpenLink(policyLink)) return;
        Engine::Log::Warning("the policy page {} could not be opened", policyLink);
    }
    // The game has no page of its own anywhere, and asks for no connection: the player reads the policy here,
    // and a button that did nothing would leave him agreeing to what he could not read.
    if (!policyPage) return;
    if (policyCard) policyCard->SetActive(false);
    policyPage->SetActive(true);
}

void PrivacyPolicyManager::ClosePolicyPage() {
    if (policyPage) policyPage->SetActive(false);
    if (policyCard) policyCard->SetActive(true);
}

void PrivacyPolicyManager::CloseButtonClicked() {
    // A desktop has no background to send the game to, so leaving means quitting; the next start asks again.
    Engine::Device::RequestQuit(Engine::Runtime::Current().Events());
}

void PrivacyPolicyManager::LoadMainScene() { Engine::SceneLoading::Load(mainSceneName, Engine::LoadMode::Single); }

} // namespace Game
