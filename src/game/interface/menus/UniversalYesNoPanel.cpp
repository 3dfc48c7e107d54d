/*
 * Shows one question at a time and runs the caller's action for the answer. DisplayOffer fills in
 * the texts, stores both actions and holds the game's time. A click goes through Answer, which
 * runs the matching action and then calls HidePanel to release the time and forget both actions.
 * The button labels are read once on waking, and each question starts from them.
 */
#include "game/interface/menus/UniversalYesNoPanel.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/framework/GameplayUtils.h"
#include "game/framework/Registered.h"

#include <algorithm>
#include <cctype>

namespace Game::UI {

static const bool universalYesNoPanelRegistered = Engine::Register<UniversalYesNoPanel>();

void UniversalYesNoPanel::Describe(Engine::Fields& fields) {
    fields.Add("m_MasterColor", &UniversalYesNoPanel::m_MasterColor)
        .Add("m_SlaveColor", &UniversalYesNoPanel::m_SlaveColor)
        .Add("m_MasterBackground", &UniversalYesNoPanel::m_MasterBackground)
        .Add("m_SlaveBackground", &UniversalYesNoPanel::m_SlaveBackground)
        .Add("Content", &UniversalYesNoPanel::Content)
        .Add("HeaderContent", &UniversalYesNoPanel::HeaderContent)
        .Add("HeaderText", &UniversalYesNoPanel::HeaderText)
        .Add("MessageText", &UniversalYesNoPanel::MessageText)
        .Add("YesButton", &UniversalYesNoPanel::YesButton)
        .Add("NoButton", &UniversalYesNoPanel::NoButton);
    fields.Operation("YesClick", &UniversalYesNoPanel::YesClick)
        .Operation("NoClick", &UniversalYesNoPanel::NoClick)
        .Operation("HidePanel", &UniversalYesNoPanel::HidePanel);
}

UniversalYesNoPanel* UniversalYesNoPanel::Instance() { return RegisteredOrFound<UniversalYesNoPanel>(); }

void UniversalYesNoPanel::OnWake() {
    Registered<UniversalYesNoPanel>() = this;
    // The labels are saved before a question can reword them; DisplayOffer restores them from
    // here.
    if (YesButton) authoredYes = YesButton->Label;
    if (NoButton) authoredNo = NoButton->Label;
}

void UniversalYesNoPanel::OnDestroy() {
    if (Registered<UniversalYesNoPanel>().Get() == this) Registered<UniversalYesNoPanel>() = nullptr;
}

void UniversalYesNoPanel::DisplayOffer(const std::string& header, const std::string& message, Action onYesAction,
                                       Action onNoAction, bool disableYesBitton) {
    if (m_MasterBackground) m_MasterBackground->Colour = m_MasterColor;
    if (m_SlaveBackground) m_SlaveBackground->Colour = m_SlaveColor;
    if (Content) Content->SetActive(true);
    // An empty header hides its whole block, not just the text.
    if (HeaderContent) HeaderContent->SetActive(!header.empty());
    if (HeaderText) {
        std::string upper = header;
        // std::toupper is undefined for negative values, so each char is taken as unsigned. "Exit
        // game" becomes "EXIT GAME".
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        HeaderText->SetText(upper);
    }
    if (MessageText) MessageText->SetText(message);
    currentYesAction = std::move(onYesAction);
    currentNoAction = std::move(onNoAction);
    // Set for every question, so a yes button disabled for one is usable again in the next.
    if (YesButton) YesButton->Interactable = !disableYesBitton;
    // Wipes the wording of the previous question, which is why callers name their own answers only
    // after asking.
    NameAnswers(authoredYes, authoredNo);
    timeWasFrozen.Hold();
}

// Without a header its block stays hidden, and with no second action a no simply closes the panel.
void UniversalYesNoPanel::DisplayOffer(const std::string& message, Action onYesAction) {
    DisplayOffer("", message, std::move(onYesAction));
}

void UniversalYesNoPanel::NameAnswers(const std::string& yes, const std::string& no) {
    if (YesButton) YesButton->Label = yes;
    if (NoButton) NoButton->Label = no;
}

bool UniversalYesNoPanel::IsShown() const { return Content && Content->ActiveInHierarchy(); }

void UniversalYesNoPanel::YesClick() { Answer(true); }
void UniversalYesNoPanel::NoClick() { Answer(false); }

void UniversalYesNoPanel::Answer(bool yes) {
    // The action may ask a new question or clear the panel while it runs: run a copy of it.
    Action action = yes ? currentYesAction : currentNoAction;
    // Either action may be empty, as the one for no is by default.
    if (action) action();
    HidePanel();
}

void UniversalYesNoPanel::HidePanel() {
    timeWasFrozen.Release();
    if (Content) Content->SetActive(false);
    // Emptying both actions frees whatever they captured, and a late click on a closed panel finds
    // nothing to run.
    currentYesAction = {};
    currentNoAction = {};
}

} // namespace Game::UI
