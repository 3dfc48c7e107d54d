/*
 * Reads dialogues from JSON or the authored list, queues them and plays them one at a time in the
 * dialogue panel. StartDialog puts a dialogue in the stash and starts the TypeDialog routine if
 * nothing was showing; the stash's front is the one on screen. Continue merely sets flags, which
 * the routine picks up on a later pass. ExitFromDialog restores the menu and the pause, drops the
 * front and starts the next in line. The line index and the flags are members shared by successive
 * routines, so two must not type at once.
 */
#include "game/quests/DialogManager.h"

#include "engine/animation/Animator.h"
#include "engine/core/JsonFull.h"
#include "engine/core/Log.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/framework/GameplayUtils.h"
#include "game/framework/Registered.h"
#include "game/interface/MenuPanelManager.h"

#include <stdexcept>

namespace Game {

static const bool dialogManagerRegistered = Engine::Register<DialogManager>();

void Dialog::DialogReplica::Describe(Engine::Fields& fields) {
    fields.Add("Actor", &DialogReplica::Actor).Add("Replica", &DialogReplica::Replica);
}

void Dialog::Describe(Engine::Fields& fields) {
    fields.Add("DialogName", &Dialog::DialogName)
        .Add("SaveDialog", &Dialog::SaveDialog)
        .Add("Replics", &Dialog::Replics);
}

Dialog Dialog::Parse(const std::string& jsonText) {
    // Parsing with exceptions off turns malformed text into a value that is no object, so broken
    // JSON ends in the same runtime_error as a missing name.
    Engine::Json json = Engine::Json::parse(jsonText, nullptr, false);
    if (!json.is_object() || !json.contains("DialogName") || !json["DialogName"].is_string())
        throw std::runtime_error("not a dialogue: it needs a \"DialogName\"");
    Dialog dialog;
    dialog.DialogName = json["DialogName"].get<std::string>();
    if (json.contains("SaveDialog") && json["SaveDialog"].is_boolean())
        dialog.SaveDialog = json["SaveDialog"].get<bool>();
    // A missing list is accepted and gives a dialogue without lines, which StartDialog ignores; a
    // "Replics" that is no list is an error.
    if (json.contains("Replics")) {
        if (!json["Replics"].is_array())
            throw std::runtime_error("\"Replics\" of " + dialog.DialogName + " is no list");
        for (const Engine::Json& line : json["Replics"]) {
            if (!line.is_object() || !line.contains("Replica") || !line["Replica"].is_string())
                throw std::runtime_error("a line of " + dialog.DialogName + " has no \"Replica\"");
            // The actor is optional: a missing or non-text one becomes an empty name, while a line
            // without its text rejects the whole dialogue.
            std::string actor =
                line.contains("Actor") && line["Actor"].is_string() ? line["Actor"].get<std::string>() : "";
            dialog.Replics.push_back({actor, line["Replica"].get<std::string>()});
        }
    }
    return dialog;
}

void DialogManager::Describe(Engine::Fields& fields) {
    fields.Add("Dialogs", &DialogManager::Dialogs)
        .Add("SaveCheckedDialogs", &DialogManager::SaveCheckedDialogs)
        .Add("DialogText", &DialogManager::DialogText)
        .Add("ActorText", &DialogManager::ActorText)
        .Add("DialogPanel", &DialogManager::DialogPanel)
        .Add("MenuManager", &DialogManager::MenuManager)
        .Add("ExportedDialog", &DialogManager::ExportedDialog)
        .Add("ExportDialogInList", &DialogManager::ExportDialogInList);
    fields.Operation("Continue", &DialogManager::Continue);
}

DialogManager* DialogManager::Find() { return Registered<DialogManager>().Get(); }

DialogManager& DialogManager::Instance() {
    DialogManager* manager = Find();
    if (!manager) throw std::runtime_error("DialogController is not initialized");
    return *manager;
}

void DialogManager::OnWake() { Registered<DialogManager>() = this; }

void DialogManager::OnDestroy() {
    // OnWake registers unconditionally, so a newer manager may have taken the place; its
    // registration must survive the end of this one.
    if (Registered<DialogManager>().Get() == this) Registered<DialogManager>().Reset();
    // Destroyed in mid-dialogue, the manager would otherwise leave its hold on the game.
    Pause(false);
}

void DialogManager::StartDialog(const std::string& jsonFileText) {
    // A parse fault is logged and goes no further; nothing has been queued by then.
    try {
        StartDialog(Dialog::Parse(jsonFileText));
    } catch (const std::runtime_error& fault) {
        Engine::Log::Error("DialogManager: {}", fault.what());
    }
}

void DialogManager::StartDialog(int dialogIndexInList) {
    // The sign is tested before the cast, since -1 as size_t would be a huge number. An index
    // outside the list does nothing.
    if (dialogIndexInList >= 0 && size_t(dialogIndexInList) < Dialogs.size())
        StartDialog(Dialogs[size_t(dialogIndexInList)]);
}

void DialogManager::StartDialog(const Dialog& dialog) {
    // A dialogue without lines has nothing to show and pauses nothing.
    if (dialog.Replics.empty()) return;
    if (dialogsStash.empty()) {
        // Stored before the routine starts, so that Showing and Continue already see the dialogue
        // while its first line is typed.
        dialogsStash.push_back(dialog);
        StartRoutine(TypeDialog(dialog));
        return;
    }
    // The name identifies a dialogue: one whose name is already showing or waiting is dropped,
    // even if its lines differ.
    for (const Dialog& queued : dialogsStash)
        if (queued.DialogName == dialog.DialogName) return;
    dialogsStash.push_back(dialog);
}

// Takes the dialogue by value because the routine outlives the call and the stash may move or
// erase its own copy meanwhile.
Engine::Routine DialogManager::TypeDialog(Dialog dialog) {
    Pause(true);
    // The open panel is remembered only if it is not the dialogue's own, so that leaving does not
    // lead back into the dialogue.
    if (UI::MenuPanelManager* menu = MenuManager.Get(); menu && menu->CurrentPanel() != DialogPanel.Get()) {
        panelBeforeDialog = menu->CurrentPanel();
        menu->OpenPanel(DialogPanel.Get());
    }
    // The menu may still count the dialogue as its open panel when nothing took over after the last one.
    if (Engine::Animator* panel = DialogPanel.Get(); panel && !panel->Owner().ActiveSelf())
        panel->Owner().SetActive(true);
    if (DialogText) DialogText->SetText("");
    // Counts bytes, not letters, of the line's UTF-8 text.
    size_t shown = 0;
    while (true) {
        const Dialog::DialogReplica& line = dialog.Replics[size_t(indexLeprica)];
        if (!replicaFinished) {
            if (ActorText) ActorText->SetText(line.Actor);
            shown = 0;
        }
        // One character a frame until the line is whole, or all of it at a tap. Characters are whole UTF-8
        // sequences, so that a letter is never cut in half.
        while (!replicaFinished) {
            if (finishTyping) {
                shown = line.Replica.size();
                finishTyping = false;
            } else {
                // Steps over one lead byte, then its continuation bytes, whose top bits are 10.
                // For "é", bytes C3 A9, shown goes from 0 to 1 and then on to 2. An empty line
                // counts as whole after this first step.
                ++shown;
                while (shown < line.Replica.size() && (uint8_t(line.Replica[shown]) & 0xC0) == 0x80) ++shown;
            }
            if (DialogText) DialogText->SetText(line.Replica.substr(0, shown));
            replicaFinished = shown >= line.Replica.size();
            if (!replicaFinished) co_await Engine::NextFrame();
        }
        if (nextLeprica) {
            // Both flags are cleared before the next line, so one tap moves on by one line and the
            // new line is typed from its start.
            replicaFinished = false;
            nextLeprica = false;
            if (DialogText) DialogText->SetText("");
            // With two lines, index 0 gives 1, which is below 2, and goes on; index 1 gives 2 and
            // ends the dialogue.
            if (size_t(indexLeprica) + 1 >= dialog.Replics.size()) {
                // This may already have started the next dialogue on the shared index and flags,
                // so the routine must return at once without touching them.
                ExitFromDialog();
                co_return;
            }
            ++indexLeprica;
        }
        co_await Engine::NextFrame();
    }
}

void DialogManager::Continue() {
    if (dialogsStash.empty()) return;
    // The same tap has two meanings: on a complete line it asks for the next one, on a line still
    // being typed for the rest of its text.
    if (replicaFinished)
        nextLeprica = true;
    else
        finishTyping = true;
}

void DialogManager::ExitFromDialog() {
    if (UI::MenuPanelManager* menu = MenuManager.Get()) {
        // A panel closed meanwhile, or none at all, gives way to the menu's first one, never to the dialogue itself.
        Engine::Animator* before = panelBeforeDialog.Get();
        if (!before || before == DialogPanel.Get()) before = menu->FirstOpen.Get();
        menu->OpenPanel(before);
    }
    // The menu may have been switched to another panel meanwhile, which leaves the dialogue's own open.
    if (Engine::Animator* panel = DialogPanel.Get(); panel && panel->Owner().ActiveSelf())
        panel->Owner().SetActive(false);
    indexLeprica = 0;
    replicaFinished = false;
    finishTyping = false;
    Pause(false);
    // Ended from outside, the line being typed must not go on typing beside the next dialogue.
    StopAllRoutines();
    // The front is the dialogue that just ended. With A and B stashed, A is erased and B starts,
    // taking the pause again. The empty check covers a call made while nothing shows.
    if (!dialogsStash.empty()) dialogsStash.erase(dialogsStash.begin());
    if (!dialogsStash.empty()) StartRoutine(TypeDialog(dialogsStash.front()));
    AdsManager::ShowFullscreenAd();
}

void DialogManager::Pause(bool pause) {
    if (pause)
        timeWasFreezed.Hold();
    else
        timeWasFreezed.Release();
}

void DialogManager::OnFrame() {
    // Something else resumed the game while a dialogue shows: it stays paused, now by this manager.
    if (Showing()) Pause(true);
}

void DialogManager::ExportDialog() {
    if (ExportedDialog.empty()) return;
    try {
        Dialog dialog = Dialog::Parse(ExportedDialog);
        bool known = false;
        for (const Dialog& listed : Dialogs) known = known || listed.DialogName == dialog.DialogName;
        if (known)
            Engine::Log::Info("Dialog {} already exists in list.", dialog.DialogName);
        else {
            Dialogs.push_back(dialog);
            Engine::Log::Info("{} added in list.", dialog.DialogName);
        }
    } catch (const std::runtime_error& fault) {
        Engine::Log::Error("DialogManager: {}", fault.what());
    }
    // Cleared after a failure or a duplicate as well, so the same text is not tried twice.
    ExportedDialog.clear();
}

void DialogManager::SaveCheckedDialogsAsJson() {
    std::vector<Dialog> checked;
    for (Dialog& dialog : Dialogs)
        if (dialog.SaveDialog) {
            dialog.SaveDialog = false;
            checked.push_back(dialog);
        }
    std::erase_if(Dialogs, [&](const Dialog& d) {
        for (const Dialog& c : checked)
            if (c.DialogName == d.DialogName) return true;
        return false;
    });
    for (const Dialog& dialog : checked) SaveDialog(dialog, dialog.DialogName);
}

} // namespace Game
