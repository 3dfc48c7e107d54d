/*
 * Hands out copies of prefabs and takes them back, with one pool per prefab name. A hand-out takes
 * the last vacant copy from storage_, records it in itemsInUse_ by handle and in activeItems_ by
 * age, activates it and calls Init. A return runs the before-return callbacks, deactivates the
 * copy, calls DeInit and makes it vacant again. A pool that runs dry queues a request, which the
 * fixed step works off one copy at a time. The lists and counters describe the same copies and
 * have to change together; DropDestroyed brings them back in line when copies were destroyed
 * elsewhere.
 */
#include "game/framework/pools/PoolManager.h"

#include "engine/core/Log.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/framework/GameManager.h"
#include "game/framework/Registered.h"
#include "game/framework/pools/IInitable.h"

#include <algorithm>
#include <stdexcept>

namespace Game {

namespace {
constexpr float DebugPeriod = 10.0f;   ///< seconds between listings of the copies in use
constexpr float AutoFillPeriod = 0.6f; ///< seconds between two background copies
constexpr long MaxWaitingRefills = 2;  ///< of one pool
} // namespace

static const bool poolManagerRegistered = Engine::Register<PoolManager>({.WakeOrder = -100});

PoolManager& PoolManager::Instance() {
    PoolManager* manager = Registered<PoolManager>().Get();
    if (!manager) throw std::runtime_error("PoolManager is not initialized");
    return *manager;
}

bool PoolManager::Exists() { return bool(Registered<PoolManager>()); }

void PoolManager::OnWake() {
    // The first manager to wake keeps the slot. A later one leaves it alone, and OnDestroy empties
    // it only for the manager that holds it.
    if (!Registered<PoolManager>()) Registered<PoolManager>() = this;
    slowUpdateProc_ = SlowUpdateProc([this] { DebugSlowUpdate(); }, DebugPeriod);
    autoFillUpdateProc_ = SlowUpdateProc([this] { AutoFillSlowUpdate(); }, AutoFillPeriod);
}

void PoolManager::OnDestroy() {
    if (Registered<PoolManager>().Get() == this) Registered<PoolManager>().Reset();
}

void PoolManager::OnFixedStep() {
    slowUpdateProc_.ProceedOnFixedUpdate();
    autoFillUpdateProc_.ProceedOnFixedUpdate();
}

Engine::SceneObject& PoolManager::GetFromPool(Engine::SceneObject& prefab) {
    return GetFromPool(prefab, Engine::Vec3(0), Engine::Math::Identity);
}

Engine::SceneObject& PoolManager::GetFromPool(Engine::SceneObject& prefab, Engine::Vec3 position,
                                              Engine::Quat rotation) {
    // The 2 copies are made on the first request for this name; later calls return at the
    // registration check.
    InitPoolingPrefab(prefab, 2);
    return GetFromPoolNotInitable(prefab.Name(), position, rotation);
}

void PoolManager::InitPoolingPrefab(Engine::SceneObject& prefab, int initialCount) {
    if (poolConfigsByName_.count(prefab.Name())) return;
    if (prefab.Name().find("(Clone)") != std::string::npos)
        throw std::runtime_error("Prefab based objects are only allowed");
    PoolConfig config;
    config.Prefab = &prefab;
    config.InitialCount = initialCount;
    for (auto& component : prefab.Components())
        if (dynamic_cast<IInitable*>(component.get())) config.InitableComponents.push_back(&component->Type());
    InitCustomConfig(prefab.Name(), std::move(config));
}

void PoolManager::InitCustomConfig(const std::string& name, PoolConfig config) {
    Engine::SceneObject& holder = Engine::SceneObject::Create(name + "_Pool", &GetTransform());
    holder.GetTransform().SetPosition(Engine::Vec3(0));
    config.Wrapper = &holder;
    // std::map keeps its elements in place, so the references to this list and to the stored
    // config stay valid when other pools are added.
    auto& vacant = storage_[name];
    // A negative count would turn into a huge size_t here; the loop below simply makes nothing for
    // it.
    vacant.reserve(size_t(std::max(0, config.InitialCount)));
    PoolConfig& stored = poolConfigsByName_[name] = std::move(config);
    for (int i = 0; i < stored.InitialCount; ++i) InitObject(stored, vacant);
}

// Adds one inactive copy, or nothing when the prefab or the holder is gone. A caller that loops
// has to check that the list grew.
void PoolManager::InitObject(PoolConfig& config, std::vector<Engine::Ref<Engine::SceneObject>>& vacant) {
    Engine::SceneObject* prefab = config.Prefab.Get();
    Engine::SceneObject* holder = config.Wrapper.Get();
    if (!prefab || !holder) return;
    Engine::SceneObject& copy = Engine::Instantiate(*prefab, &holder->GetTransform());
    copy.GetTransform().SetPosition(Engine::Vec3(0));
    copy.SetActive(false);
    // Counts vacant copies and those in use alike, so hand-outs and returns leave it unchanged.
    ++TotalItemsCount;
    vacant.emplace_back(&copy);
}

void PoolManager::StockVacant(Engine::SceneObject& prefab, int vacantCount) {
    InitPoolingPrefab(prefab, 2);
    PoolConfig& config = poolConfigsByName_[prefab.Name()];
    auto& vacant = storage_[prefab.Name()];
    // Dead references would otherwise count as vacant copies.
    DropDestroyed();
    // Copies in use count towards the maximum: with 98 in use, none vacant and a maximum of 100, a
    // request for 5 makes 2.
    while (int(vacant.size()) < vacantCount && config.ItemsInUse + int(vacant.size()) < config.MaximumCount) {
        size_t before = vacant.size();
        InitObject(config, vacant);
        // No growth means the prefab or holder is gone, and the loop would never end without this.
        if (vacant.size() == before) break;
    }
}

Engine::SceneObject& PoolManager::GetFromPoolNotInitable(const std::string& name, Engine::Vec3 position,
                                                         Engine::Quat rotation) {
    auto configFound = poolConfigsByName_.find(name);
    if (configFound == poolConfigsByName_.end()) throw std::runtime_error("No such pool named " + name);
    PoolConfig& config = configFound->second;
    auto& vacant = storage_[name];
    // The copy taken below is dereferenced without a check, so dead references have to leave the
    // vacant list first.
    DropDestroyed();
    // Makes one copy on the spot while the pool is below its maximum; at the maximum the list
    // stays empty and the next step takes a copy back.
    if (vacant.empty()) CompleteRequest(name);
    if (vacant.empty()) {
        // Exhausted: the oldest copy of this pool in use is taken back and handed out again, so that callers
        // always get an object and a pool never holds more than its maximum.
        for (auto& ref : activeItems_)
            if (Engine::SceneObject* oldest = ref.Get(); oldest && PrefabOf(*oldest) == config.Prefab.Get()) {
                ReturnToPool(oldest);
                // ReturnToPool erases from activeItems_, which invalidates this loop's iterators,
                // so the loop has to end here.
                break;
            }
        if (vacant.empty()) throw std::runtime_error("the pool " + name + " has no copy to hand out");
    }
    Engine::SceneObject& copy = *vacant.back().Get();
    copy.GetTransform().SetParent(nullptr, true);
    copy.GetTransform().SetPose(position, rotation);
    // Each hand-out gets a new number, by which a delayed return can tell whether the copy has
    // changed hands since.
    itemsInUse_[Key(copy.GetHandle())] = InUse{name, ++handOuts_, false};
    activeItems_.emplace_back(&copy);
    if (IsDebug) debugItemsInUse_[Key(copy.GetHandle())] = Engine::Time::LevelTime();
    vacant.pop_back();
    // A pool that already holds its maximum could never complete a refill; queueing one would only grow the queue.
    // Nor does a pool that runs dry again while two refills of it wait queue a third: a pool in steady use would
    // otherwise add requests faster than they are made, without end.
    if (vacant.empty() && config.ItemsInUse + 1 < config.MaximumCount &&
        std::count_if(fillRequests_.begin(), fillRequests_.end(),
                      [&](const PoolFillRequest& request) { return request.Pool == name; }) < MaxWaitingRefills)
        fillRequests_.push_back({name, RefillSize});
    // Raised after the refill check, hence the + 1 there: with 99 in use and a maximum of 100,
    // this copy is the 100th and no refill is queued.
    ++config.ItemsInUse;
    copy.SetActive(true);
    // Init runs last, on a copy that is placed, recorded as in use and active, so it can rely on
    // its pose and register before-return callbacks.
    CallInit(copy, config, true);
    ++ItemInUseCount;
    return copy;
}

void PoolManager::CallInit(Engine::SceneObject& object, const PoolConfig& config, bool init) {
    for (const Engine::ComponentType* type : config.InitableComponents)
        for (size_t i = 0; i < object.Components().size(); ++i) {
            // Fetched by index, with the size read again each round, so that a component added by
            // Init or DeInit does not break the loop.
            Engine::Component* component = object.Components()[i].get();
            if (!type->IsInstance(*component)) continue;
            if (auto* initable = dynamic_cast<IInitable*>(component)) {
                if (init)
                    initable->Init();
                else
                    initable->DeInit();
            }
        }
}

bool PoolManager::IsInUse(const Engine::SceneObject& object) const {
    return itemsInUse_.count(Key(object.GetHandle())) > 0;
}

bool PoolManager::ReturnToPool(Engine::SceneObject* object) {
    if (!object) return false;
    auto found = itemsInUse_.find(Key(object->GetHandle()));
    // A vacant copy rests under its holder, which hangs below this manager, so returning it twice
    // answers true and does nothing. An object outside this hierarchy gets false.
    if (found == itemsInUse_.end()) return object->GetTransform().IsChildOf(GetTransform());
    // A return from inside the callbacks, the deactivation or DeInit of this very return changes nothing.
    if (found->second.Returning) return true;
    found->second.Returning = true;
    // Copied, because the callbacks below may take or return other objects, and a rehash of
    // itemsInUse_ would invalidate the iterator. The later steps look the record up by key again.
    std::string name = found->second.Pool;
    PoolConfig& config = poolConfigsByName_[name];
    // Runs while the copy is still active and recorded, so that a callback can still ask PrefabOf
    // for its template.
    eventProcessor_.InvokeBeforeReturnToPoolEvents(*object);
    object->SetActive(false);
    --config.ItemsInUse;
    CallInit(*object, config, false);
    // The record has to outlast DeInit, since its Returning mark is what stops nested returns. The
    // copy becomes vacant only afterwards, so a hand-out made from DeInit cannot pick it.
    itemsInUse_.erase(Key(object->GetHandle()));
    std::erase_if(activeItems_, [&](const Engine::Ref<Engine::SceneObject>& o) { return o.Get() == object || !o; });
    debugItemsInUse_.erase(Key(object->GetHandle()));
    storage_[name].emplace_back(object);
    if (Engine::SceneObject* holder = config.Wrapper.Get())
        object->GetTransform().SetParent(&holder->GetTransform(), true);
    object->GetTransform().SetPosition(Engine::Vec3(0));
    --ItemInUseCount;
    return true;
}

bool PoolManager::ReturnToPoolWithDelay(Engine::SceneObject* object, float seconds) {
    if (!object || !IsInUse(*object)) return false;
    // The IsInUse check above ensures that this lookup finds a record instead of adding an empty
    // one.
    StartRoutine(DelayedReturn(object, itemsInUse_[Key(object->GetHandle())].HandOut, seconds));
    return true;
}

// Holds a Ref rather than a pointer, since the copy may be destroyed during the wait.
Engine::Routine PoolManager::DelayedReturn(Engine::Ref<Engine::SceneObject> object, uint64_t handOut, float seconds) {
    co_await Engine::Wait(seconds);
    Engine::SceneObject* copy = object.Get();
    if (!copy) co_return;
    auto found = itemsInUse_.find(Key(copy->GetHandle()));
    // For example, a copy taken as hand-out 7 is returned early and taken again as hand-out 9: the
    // numbers differ, and its new user keeps it.
    if (found != itemsInUse_.end() && found->second.HandOut == handOut) ReturnToPool(copy);
}

void PoolManager::DropDestroyed() {
    for (auto& [name, vacant] : storage_) {
        size_t before = vacant.size();
        std::erase_if(vacant, [](const Engine::Ref<Engine::SceneObject>& o) { return !o; });
        TotalItemsCount -= int(before - vacant.size());
    }
    for (auto it = activeItems_.begin(); it != activeItems_.end();) {
        if (*it) {
            ++it;
            continue;
        }
        it = activeItems_.erase(it);
    }
    for (auto it = itemsInUse_.begin(); it != itemsInUse_.end();) {
        // Undoes Key: 3 * 2^32 + 5 splits back into index 3 and generation 5.
        Engine::Handle handle{uint32_t(it->first >> 32), uint32_t(it->first)};
        if (Engine::IsAlive(handle)) {
            ++it;
            continue;
        }
        // A destroyed copy gets no callbacks and no DeInit here; its records go and the counts
        // drop, including the room it took up in its pool.
        --poolConfigsByName_[it->second.Pool].ItemsInUse;
        --ItemInUseCount;
        --TotalItemsCount;
        debugItemsInUse_.erase(it->first);
        it = itemsInUse_.erase(it);
    }
}

bool PoolManager::AddBeforeReturnEvent(Engine::SceneObject* object, const Engine::Object& owner,
                                       PoolEventProcessor::PoolEvent callback) {
    // For a copy not in use, the callback would linger and run at the end of some later hand-out.
    if (!object || !IsInUse(*object)) return false;
    eventProcessor_.AddBeforeReturnToPoolEvent(*object, owner, std::move(callback));
    return true;
}

Engine::SceneObject* PoolManager::PrefabOf(const Engine::SceneObject& object) const {
    auto found = itemsInUse_.find(Key(object.GetHandle()));
    if (found == itemsInUse_.end()) return nullptr;
    auto config = poolConfigsByName_.find(found->second.Pool);
    return config == poolConfigsByName_.end() ? nullptr : config->second.Prefab.Get();
}

const PoolManager::PoolConfig* PoolManager::GetConfig(const std::string& name) const {
    auto found = poolConfigsByName_.find(name);
    return found == poolConfigsByName_.end() ? nullptr : &found->second;
}

size_t PoolManager::VacantCount(const std::string& name) const {
    auto found = storage_.find(name);
    return found == storage_.end() ? 0 : found->second.size();
}

int PoolManager::CompleteRequest(const std::string& name) {
    // Expects a registered name, because [] would add an empty config for an unknown one.
    PoolConfig& config = poolConfigsByName_[name];
    auto& vacant = storage_[name];
    int inUse = config.ItemsInUse, free = int(vacant.size()), maximum = config.MaximumCount;
    if (inUse >= maximum) {
        Engine::Log::Warning("PoolManager: pool, named {} exceed maximum object count {}", name, maximum);
        return 0;
    }
    // Vacant copies fill the pool too: 60 in use and 40 free make 100, so nothing is added, and no
    // warning is due.
    if (inUse + free >= maximum) return 0;
    InitObject(config, vacant);
    return 1;
}

void PoolManager::AutoFillSlowUpdate() {
    DropDestroyed();
    // A request that can make no copy (its pool is full) or needs none (it holds spares again) is dropped, so
    // that it never blocks the others; all such requests at the front go at once, since they cost nothing, and
    // the first that makes a copy ends the turn.
    while (!fillRequests_.empty()) {
        PoolFillRequest& request = fillRequests_.front();
        // Copies handed back since the pool ran dry stand in for the ones a refill would make: the parked cars
        // placed all over the city at load go back as their streets are put away.
        bool stocked = storage_[request.Pool].size() >= size_t(RefillSize);
        int made = stocked ? 0 : CompleteRequest(request.Pool);
        // A request for 3 goes 3, 2, 1, 0 over three turns, one copy each, unless the pool is
        // stocked or full before that.
        request.ToFillCount -= made;
        // This destroys the entry that request refers to, so only made is read afterwards.
        if (request.ToFillCount <= 0 || made == 0) fillRequests_.pop_front();
        if (made > 0) break;
    }
}

void PoolManager::DebugSlowUpdate() {
    if (!IsDebug) return;
    DebugArray.clear();
    std::string text;
    for (auto& ref : activeItems_)
        if (Engine::SceneObject* object = ref.Get()) {
            auto found = debugItemsInUse_.find(Key(object->GetHandle()));
            // Copies taken while IsDebug was off have no recorded time and are left out.
            if (found == debugItemsInUse_.end()) continue;
            DebugArray.emplace_back(object);
            text += fmt::format("{:.2f} {}\n", found->second, object->DebugName());
        }
    // DebugArray is filled even when the text is not logged.
    if (GameManager::ShowDebugs()) Engine::Log::Info("{}", text);
}

} // namespace Game
