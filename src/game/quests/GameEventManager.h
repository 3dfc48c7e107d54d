#pragma once
// The hub through which gameplay tells quests and achievements what happened, and the owner of the quest
// chains while the world runs. It reads the chains from the quest list, puts the start of every open quest
// on the map, carries a quest from start to failure or resolution, keeps the target marks on the marked
// quest, and gathers, loads and saves the achievements placed under it.

#include "engine/scene/Component.h"
#include "game/quests/IEvent.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Game {

class Qwest;
class Achievement;
class MarkForMiniMap;
class QuestPickUp;
class QwestStart;
class QwestPoint;
class QwestVehiclePoint;

class GameEventManager : public Engine::Component {
public:
    using QwestAction = std::function<void(Qwest&)>;
    using AchievementAction = std::function<void(Achievement&)>;

    /// Passes each event on by a fixed table: to the current task of every active quest, to every active
    /// achievement, or to both, quests first.
    class GameEvent : public IEvent {
    public:
        explicit GameEvent(GameEventManager& hub) : hub_(hub) {}

        void PlayerDeadEvent(DethType cause) override;
        void NpcKilledEvent(Engine::Vec3 position, Faction victimFaction, HitEntity* victim,
                            HitEntity* killer) override;
        void PickedQwestItemEvent(Engine::Vec3 position, QwestPickupType type, BaseTask* task) override;
        void PointReachedEvent(Engine::Vec3 position, BaseTask* task) override;
        void PointReachedByVehicleEvent(Engine::Vec3 position, BaseTask* task,
                                        Vehicle::DrivableVehicle* vehicle) override;
        void GetIntoVehicleEvent(Vehicle::DrivableVehicle* vehicle) override;
        void GetOutVehicleEvent(Vehicle::DrivableVehicle* vehicle) override;
        void PickUpCollectionEvent(const std::string& collection) override;
        void GetLevelEvent(int level) override;
        void GetShopEvent() override;
        void VehicleDrawingEvent(Vehicle::DrivableVehicle* vehicle) override;
        void BuyItemEvent(GameItem* item) override;

        /// Calls the action for the current task's quest of a snapshot of the active quests; while a timed
        /// quest runs, only for that one.
        void ByPass(const QwestAction& action);
        /// Calls the action for each of a snapshot of the active achievements.
        void ByByPass(const AchievementAction& action);

    private:
        GameEventManager& hub_;
    };

    GameEventManager();
    ~GameEventManager() override;

    GameEvent Event{*this};
    std::string SerializedQwests = "quests/Qwests"; ///< the quest list under assets, without ".json"
    Engine::Ref<MarkForMiniMap> MMMark;             ///< follows the marked quest's target on the map
    Engine::Ref<Engine::Transform> MapMarksListTransform;
    std::vector<Engine::Ref<QuestPickUp>> questPickUps;
    Engine::Ref<QwestStart> QwestStartPrefab;
    Engine::Ref<QwestPoint> QwestPointPrefab;
    Engine::Ref<QwestVehiclePoint> QwestVehiclePointPrefab;
    Qwest* MarkedQwest = nullptr;
    Qwest* CurrentTimeQwest = nullptr;
    bool MassacreTaskActive = false; ///< vehicle interaction and task selection are refused while set
    bool AchievmentsReset = false;   ///< overwrite the saved achievements with their set-up values at wake

    std::vector<Engine::Ref<Achievement>> activeAchievements;
    std::vector<Engine::Ref<Achievement>> allAchievements;
    std::vector<Qwest*> ActiveQwests;
    std::vector<Qwest*> availableQwests;
    std::vector<std::shared_ptr<Qwest>> allQwests;

    static void Describe(Engine::Fields& fields);

    /// The registered hub; null when the world has none (the menu) or it has been destroyed.
    static GameEventManager* Instance();
    /// The registered hub; throws "GameEventManager is not initialized" when there is none.
    static GameEventManager& Required();

    bool TaskSelectionAvailable() const { return !MassacreTaskActive; }
    bool TimeQwestActive() const { return CurrentTimeQwest != nullptr; }

    void StartQwest(Qwest& qwest);
    void QwestFailed(Qwest& qwest);
    void QwestResolved(Qwest& qwest);
    void RefreshQwestArrow();
    void PlaceQuestOnMap(Qwest& qwest);
    void GenerateQwestStartPoint(Qwest& qwest);
    void ToggleQwestMark(Qwest& qwest, bool show);
    void SaveAchievements();
    void LoadAchievements();

    /// The quest of this name, or null.
    Qwest* FindQwest(const std::string& name) const;
    bool IsActive(const Qwest& qwest) const;
    bool IsAvailable(const Qwest& qwest) const;

private:
    void OnWake() override;
    void OnDestroy() override;
    void OnFrame() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void LoadQwests();
    void GatherAchievements();
    void MarkFirstActive();

    std::vector<Qwest*> nextQuests;
    bool subscribed = false;
};

} // namespace Game
