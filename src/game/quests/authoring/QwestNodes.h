#pragma once
// Quests are authored as a tree of objects: a quest object with a QwestNode, its tasks as child objects with a
// task node of the wanted kind, its follow-ups as child objects with their own QwestNode. QwestMaker turns the
// tree into the quest list the hub reads; the running game never reads the nodes.

#include "engine/scene/Component.h"
#include "game/combat/weapons/WeaponTypes.h"
#include "game/quests/IEvent.h"
#include "game/quests/Qwest.h"
#include "game/vehicles/VehicleSpecific.h"
#include "game/vehicles/VehicleType.h"

#include <memory>
#include <string>
#include <vector>

namespace Game {

class BaseTask;
class MarkForMiniMap;

class TaskNode : public Engine::Component {
public:
    std::string TaskText;
    Engine::Ref<TaskNode> PrevTask, NextTask; ///< none: no link
    float AdditionalTimer = 0;
    std::string DialogData, EndDialogData; ///< a dialogue's text, or the name of one under quests/dialogs
    bool IsDebug = false;

    static void Describe(Engine::Fields& fields);
    virtual std::shared_ptr<BaseTask> ToPo() const;
    /// Links the task made from this node to the tasks made from the nodes it names; false (with the
    /// message) when a named node is not among the quest's nodes.
    virtual bool ProceedTaskLinks(BaseTask& task, const std::vector<std::shared_ptr<BaseTask>>& tasks,
                                  const std::vector<const TaskNode*>& nodes, std::string& fault) const;

protected:
    void ToPoBase(BaseTask& task) const;
    static BaseTask* Linked(const TaskNode* node, const std::vector<std::shared_ptr<BaseTask>>& tasks,
                            const std::vector<const TaskNode*>& nodes, bool& found);
    /// The world position of `point`, or of the node when none.
    Engine::Vec3 PositionOf(const Engine::Ref<Engine::Transform>& point) const;
};

class ReachPointTaskNode : public TaskNode {
public:
    Engine::Ref<Engine::Transform> PointPosition;
    float AdditionalPointRadius = 0;
    static void Describe(Engine::Fields& fields);
    std::shared_ptr<BaseTask> ToPo() const override;
};

class DriveToPointTaskNode : public TaskNode {
public:
    Engine::Ref<Engine::Transform> PointPosition;
    Vehicle::VehicleList VehicleName = Vehicle::VehicleList::None;
    float PointRadius = 2;
    Vehicle::VehicleType VehicleType = Vehicle::VehicleType::Any;
    static void Describe(Engine::Fields& fields);
    std::shared_ptr<BaseTask> ToPo() const override;
};

class LeaveACarAtPointTaskNode : public DriveToPointTaskNode {
public:
    std::string AtPointDialog;
    float LeaveRange = 10;
    static void Describe(Engine::Fields& fields);
    std::shared_ptr<BaseTask> ToPo() const override;
};

class CollectItemTaskNode : public TaskNode {
public:
    int ItemCount = 3;
    Game::QwestPickupType QwestPickupType = Game::QwestPickupType::Phone;
    Faction TagetFaction = Faction::Gang;
    int MarksCount = 2;
    std::string MarksTypeNPC = "Kill";
    std::string MarksTypePickUp = "Pickup";
    static void Describe(Engine::Fields& fields);
    std::shared_ptr<BaseTask> ToPo() const override;
};

class CounterTaskNode : public TaskNode {
public:
    int Counts = 2;
    Engine::Ref<TaskNode> ReturnTask;
    static void Describe(Engine::Fields& fields);
    std::shared_ptr<BaseTask> ToPo() const override;
    bool ProceedTaskLinks(BaseTask& task, const std::vector<std::shared_ptr<BaseTask>>& tasks,
                          const std::vector<const TaskNode*>& nodes, std::string& fault) const override;
};

class ComboTaskNode : public TaskNode {
public:
    bool WeaponDependent = true;
    WeaponNameList RequiredWeapon = WeaponNameList::Any;
    int RequiredComboCount = 10;
    static void Describe(Engine::Fields& fields);
    std::shared_ptr<BaseTask> ToPo() const override;
};

class BuyGameItemTaskNode : public TaskNode {
public:
    int AddMoneyBeforeStartTask = 0;
    int ItemID = 0;
    bool InGems = false;
    static void Describe(Engine::Fields& fields);
    std::shared_ptr<BaseTask> ToPo() const override;
};

class StealAVehicleTaskNode : public TaskNode {
public:
    Vehicle::VehicleList VehicleName = Vehicle::VehicleList::None;
    Vehicle::VehicleType VehicleType = Vehicle::VehicleType::Any;
    int MarksCount = 3;
    std::string MarksType = "Car";
    static void Describe(Engine::Fields& fields);
    std::shared_ptr<BaseTask> ToPo() const override;
};

class MassacreTaskNode : public TaskNode {
public:
    int WeaponItemID = 0;
    int RequiredVictimsCount = 50;
    int MarksCount = 5;
    std::string MarksTypeNPC = "Kill";
    static void Describe(Engine::Fields& fields);
    std::shared_ptr<BaseTask> ToPo() const override;
};

class TeleportPlayerToPositionTaskNode : public TaskNode {
public:
    bool m_LoadPositionFromTargetTransform = false;
    Engine::Ref<Engine::Transform> m_TargetPoint;
    Engine::Vec3 m_TargetPositon{0};
    Engine::Quat m_TargetRotation = Engine::Math::Identity;
    bool UpdatePosition = false;
    static void Describe(Engine::Fields& fields);
    std::shared_ptr<BaseTask> ToPo() const override;
    /// Takes the position and rotation from the target point.
    void UpdatePostions();
};

class QwestNode : public Engine::Component {
public:
    std::string QwestTitle;
    UniversalReward Rewards;
    bool ShowQwestCompletePanel = true;
    float TimerValue = 0;
    bool RepeatableQuest = false;
    Engine::Ref<MarkForMiniMap> MMMark;
    std::string StartDialog, EndDialog;
    Engine::Ref<Engine::Transform> StartPosition; ///< none: the node's own position
    float AdditionalPointRadius = 0;
    bool IsDebug = false;

    static void Describe(Engine::Fields& fields);
    /// One quest with its tasks; false (with the message) when a task link leaves the quest.
    bool ToPo(Qwest& qwest, std::string& fault) const;
};

/// Builds the quest list from the tree under its first child.
class QwestMaker : public Engine::Component {
public:
    std::string DialogFolder = "quests/dialogs";

    struct Result {
        std::vector<std::shared_ptr<Qwest>> Qwests;
        std::vector<std::string> Faults;
    };

    static void Describe(Engine::Fields& fields);
    Result Rebuild() const;

private:
    void Walk(const Engine::SceneObject& node, Qwest* parent, Result& result) const;
    void ResolveDialogs(Qwest& qwest, Result& result) const;
    std::string DialogText(const std::string& dialog, const std::string& where, Result& result) const;
};

} // namespace Game
