/*
 * Supplies the default behaviour of a quest step: dialogue at its start and end, and the moves
 * forward or back through its quest. Init has to bind the quest first, since Satisfied and Spoiled
 * do nothing without one.
 */
#include "game/quests/BaseTask.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/quests/GameEventManager.h"
#include "game/quests/Qwest.h"
#include "game/quests/QwestTimerManager.h"

namespace Game {

void BaseTask::Describe(Engine::Fields& fields) {
    fields.Add("TaskText", &BaseTask::TaskText)
        .Add("AdditionalTimer", &BaseTask::AdditionalTimer)
        .Add("DialogData", &BaseTask::DialogData)
        .Add("EndDialogData", &BaseTask::EndDialogData);
}

const Engine::Fields& BaseTask::FieldList() const { return Engine::FieldsOf<BaseTask>(); }

void BaseTask::TaskStart() {
    GameEventManager* hub = GameEventManager::Instance();
    // Without a hub the dialogue goes ahead; with one, it depends on the hub's answer.
    if (!hub || hub->TaskSelectionAvailable()) StartDialog(DialogData);
}

void BaseTask::Init(Qwest& qwest) { CurrentQwest = &qwest; }

void BaseTask::Finished() {
    StartDialog(EndDialogData);
    // From here TaskTarget returns null until a target is set again.
    Target.Reset();
}

Engine::Transform* BaseTask::TaskTarget() const { return Target.Get(); }

void BaseTask::StartDialog(const std::string& dialog) { Qwest::StartSelectedDialog(dialog); }

void BaseTask::Satisfied() {
    if (CurrentQwest) CurrentQwest->MoveToTask(NextTask);
}

void BaseTask::Spoiled() {
    if (!CurrentQwest) return;
    if (PrevTask) {
        CurrentQwest->MoveToTask(PrevTask);
        return;
    }
    // Nowhere to go back to: the quest fails as a cancel from the list does, never pays.
    if (QwestTimerManager* timer = QwestTimerManager::Find()) timer->QwestCanceled(*CurrentQwest);
    GameEventManager::Required().QwestFailed(*CurrentQwest);
}

Engine::SceneObject& BaseTask::MakeSearch() {
    // A task can be entered again after a later one is spoiled, so the earlier search object goes
    // first and at most one is held.
    DropSearch();
    Engine::SceneObject& search = Engine::SceneObject::Create("SearchProcessing_" + std::string(TypeName()));
    searchGo = &search;
    return search;
}

void BaseTask::DropSearch() {
    // The object may already be gone, in which case just the reference is cleared.
    if (Engine::SceneObject* search = searchGo.Get()) Engine::Destroy(*search);
    searchGo.Reset();
}

} // namespace Game
