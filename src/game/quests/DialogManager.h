#pragma once
// The short dialogues of quests: lines spoken by named actors, typed into the dialogue panel one character a
// frame while the game is paused. A tap completes the line being typed, the next goes on. Dialogues queue up
// when one is showing; when one ends, the panel open before returns and the game resumes.

#include "engine/scene/Component.h"
#include "game/framework/GameplayUtils.h"

#include <string>
#include <vector>

namespace Engine {
class Animator;
}
namespace Engine::Ui {
class Text;
}

namespace Game {
namespace UI {
class MenuPanelManager;
}

struct Dialog {
    struct DialogReplica {
        std::string Actor;
        std::string Replica;
        static void Describe(Engine::Fields& fields);
    };
    std::string DialogName;
    bool SaveDialog = false;
    std::vector<DialogReplica> Replics;

    static void Describe(Engine::Fields& fields);
    /// Reads a dialogue's JSON text; throws std::runtime_error when it is not one.
    static Dialog Parse(const std::string& jsonText);
};

class DialogManager : public Engine::Component {
public:
    std::vector<Dialog> Dialogs; ///< authored dialogues that quests may name
    std::string SaveCheckedDialogs;
    Engine::Ref<Engine::Ui::Text> DialogText;
    Engine::Ref<Engine::Ui::Text> ActorText;
    Engine::Ref<Engine::Animator> DialogPanel;
    Engine::Ref<UI::MenuPanelManager> MenuManager;
    std::string ExportedDialog;
    std::string ExportDialogInList;

    static void Describe(Engine::Fields& fields);
    /// The registered manager; throws "DialogController is not initialized" when there is none.
    static DialogManager& Instance();
    static DialogManager* Find();

    void StartDialog(const std::string& jsonFileText);
    void StartDialog(const Dialog& dialog);
    void StartDialog(int dialogIndexInList);
    /// The tap: completes the line being typed, or moves on from a complete one.
    void Continue();
    void ExitFromDialog();
    void Pause(bool pause);
    void ExportDialog();
    void SaveCheckedDialogsAsJson();
    void SaveDialog(const Dialog&, const std::string&) {}

    bool Showing() const { return !dialogsStash.empty(); }
    size_t Queued() const { return dialogsStash.size(); }
    const Dialog* CurrentDialog() const { return dialogsStash.empty() ? nullptr : &dialogsStash.front(); }

private:
    void OnWake() override;
    void OnDestroy() override;
    void OnFrame() override;
    Engine::Routine TypeDialog(Dialog dialog);

    bool finishTyping = false;
    bool nextLeprica = false;
    bool replicaFinished = false;
    int indexLeprica = 0;
    Engine::Ref<Engine::Animator> panelBeforeDialog;
    std::vector<Dialog> dialogsStash;
    ScreenPause timeWasFreezed;
};

} // namespace Game
