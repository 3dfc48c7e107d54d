/*
 * Turns an authored tree of quest and task objects into a flat list of Qwest objects whose tasks
 * point at one another. QwestMaker::Rebuild walks the tree, and each QwestNode makes its tasks
 * through the virtual ToPo of its child nodes, then links them in a second step through
 * ProceedTaskLinks. Both steps share two parallel vectors, in which the task at an index was made
 * from the node at the same index. Dialogue names are replaced by dialogue text last, once the
 * whole list exists. Problems found on the way are mostly gathered as text in the result, so one
 * bad quest does not stop its siblings from being built.
 */
#include "game/quests/authoring/QwestNodes.h"

#include "engine/assets/Assets.h"
#include "engine/core/JsonFull.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/interface/map/MarkForMiniMap.h"
#include "game/quests/BaseTask.h"
#include "game/quests/DialogManager.h"
#include "game/quests/GameEventManager.h"
#include "game/quests/tasks/QuestTasks.h"

#include <fmt/format.h>

namespace Game {

// Runs during static initialisation, for its side effects. The && chain stops at the first
// Register that returns false, so the types after it would stay unregistered.
static const bool qwestNodesRegistered =
    Engine::Register<TaskNode>({.PlacedBy = Engine::Placement::Base}) && Engine::Register<ReachPointTaskNode>() &&
    Engine::Register<DriveToPointTaskNode>() && Engine::Register<LeaveACarAtPointTaskNode>() &&
    Engine::Register<CollectItemTaskNode>() && Engine::Register<CounterTaskNode>() &&
    Engine::Register<ComboTaskNode>() && Engine::Register<BuyGameItemTaskNode>() &&
    Engine::Register<StealAVehicleTaskNode>() && Engine::Register<MassacreTaskNode>() &&
    Engine::Register<TeleportPlayerToPositionTaskNode>() && Engine::Register<QwestNode>() &&
    Engine::Register<QwestMaker>();

// The base node.

void TaskNode::Describe(Engine::Fields& fields) {
    // Each string is the key its member is registered under, kept equal to the member name even
    // where the spelling is odd. The kinds' own Describe methods call this one first.
    fields.Add("TaskText", &TaskNode::TaskText)
        .Add("PrevTask", &TaskNode::PrevTask)
        .Add("NextTask", &TaskNode::NextTask)
        .Add("AdditionalTimer", &TaskNode::AdditionalTimer)
        .Add("DialogData", &TaskNode::DialogData)
        .Add("EndDialogData", &TaskNode::EndDialogData)
        .Add("IsDebug", &TaskNode::IsDebug);
}

// The plain node gives a BaseTask; each kind overrides this to make its own task type. The links
// to other tasks are still unset on return, because those tasks may not have been made yet.
std::shared_ptr<BaseTask> TaskNode::ToPo() const {
    auto task = std::make_shared<BaseTask>();
    ToPoBase(*task);
    return task;
}

// Copies the fields every kind has in common, so each ToPo calls it on its new task. PrevTask and
// NextTask are left out on purpose: they name nodes, and only ProceedTaskLinks can translate them
// into tasks.
void TaskNode::ToPoBase(BaseTask& task) const {
    task.TaskText = TaskText;
    task.DialogData = DialogData;
    task.EndDialogData = EndDialogData;
    task.AdditionalTimer = AdditionalTimer;
}

Engine::Vec3 TaskNode::PositionOf(const Engine::Ref<Engine::Transform>& point) const {
    return point ? point->Position() : GetTransform().Position();
}

// Looks up the task made from a node by comparing node addresses. There are three outcomes: no
// node gives null with found true, since an empty link is valid; a listed node gives its task; a
// node outside the quest gives null with found false. The caller must test found, as null alone
// does not tell the first case from the last. The pointer does not own the task.
BaseTask* TaskNode::Linked(const TaskNode* node, const std::vector<std::shared_ptr<BaseTask>>& tasks,
                           const std::vector<const TaskNode*>& nodes, bool& found) {
    found = true;
    if (!node) return nullptr;
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i] == node) return tasks[i].get();
    found = false;
    return nullptr;
}

// Must run after every task of the quest has been made, with tasks and nodes in matching order.
// Fault is written only on failure.
bool TaskNode::ProceedTaskLinks(BaseTask& task, const std::vector<std::shared_ptr<BaseTask>>& tasks,
                                const std::vector<const TaskNode*>& nodes, std::string& fault) const {
    bool nextFound = false, prevFound = false;
    task.NextTask = Linked(NextTask.Get(), tasks, nodes, nextFound);
    task.PrevTask = Linked(PrevTask.Get(), tasks, nodes, prevFound);
    if (nextFound && prevFound) return true;
    // When both links are stray, only the next one is named in the message.
    const TaskNode* stray = nextFound ? PrevTask.Get() : NextTask.Get();
    const Engine::SceneObject* parent =
        GetTransform().Parent() ? &GetTransform().Parent()->Owner() : static_cast<const Engine::SceneObject*>(nullptr);
    // The parent is argument 4 but is printed first. For node A (handle 7) under quest Q with a
    // stray link to B (handle 9), the text reads "Q->A(7)-B(9)" after the prefix.
    fault = fmt::format("TaskNode-Task corresponding failed {4}->{0}({1})-{2}({3}) ", Owner().Name(),
                        Owner().GetHandle().Index, stray ? stray->Owner().Name() : "",
                        stray ? stray->Owner().GetHandle().Index : 0, parent ? parent->Name() : "");
    return false;
}

// The kinds.

void ReachPointTaskNode::Describe(Engine::Fields& fields) {
    // Describe is static, so nothing calls the base version by itself; without this call the
    // common task fields would be missing for this kind. The other kinds do the same.
    TaskNode::Describe(fields);
    fields.Add("PointPosition", &ReachPointTaskNode::PointPosition)
        .Add("AdditionalPointRadius", &ReachPointTaskNode::AdditionalPointRadius);
}

std::shared_ptr<BaseTask> ReachPointTaskNode::ToPo() const {
    auto task = std::make_shared<ReachPointTask>();
    ToPoBase(*task);
    // The position is read once here and stored as plain coordinates, so the task keeps no tie to
    // the scene object.
    task->PointPosition = PositionOf(PointPosition);
    task->AdditionalPointRadius = AdditionalPointRadius;
    return task;
}

void DriveToPointTaskNode::Describe(Engine::Fields& fields) {
    TaskNode::Describe(fields);
    fields.Add("PointPosition", &DriveToPointTaskNode::PointPosition)
        .Add("VehicleName", &DriveToPointTaskNode::VehicleName)
        .Add("PointRadius", &DriveToPointTaskNode::PointRadius)
        .Add("VehicleType", &DriveToPointTaskNode::VehicleType);
}

std::shared_ptr<BaseTask> DriveToPointTaskNode::ToPo() const {
    auto task = std::make_shared<DriveToPointTask>();
    ToPoBase(*task);
    task->SpecificVehicleName = VehicleName;
    task->VehicleType = VehicleType;
    task->PointRadius = PointRadius;
    task->PointPosition = PositionOf(PointPosition);
    return task;
}

void LeaveACarAtPointTaskNode::Describe(Engine::Fields& fields) {
    // Goes through the drive kind, which in turn adds the common task fields.
    DriveToPointTaskNode::Describe(fields);
    fields.Add("AtPointDialog", &LeaveACarAtPointTaskNode::AtPointDialog)
        .Add("LeaveRange", &LeaveACarAtPointTaskNode::LeaveRange);
}

// Makes its own task type, so it cannot reuse the ToPo of DriveToPointTaskNode and repeats its
// copies instead. A field added to that node has to be copied in both places.
std::shared_ptr<BaseTask> LeaveACarAtPointTaskNode::ToPo() const {
    auto task = std::make_shared<LeaveACarAtPointTask>();
    ToPoBase(*task);
    task->SpecificVehicleName = VehicleName;
    task->VehicleType = VehicleType;
    task->PointRadius = PointRadius;
    task->PointPosition = PositionOf(PointPosition);
    task->Range = LeaveRange;
    // May still be a dialogue name at this point; QwestMaker::ResolveDialogs swaps in the text
    // later.
    task->AtPointDialog = AtPointDialog;
    return task;
}

void CollectItemTaskNode::Describe(Engine::Fields& fields) {
    TaskNode::Describe(fields);
    fields.Add("ItemCount", &CollectItemTaskNode::ItemCount)
        .Add("QwestPickupType", &CollectItemTaskNode::QwestPickupType)
        .Add("TagetFaction", &CollectItemTaskNode::TagetFaction)
        .Add("MarksCount", &CollectItemTaskNode::MarksCount)
        .Add("MarksTypeNPC", &CollectItemTaskNode::MarksTypeNPC)
        .Add("MarksTypePickUp", &CollectItemTaskNode::MarksTypePickUp);
}

// Several names differ between node and task: ItemCount becomes the initial count to collect, and
// TagetFaction fills TargetFaction.
std::shared_ptr<BaseTask> CollectItemTaskNode::ToPo() const {
    auto task = std::make_shared<CollectItemsTask>();
    ToPoBase(*task);
    task->PickupType = QwestPickupType;
    task->InitialCountToCollect = ItemCount;
    task->TargetFaction = TagetFaction;
    task->MarksCount = MarksCount;
    task->MarksTypeNPC = MarksTypeNPC;
    task->MarksTypePickUp = MarksTypePickUp;
    return task;
}

void CounterTaskNode::Describe(Engine::Fields& fields) {
    TaskNode::Describe(fields);
    fields.Add("Counts", &CounterTaskNode::Counts).Add("ReturnTask", &CounterTaskNode::ReturnTask);
}

// ReturnTask is not set here, as it needs the finished task list; the ProceedTaskLinks override
// below fills it.
std::shared_ptr<BaseTask> CounterTaskNode::ToPo() const {
    auto task = std::make_shared<CounterTask>();
    ToPoBase(*task);
    task->TaskChecksCount = Counts;
    return task;
}

// Adds the third link of this kind to the two common ones. If either of those fails, ReturnTask is
// not looked up and the base message stands.
bool CounterTaskNode::ProceedTaskLinks(BaseTask& task, const std::vector<std::shared_ptr<BaseTask>>& tasks,
                                       const std::vector<const TaskNode*>& nodes, std::string& fault) const {
    if (!TaskNode::ProceedTaskLinks(task, tasks, nodes, fault)) return false;
    bool found = false;
    // The unchecked cast holds because the task passed in is the one this node's own ToPo made,
    // which the matching indices in QwestNode::ToPo ensure. An empty ReturnTask counts as found
    // and stays null.
    static_cast<CounterTask&>(task).ReturnTask = Linked(ReturnTask.Get(), tasks, nodes, found);
    if (!found)
        fault = fmt::format("TaskNode-Task corresponding failed {}->{}: its ReturnTask is in another quest",
                            GetTransform().Parent() ? GetTransform().Parent()->Owner().Name() : "", Owner().Name());
    return found;
}

void ComboTaskNode::Describe(Engine::Fields& fields) {
    TaskNode::Describe(fields);
    fields.Add("WeaponDependent", &ComboTaskNode::WeaponDependent)
        .Add("RequiredWeapon", &ComboTaskNode::RequiredWeapon)
        .Add("RequiredComboCount", &ComboTaskNode::RequiredComboCount);
}

std::shared_ptr<BaseTask> ComboTaskNode::ToPo() const {
    auto task = std::make_shared<ComboTask>();
    ToPoBase(*task);
    task->WeaponDependent = WeaponDependent;
    task->RequiredWeapon = RequiredWeapon;
    task->RequiredComboCount = RequiredComboCount;
    return task;
}

void BuyGameItemTaskNode::Describe(Engine::Fields& fields) {
    TaskNode::Describe(fields);
    fields.Add("AddMoneyBeforeStartTask", &BuyGameItemTaskNode::AddMoneyBeforeStartTask)
        .Add("ItemID", &BuyGameItemTaskNode::ItemID)
        .Add("InGems", &BuyGameItemTaskNode::InGems);
}

std::shared_ptr<BaseTask> BuyGameItemTaskNode::ToPo() const {
    auto task = std::make_shared<BuyGameItemTask>();
    ToPoBase(*task);
    task->AddMoneyBeforeStartTask = AddMoneyBeforeStartTask;
    task->ItemID = ItemID;
    task->InGems = InGems;
    return task;
}

void StealAVehicleTaskNode::Describe(Engine::Fields& fields) {
    TaskNode::Describe(fields);
    fields.Add("VehicleName", &StealAVehicleTaskNode::VehicleName)
        .Add("VehicleType", &StealAVehicleTaskNode::VehicleType)
        .Add("MarksCount", &StealAVehicleTaskNode::MarksCount)
        .Add("MarksType", &StealAVehicleTaskNode::MarksType);
}

std::shared_ptr<BaseTask> StealAVehicleTaskNode::ToPo() const {
    auto task = std::make_shared<StealAVehicleTask>();
    ToPoBase(*task);
    task->SpecificVehicleName = VehicleName;
    task->VehicleType = VehicleType;
    task->countVisualMarks = MarksCount;
    task->markVisualType = MarksType;
    return task;
}

void MassacreTaskNode::Describe(Engine::Fields& fields) {
    TaskNode::Describe(fields);
    fields.Add("WeaponItemID", &MassacreTaskNode::WeaponItemID)
        .Add("RequiredVictimsCount", &MassacreTaskNode::RequiredVictimsCount)
        .Add("MarksCount", &MassacreTaskNode::MarksCount)
        .Add("MarksTypeNPC", &MassacreTaskNode::MarksTypeNPC);
}

std::shared_ptr<BaseTask> MassacreTaskNode::ToPo() const {
    auto task = std::make_shared<MassacreTask>();
    ToPoBase(*task);
    task->WeaponItemID = WeaponItemID;
    task->RequiredVictimsCount = RequiredVictimsCount;
    task->MarksCount = MarksCount;
    task->MarksTypeNPC = MarksTypeNPC;
    return task;
}

void TeleportPlayerToPositionTaskNode::Describe(Engine::Fields& fields) {
    TaskNode::Describe(fields);
    fields
        .Add("m_LoadPositionFromTargetTransform", &TeleportPlayerToPositionTaskNode::m_LoadPositionFromTargetTransform)
        .Add("m_TargetPoint", &TeleportPlayerToPositionTaskNode::m_TargetPoint)
        .Add("m_TargetPositon", &TeleportPlayerToPositionTaskNode::m_TargetPositon)
        .Add("m_TargetRotation", &TeleportPlayerToPositionTaskNode::m_TargetRotation)
        .Add("UpdatePosition", &TeleportPlayerToPositionTaskNode::UpdatePosition);
}

// Stores the target point's pose in the node's own fields, which ToPo uses when it does not read
// the point directly. With no target point the stored values are kept.
void TeleportPlayerToPositionTaskNode::UpdatePostions() {
    if (!m_TargetPoint) return;
    m_TargetPositon = m_TargetPoint->Position();
    m_TargetRotation = m_TargetPoint->Rotation();
}

std::shared_ptr<BaseTask> TeleportPlayerToPositionTaskNode::ToPo() const {
    auto task = std::make_shared<TeleportPlayerToPositionTask>();
    ToPoBase(*task);
    // The stored pose is the default. It is replaced by the target point's current pose only if
    // the flag is set and a point is given, so a set flag without a point still yields the stored
    // values.
    task->targetPosition = m_TargetPositon;
    task->targetRotarion = m_TargetRotation;
    if (m_LoadPositionFromTargetTransform && m_TargetPoint) {
        task->targetPosition = m_TargetPoint->Position();
        task->targetRotarion = m_TargetPoint->Rotation();
    }
    return task;
}

// Quests.

void QwestNode::Describe(Engine::Fields& fields) {
    fields.Add("QwestTitle", &QwestNode::QwestTitle)
        .Add("Rewards", &QwestNode::Rewards)
        .Add("ShowQwestCompletePanel", &QwestNode::ShowQwestCompletePanel)
        .Add("TimerValue", &QwestNode::TimerValue)
        .Add("RepeatableQuest", &QwestNode::RepeatableQuest)
        .Add("MMMark", &QwestNode::MMMark)
        .Add("StartDialog", &QwestNode::StartDialog)
        .Add("EndDialog", &QwestNode::EndDialog)
        .Add("StartPosition", &QwestNode::StartPosition)
        .Add("AdditionalPointRadius", &QwestNode::AdditionalPointRadius)
        .Add("IsDebug", &QwestNode::IsDebug);
}

// Works in two passes because a task may name a sibling that comes later in the tree. The quest is
// filled only after all links succeed, so on false it is left as it was passed in and fault holds
// the first failed link.
bool QwestNode::ToPo(Qwest& qwest, std::string& fault) const {
    std::vector<std::shared_ptr<BaseTask>> tasks;
    std::vector<const TaskNode*> nodes;
    for (size_t i = 0; i < Owner().ChildCount(); ++i)
        if (const TaskNode* node = Owner().ChildObject(i).Get<TaskNode>()) {
            // The two vectors grow together, which is what lets Linked use one index for both.
            // Children without a TaskNode, such as follow-up quests, are skipped here and left to
            // QwestMaker::Walk.
            tasks.push_back(node->ToPo());
            nodes.push_back(node);
        }
    for (size_t i = 0; i < nodes.size(); ++i)
        if (!nodes[i]->ProceedTaskLinks(*tasks[i], tasks, nodes, fault)) return false;
    // Child order becomes task order. The quest now shares ownership of the tasks, which keeps the
    // raw pointers between them valid.
    qwest.TasksList = tasks;
    qwest.QwestTitle = QwestTitle;
    qwest.Rewards = Rewards;
    qwest.ShowQwestCompletePanel = ShowQwestCompletePanel;
    qwest.TimerValue = TimerValue;
    qwest.RepeatableQuest = RepeatableQuest;
    qwest.StartDialog = StartDialog;
    qwest.EndDialog = EndDialog;
    // The mark is stored as its index among its parent's children, so the third child gives 2. It
    // stays -1 when there is no mark or the mark has no parent. Reordering the marks in the scene
    // therefore changes the ids in the built list.
    qwest.MMMarkId = -1;
    if (MarkForMiniMap* mark = MMMark.Get())
        if (Engine::Transform* parent = mark->GetTransform().Parent())
            for (size_t i = 0; i < parent->Owner().ChildCount(); ++i)
                if (&parent->Owner().ChildObject(i) == &mark->Owner()) qwest.MMMarkId = int(i);
    qwest.StartPosition = StartPosition ? StartPosition->Position() : GetTransform().Position();
    qwest.AdditionalStartPointRadius = AdditionalPointRadius;
    return true;
}

// The builder.

void QwestMaker::Describe(Engine::Fields& fields) { fields.Add("DialogFolder", &QwestMaker::DialogFolder); }

// Needs a GameEventManager on this object or above it, and at least one child. If either is
// missing, the result has one fault and no quests.
QwestMaker::Result QwestMaker::Rebuild() const {
    Result result;
    if (!GetInParent<GameEventManager>(true) && !Owner().Get<GameEventManager>()) {
        result.Faults.push_back("GameEventManager not found");
        return result;
    }
    if (Owner().ChildCount() == 0) {
        result.Faults.push_back("QwestContainer not found");
        return result;
    }
    // Only the first child is used as the container; further children are ignored.
    Walk(Owner().ChildObject(0), nullptr, result);
    // Comes after the walk, so quests dropped for bad links never have their dialogues read.
    for (auto& qwest : result.Qwests) ResolveDialogs(*qwest, result);
    return result;
}

// Goes depth first. A child that is inactive or has no QwestNode is passed over with its whole
// branch, so quests below a plain grouping object are not reached.
void QwestMaker::Walk(const Engine::SceneObject& container, Qwest* parent, Result& result) const {
    for (size_t i = 0; i < container.ChildCount(); ++i) {
        const Engine::SceneObject& child = container.ChildObject(i);
        const QwestNode* node = child.Get<QwestNode>();
        // Authored trees are templates, never woken: "active" is the object's own flag down the branch.
        if (!node || !child.ActiveSelf()) continue;
        auto qwest = std::make_shared<Qwest>();
        std::string fault;
        if (!node->ToPo(*qwest, fault)) {
            result.Faults.push_back(fault);
            // Skips the recursive call too, so the follow-ups of a failed quest are left out with
            // it, while its siblings still go ahead.
            continue;
        }
        qwest->Name = child.Name();
        // Added before its follow-ups, so a parent precedes them in the list: A with follow-up B,
        // then sibling C, gives A, B, C.
        result.Qwests.push_back(qwest);
        if (parent) {
            // These are raw pointers in both directions. The shared pointers in the result own the
            // quests, so the list must live as long as the tree is used.
            parent->QwestTree.push_back(qwest.get());
            qwest->ParentQwest = parent;
        }
        Walk(child, qwest.get(), result);
    }
}

// Accepts either dialogue text or a dialogue name. A string starting with '{' or no longer than
// MinCharDialogLength is returned unchanged. The length test must come first: it catches the empty
// string, on which front() would be undefined.
std::string QwestMaker::DialogText(const std::string& dialog, const std::string& where, Result& result) const {
    if (dialog.size() <= size_t(Qwest::MinCharDialogLength) || dialog.front() == '{') return dialog;
    // With the default folder, a name such as "MeetTheBoss" that is long enough to be looked up
    // reads "quests/dialogs/MeetTheBoss.json".
    std::optional<std::string> text = Engine::Assets::ReadText(DialogFolder + "/" + dialog + ".json");
    if (!text) {
        result.Faults.push_back(where + " names a missing dialogue \"" + dialog + "\"");
        // The missing dialogue becomes an empty string, so the bad name does not end up in the
        // quest as if it were text.
        return {};
    }
    try {
        // The parsed dialogue is discarded; the call is made only to turn a runtime_error into a
        // fault that names the quest.
        Dialog::Parse(*text);
    } catch (const std::runtime_error& fault) {
        result.Faults.push_back(where + ": dialogue \"" + dialog + "\": " + fault.what());
    }
    // Returns the JSON written out again from its parsed form, not the file's own characters.
    return Engine::Json::parse(*text).dump();
}

// Replaces names with text in place, on the quest and on each of its tasks.
void QwestMaker::ResolveDialogs(Qwest& qwest, Result& result) const {
    qwest.StartDialog = DialogText(qwest.StartDialog, qwest.Name, result);
    qwest.EndDialog = DialogText(qwest.EndDialog, qwest.Name, result);
    for (auto& task : qwest.TasksList) {
        // Tells tasks of one quest apart in the faults: quest "Intro" with task text "Find the
        // car" gives "Intro (Find the car)".
        std::string where = qwest.Name + " (" + task->TaskText + ")";
        task->DialogData = DialogText(task->DialogData, where, result);
        task->EndDialogData = DialogText(task->EndDialogData, where, result);
        // The list holds BaseTask pointers, so the extra dialogue of this kind is reachable only
        // through a cast. Another task kind with a dialogue field of its own would need a similar
        // step here.
        if (auto* leave = dynamic_cast<LeaveACarAtPointTask*>(task.get()))
            leave->AtPointDialog = DialogText(leave->AtPointDialog, where, result);
    }
}

} // namespace Game
