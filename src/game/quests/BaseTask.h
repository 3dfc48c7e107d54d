#pragma once
// One step of a quest: it waits for one kind of progress, then moves its quest on to its next task, or, when
// the player spoils it (dies, leaves the car), back to its previous one. Tasks are plain objects read from the
// quest list; the hub hands them the game's events while they are current.

#include "engine/core/Object.h"
#include "game/quests/IEvent.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engine {
class Fields;
}

namespace Engine {
class Transform;
class SceneObject;
} // namespace Engine

namespace Game {

class Qwest;

class BaseTask : public IEvent, public std::enable_shared_from_this<BaseTask> {
public:
    std::string TaskText;
    BaseTask* NextTask = nullptr;          ///< none resolves the quest
    BaseTask* PrevTask = nullptr;          ///< where a spoiled task sends the quest back
    float AdditionalTimer = 0;             ///< seconds added to a timed quest's countdown when this task starts
    std::string DialogData;                ///< dialogue played when the task starts
    std::string EndDialogData;             ///< dialogue played when the task ends
    Engine::Ref<Engine::Transform> Target; ///< what the arrow and the marks point at
    Qwest* CurrentQwest = nullptr;

    static void Describe(Engine::Fields& fields);
    /// The class name the quest list writes for this kind, and its authored fields.
    virtual std::string_view TypeName() const { return "BaseTask"; }
    virtual const Engine::Fields& FieldList() const;

    virtual void TaskStart();
    virtual void Init(Qwest& qwest);
    virtual void Finished();
    virtual std::string TaskStatus() const { return TaskText; }
    virtual Engine::Transform* TaskTarget() const;

    /// Plays a dialogue text when it is long enough to hold one.
    static void StartDialog(const std::string& dialog);

protected:
    /// Moves the quest on: the task is satisfied.
    void Satisfied();
    /// Sends the quest back to the previous task; without one the quest fails as if cancelled.
    void Spoiled();
    /// The object that search marks for this task live on, named after the kind; destroyed by DropSearch.
    Engine::SceneObject& MakeSearch();
    void DropSearch();

    Engine::Ref<Engine::SceneObject> searchGo;
};

} // namespace Game
