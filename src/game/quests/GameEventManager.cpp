/*
 * Runs the life of quests and passes game events on to them and to the achievements. A quest waits
 * in availableQwests with a start point and a map mark, moves to ActiveQwests when started, and on
 * failure returns to the map; on resolution it gives way to its successors or, if repeatable, to
 * itself. A timed quest takes quest events for itself and blocks other starts while it runs.
 * Finished quests are recorded by name in the profile, and achievements are saved when the player
 * opens a menu or the application pauses or quits.
 */
#include "game/quests/GameEventManager.h"

#include "engine/assets/Assets.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/combat/pickups/PickUp.h"
#include "game/damage/HitEntity.h"
#include "game/framework/Registered.h"
#include "game/framework/ambience/BackgroundMusic.h"
#include "game/framework/pools/PoolManager.h"
#include "game/framework/sound/PointSoundManager.h"
#include "game/interface/InGameLogManager.h"
#include "game/interface/map/MarkForMiniMap.h"
#include "game/interface/menus/UIGame.h"
#include "game/interface/quests/UIMarkManager.h"
#include "game/quests/Achievement.h"
#include "game/quests/BaseTask.h"
#include "game/quests/CollectionPickUpsManager.h"
#include "game/quests/Qwest.h"
#include "game/quests/QwestSerializer.h"
#include "game/quests/QwestTriggers.h"

#include <algorithm>
#include <stdexcept>

namespace Game {

static const bool gameEventManagerRegistered = Engine::Register<GameEventManager>({.WakeOrder = -60});

namespace {
template <class T>
void Erase(std::vector<T>& list, const T& item) {
    // Removes all equal entries and does nothing when there is none, so callers need not check
    // first.
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
} // namespace

GameEventManager::GameEventManager() = default;
GameEventManager::~GameEventManager() = default;

void GameEventManager::Describe(Engine::Fields& fields) {
    fields.Add("SerializedQwests", &GameEventManager::SerializedQwests)
        .Add("MMMark", &GameEventManager::MMMark)
        .Add("MapMarksListTransform", &GameEventManager::MapMarksListTransform)
        .Add("questPickUps", &GameEventManager::questPickUps)
        .Add("QwestStartPrefab", &GameEventManager::QwestStartPrefab)
        .Add("QwestPointPrefab", &GameEventManager::QwestPointPrefab)
        .Add("QwestVehiclePointPrefab", &GameEventManager::QwestVehiclePointPrefab)
        .Add("AchievmentsReset", &GameEventManager::AchievmentsReset);
}

GameEventManager* GameEventManager::Instance() { return Registered<GameEventManager>().Get(); }

GameEventManager& GameEventManager::Required() {
    GameEventManager* hub = Instance();
    // For callers that cannot go on without a hub; Instance answers null instead.
    if (!hub) throw std::runtime_error("GameEventManager is not initialized");
    return *hub;
}

void GameEventManager::OnWake() {
    // The first hub keeps the registration; a second one does not replace it.
    if (!Registered<GameEventManager>()) Registered<GameEventManager>() = this;
    // All marks are hidden before the quests load, because placing a quest shows its mark again.
    if (MapMarksListTransform)
        for (MarkForMiniMap* mark : MapMarksListTransform->Owner().GetAllInChildren<MarkForMiniMap>()) mark->HideIcon();
    LoadQwests();
    GatherAchievements();
    // A reset works by order: the freshly initialised achievements are saved over the stored ones
    // before loading reads them back.
    if (AchievmentsReset) SaveAchievements();
    LoadAchievements();
    // Built after loading, so that an achievement restored as done no longer receives events.
    for (auto& achievement : allAchievements)
        if (achievement && !achievement->achiveParams.isDone) activeAchievements.push_back(achievement);
}

void GameEventManager::OnDestroy() {
    if (Registered<GameEventManager>().Get() == this) Registered<GameEventManager>().Reset();
    if (UI::UIGame* game = UI::UIGame::Instance()) {
        // The listeners added in OnFrame capture this hub and must not outlive it.
        game->OnExitInMenu.RemoveAll(*this);
        game->OnPausePanelOpen.RemoveAll(*this);
    }
}

void GameEventManager::LoadQwests() {
    std::optional<std::string> text = Engine::Assets::ReadText(SerializedQwests + ".json");
    // Without the list the hub still runs, with no quests loaded.
    if (!text) {
        Engine::Log::Error("GameEventManager: no quest list at \"{}\"", SerializedQwests);
        return;
    }
    std::vector<std::shared_ptr<Qwest>> loaded = QwestSerializer::Read(*text);
    allQwests.insert(allQwests.end(), loaded.begin(), loaded.end());
    std::map<std::string, bool> done = QwestProfile::QwestStatus();
    for (auto& qwest : allQwests) {
        // The presence of the name counts, not the value stored with it.
        if (done.contains(qwest->Name)) continue;
        // A quest with a parent appears once that parent is done. In a chain A, B, C with A done,
        // A is skipped, B is placed, and C waits because B is not recorded yet.
        if (qwest->ParentQwest && !done.contains(qwest->ParentQwest->Name)) continue;
        PlaceQuestOnMap(*qwest);
    }
}

void GameEventManager::GatherAchievements() {
    allAchievements.clear();
    activeAchievements.clear();
    for (Achievement* achievement : Owner().GetAllInChildren<Achievement>()) {
        achievement->Init();
        allAchievements.emplace_back(achievement);
    }
}

void GameEventManager::OnFrame() {
    // The game screen may wake after the hub; it is joined as soon as it exists.
    if (!subscribed && Registered<GameEventManager>().Get() == this)
        if (UI::UIGame* game = UI::UIGame::Instance()) {
            game->OnExitInMenu.Add(*this, [this] { SaveAchievements(); });
            game->OnPausePanelOpen.Add(*this, [this] { SaveAchievements(); });
            subscribed = true;
        }
    MarkForMiniMap* mark = MMMark.Get();
    if (!mark) return;
    if (!mark->Owner().ActiveSelf()) mark->Owner().SetActive(true);
    // Asked anew each frame, so the mark follows a moving target and a change of task. Without a
    // target the icon is hidden but its object stays active.
    Engine::Transform* target = MarkedQwest ? MarkedQwest->GetQwestTarget() : nullptr;
    if (target) {
        mark->GetTransform().SetPosition(target->Position());
        mark->ShowIcon();
    } else
        mark->HideIcon();
}

void GameEventManager::OnApplicationPause(bool paused) {
    // Mobile systems may end a paused application without a quit call, so this can be the last
    // chance to save.
    if (paused) SaveAchievements();
}

void GameEventManager::OnApplicationQuit() { SaveAchievements(); }

bool GameEventManager::IsActive(const Qwest& qwest) const {
    return std::find(ActiveQwests.begin(), ActiveQwests.end(), &qwest) != ActiveQwests.end();
}

bool GameEventManager::IsAvailable(const Qwest& qwest) const {
    return std::find(availableQwests.begin(), availableQwests.end(), &qwest) != availableQwests.end();
}

Qwest* GameEventManager::FindQwest(const std::string& name) const {
    for (auto& qwest : allQwests)
        if (qwest->Name == name) return qwest.get();
    return nullptr;
}

void GameEventManager::StartQwest(Qwest& qwest) {
    // No quest starts while a timed one runs, and a quest that is not on offer, such as one
    // already active, is refused.
    if (CurrentTimeQwest || !IsAvailable(qwest)) return;
    // Listed as active before Init, so that a quest ending inside its own start can be resolved or
    // failed like any other.
    ActiveQwests.push_back(&qwest);
    // Off the map before the quest runs, so that a quest ending inside its own start (a teleport, an item
    // already owned) is put back on the map by its resolution, not taken off after it.
    Erase(availableQwests, &qwest);
    ToggleQwestMark(qwest, false);
    qwest.Init();
    // A quest that ended in Init has left the active list. Going on would mark a finished quest
    // and, if it is timed, block later starts.
    if (!IsActive(qwest)) return;
    MarkedQwest = &qwest;
    RefreshQwestArrow();
    if (qwest.IsTimeQwest()) {
        CurrentTimeQwest = &qwest;
        MarkedQwest = &qwest;
        if (BackgroundMusic* music = BackgroundMusic::Instance()) music->PlayTimeQuestClip();
    }
}

void GameEventManager::MarkFirstActive() {
    // Quests are appended as they start and erasing keeps their order, so the front is the one
    // active longest. With none active the mark and the arrow lose their target.
    MarkedQwest = ActiveQwests.empty() ? nullptr : ActiveQwests.front();
    RefreshQwestArrow();
}

void GameEventManager::QwestFailed(Qwest& qwest) {
    // Makes a repeated failure harmless: the second call finds the quest gone from the active
    // list.
    if (!IsActive(qwest)) return;
    if (BaseTask* task = qwest.GetCurrentTask()) task->Finished();
    Erase(ActiveQwests, &qwest);
    // The arrow moves on after the quest has left the list, or the failed quest could be picked
    // again.
    if (MarkedQwest == &qwest) MarkFirstActive();
    // A failed quest goes back on offer and can be started again from its start point.
    PlaceQuestOnMap(qwest);
    InGameLogManager::Post(MessageType::QuestFailed, qwest.QwestTitle);
    if (PointSoundManager* sounds = PointSoundManager::Instance())
        sounds->PlaySoundAtPoint(Engine::Vec3(0), std::string("QwestFailed"));
    if (CurrentTimeQwest == &qwest) {
        CurrentTimeQwest = nullptr;
        if (BackgroundMusic* music = BackgroundMusic::Instance()) music->StopTimeQuestClip();
    }
}

void GameEventManager::QwestResolved(Qwest& qwest) {
    // While a timed quest runs, the end of any other quest is ignored and that quest stays active.
    if (CurrentTimeQwest && CurrentTimeQwest != &qwest) return;
    if (CurrentTimeQwest == &qwest) {
        CurrentTimeQwest = nullptr;
        if (BackgroundMusic* music = BackgroundMusic::Instance()) music->StopTimeQuestClip();
    }
    nextQuests.clear();
    Erase(ActiveQwests, &qwest);
    // A repeatable quest offers itself again; it is not recorded as done and does not open its
    // successors.
    if (qwest.RepeatableQuest)
        nextQuests.push_back(&qwest);
    else {
        std::map<std::string, bool> status = QwestProfile::QwestStatus();
        // The profile is written just for a name not yet in it, the same test of presence that
        // LoadQwests uses.
        if (!status.contains(qwest.Name)) {
            status[qwest.Name] = true;
            QwestProfile::SetQwestStatus(status);
        }
        nextQuests.insert(nextQuests.end(), qwest.QwestTree.begin(), qwest.QwestTree.end());
    }
    // Walks a copy, because nextQuests is a member that a nested resolution would clear and
    // refill.
    for (Qwest* next : std::vector<Qwest*>(nextQuests)) PlaceQuestOnMap(*next);
    if (MarkedQwest == &qwest) MarkFirstActive();
}

void GameEventManager::PlaceQuestOnMap(Qwest& qwest) {
    // Keeps the list free of duplicates; the start point is made in either case.
    if (!IsAvailable(qwest)) availableQwests.push_back(&qwest);
    GenerateQwestStartPoint(qwest);
}

void GameEventManager::GenerateQwestStartPoint(Qwest& qwest) {
    // Without a prefab or a pool there is no start trigger, but the map mark is still shown.
    if (QwestStart* prefab = QwestStartPrefab.Get(); prefab && PoolManager::Exists()) {
        PoolManager& pools = PoolManager::Instance();
        if (QwestStart* start = pools.GetFromPool(*prefab, qwest.StartPosition)) {
            Engine::Ref<QwestStart> held(start);
            // A returned trigger goes back to the pool for reuse and must not carry its old quest
            // along. The reference guards against a trigger destroyed before the call.
            pools.AddBeforeReturnEvent(&start->Owner(), *this, [held](Engine::SceneObject&) {
                if (QwestStart* trigger = held.Get()) trigger->Qwest.reset();
            });
            // The caller passes a plain reference, so the shared pointer to the same quest is
            // looked up in the hub's own list.
            for (auto& own : allQwests)
                if (own.get() == &qwest) start->Qwest = own;
            start->GetTransform().SetParent(&GetTransform());
            // Set after the parent, so the trigger ends at the start position whatever the change
            // of parent did to it.
            start->GetTransform().SetPosition(qwest.StartPosition);
            // The additional radius enlarges the trigger's scale: 0 leaves it at 1, 2 makes it 3.
            start->GetTransform().SetLocalScale(Engine::Vec3(1 + qwest.AdditionalStartPointRadius));
        }
    }
    ToggleQwestMark(qwest, true);
}

void GameEventManager::ToggleQwestMark(Qwest& qwest, bool show) {
    // An id of -1 means the quest has no map mark.
    if (qwest.MMMarkId == -1) return;
    if (!qwest.MarkForMiniMap && MapMarksListTransform) {
        Engine::SceneObject& list = MapMarksListTransform->Owner();
        // The id is the index of a child in the mark list: with three children, 0 to 2 find a mark
        // and 3 finds none. The result is kept in the quest, so the lookup is not repeated once it
        // succeeds.
        if (size_t(qwest.MMMarkId) < list.ChildCount())
            qwest.MarkForMiniMap = list.ChildObject(size_t(qwest.MMMarkId)).Get<MarkForMiniMap>();
    }
    MarkForMiniMap* mark = qwest.MarkForMiniMap.Get();
    if (!mark) return;
    if (show) {
        mark->GetTransform().SetPosition(qwest.StartPosition);
        mark->Owner().SetActive(true);
        mark->ShowIcon();
    } else {
        mark->HideIcon();
        mark->Owner().SetActive(false);
    }
}

void GameEventManager::RefreshQwestArrow() {
    UIMarkManager* marks = UIMarkManager::Instance();
    if (!marks) return;
    Engine::Transform* target = MarkedQwest ? MarkedQwest->GetQwestTarget() : nullptr;
    // The arrow needs both a target and the player's setting for it; without either it is switched
    // off.
    if (target && QwestProfile::QwestArrow()) {
        marks->SetTargetStaticMark(target);
        marks->ActivateStaticMark(true);
    } else
        marks->ActivateStaticMark(false);
}

void GameEventManager::SaveAchievements() {
    for (auto& achievement : allAchievements)
        if (achievement) achievement->SaveAchiev();
    if (CollectionPickUpsManager* collections = CollectionPickUpsManager::Instance()) collections->SaveCollections();
}

void GameEventManager::LoadAchievements() {
    for (auto& achievement : allAchievements)
        if (achievement) achievement->LoadAchiev();
}

// Forwarding.

void GameEventManager::GameEvent::ByPass(const QwestAction& action) {
    // A timed quest receives the event alone; other active quests make no progress from it.
    if (Qwest* timed = hub_.CurrentTimeQwest) {
        action(*timed);
        return;
    }
    // Runs over a copy, since an action may finish a quest and change ActiveQwests during the
    // loop.
    for (Qwest* qwest : std::vector<Qwest*>(hub_.ActiveQwests)) action(*qwest);
}

void GameEventManager::GameEvent::ByByPass(const AchievementAction& action) {
    // Copied for the same reason; the references let an achievement destroyed by an earlier action
    // be skipped.
    for (auto& achievement : std::vector<Engine::Ref<Achievement>>(hub_.activeAchievements))
        if (Achievement* alive = achievement.Get()) action(*alive);
}

namespace {
// Turns a call on a task into an action on a quest, so that the events below need not check for a
// quest without a current task.
template <class F>
GameEventManager::QwestAction OnTask(F call) {
    return [call](Qwest& qwest) {
        if (BaseTask* task = qwest.GetCurrentTask()) call(*task);
    };
}
} // namespace

void GameEventManager::GameEvent::PlayerDeadEvent(DethType cause) {
    // Tasks learn just that the player died; the actual cause goes to the achievements.
    ByPass(OnTask([](BaseTask& t) { t.PlayerDeadEvent(DethType::None); }));
    ByByPass([cause](Achievement& a) { a.PlayerDeadEvent(cause); });
}

void GameEventManager::GameEvent::NpcKilledEvent(Engine::Vec3 position, Faction victimFaction, HitEntity* victim,
                                                 HitEntity* killer) {
    // A victim or killer destroyed by an earlier listener reads as none.
    Engine::Ref<HitEntity> victimRef(victim), killerRef(killer);
    ByPass(OnTask([&](BaseTask& t) { t.NpcKilledEvent(position, victimFaction, victimRef.Get(), killerRef.Get()); }));
    ByByPass([&](Achievement& a) { a.NpcKilledEvent(position, victimFaction, victimRef.Get(), killerRef.Get()); });
}

void GameEventManager::GameEvent::PickedQwestItemEvent(Engine::Vec3 position, QwestPickupType type, BaseTask* task) {
    // The event reaches the current task of each receiving quest, not just the one passed along,
    // so a receiver has to compare task itself.
    ByPass(OnTask([&](BaseTask& t) { t.PickedQwestItemEvent(position, type, task); }));
    ByByPass([&](Achievement& a) { a.PickedQwestItemEvent(position, type, task); });
}

void GameEventManager::GameEvent::PointReachedEvent(Engine::Vec3 position, BaseTask* task) {
    ByPass(OnTask([&](BaseTask& t) { t.PointReachedEvent(position, task); }));
    ByByPass([&](Achievement& a) { a.PointReachedEvent(position, task); });
}

void GameEventManager::GameEvent::PointReachedByVehicleEvent(Engine::Vec3 position, BaseTask* task,
                                                             Vehicle::DrivableVehicle* vehicle) {
    ByPass(OnTask([&](BaseTask& t) { t.PointReachedByVehicleEvent(position, task, vehicle); }));
    ByByPass([&](Achievement& a) { a.PointReachedByVehicleEvent(position, task, vehicle); });
}

void GameEventManager::GameEvent::GetIntoVehicleEvent(Vehicle::DrivableVehicle* vehicle) {
    ByPass(OnTask([&](BaseTask& t) { t.GetIntoVehicleEvent(vehicle); }));
    ByByPass([&](Achievement& a) { a.GetIntoVehicleEvent(vehicle); });
}

void GameEventManager::GameEvent::GetOutVehicleEvent(Vehicle::DrivableVehicle* vehicle) {
    ByPass(OnTask([&](BaseTask& t) { t.GetOutVehicleEvent(vehicle); }));
    ByByPass([&](Achievement& a) { a.GetOutVehicleEvent(vehicle); });
}

void GameEventManager::GameEvent::PickUpCollectionEvent(const std::string& collection) {
    // Goes to achievements alone, as do the level, shop and vehicle drawing events, so a running
    // timed quest does not hold it back.
    ByByPass([&](Achievement& a) { a.PickUpCollectionEvent(collection); });
}

void GameEventManager::GameEvent::GetLevelEvent(int level) {
    ByByPass([&](Achievement& a) { a.GetLevelEvent(level); });
}

void GameEventManager::GameEvent::GetShopEvent() {
    ByByPass([](Achievement& a) { a.GetShopEvent(); });
}

void GameEventManager::GameEvent::VehicleDrawingEvent(Vehicle::DrivableVehicle* vehicle) {
    ByByPass([&](Achievement& a) { a.VehicleDrawingEvent(vehicle); });
}

void GameEventManager::GameEvent::BuyItemEvent(GameItem* item) {
    // The opposite case: purchases reach quest tasks but no achievement.
    ByPass(OnTask([&](BaseTask& t) { t.BuyItemEvent(item); }));
}

} // namespace Game
