/*
 * Loads and unloads scenes a piece per frame. Load and Unload only queue a request and return an
 * operation to watch; the hook added by Install gives the front request to Step once a frame and
 * removes it when Step returns true, so requests are carried out one at a time in the order made.
 * A load first reads and resolves the whole definition, then builds a batch of roots per frame,
 * and last resolves references, announces the scene and queues its companions. Nothing in the
 * queue moves until Install has been called.
 */
#include "engine/assets/SceneLoading.h"

#include "engine/assets/Assets.h"
#include "engine/assets/ObjectBuilder.h"
#include "engine/assets/Templates.h"
#include "engine/core/FreedMemory.h"
#include "engine/core/JsonFull.h"
#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/scene/World.h"

#include <deque>

namespace Engine {

namespace {

// Root definitions built per frame while a scene loads: a fixed count keeps runs repeatable.
constexpr size_t RootsPerFrame = 64;

// One queued request. An unload uses only Operation and Unload; the rest is the progress of a
// load, which has to survive from frame to frame.
struct PendingLoad {
    std::shared_ptr<SceneOperation> Operation;
    LoadMode Mode = LoadMode::Single;
    bool Unload = false;
    Scene* Target = nullptr;
    std::unique_ptr<ObjectBuilder> Builder;
    // Resolved definitions by root name, held by the request itself; Next is the index of the
    // first one not built yet.
    std::vector<std::pair<std::string, Json>> Roots;
    std::vector<std::string> With; ///< scenes that come along once this one has loaded
    size_t Next = 0;
    bool Started = false;
};

struct LoadingState {
    // Requests can be added while Step is working on the front one, from a Loaded listener for
    // instance. A deque keeps references to its elements valid when something is pushed at the
    // back; a vector would not.
    std::deque<PendingLoad> Queue;
    Event<Scene&, LoadMode> Loaded;
    Event<std::string_view> Unloaded;
};

LoadingState& State() {
    static RunStatic<LoadingState> state;
    return *state;
}

std::string SceneFile(std::string_view name) { return "scenes/" + std::string(name); }

} // namespace

struct SceneLoader {
    // A failed operation also becomes done with progress 1, so whoever waits on it is released;
    // only succeeded_ tells the outcomes apart.
    static void Finish(SceneOperation& op, bool succeeded) {
        op.done_ = true;
        op.succeeded_ = succeeded;
        op.progress_ = 1;
    }
    static void SetProgress(SceneOperation& op, float progress) { op.progress_ = progress; }
    static std::shared_ptr<SceneOperation> Make(std::string_view name) {
        auto op = std::make_shared<SceneOperation>();
        op->scene_ = std::string(name);
        return op;
    }

    // Reads the scene's definition; false (with errors logged) when it cannot.
    static bool Prepare(PendingLoad& load) {
        const std::string& name = load.Operation->SceneName();
        const Json* document = Assets::ReadJson(SceneFile(name));
        if (!document) return false;
        std::string file = SceneFile(name) + ".json";
        if (!document->is_object() || !document->contains("objects") || !(*document)["objects"].is_object()) {
            Log::Error("{}: a scene is {{\"objects\": {{...}}}}", file);
            return false;
        }
        for (auto& [key, value] : document->items())
            if (key != "objects" && key != "with") Log::Error("{}: /{}: unknown member of a scene", file, key);
        if (!ReadWith(*document, file, load.With)) return false;
        for (auto& [rootName, definition] : (*document)["objects"].items()) {
            Json resolved;
            std::string error;
            if (!Templates::Resolve(definition, resolved, &error)) {
                Log::Error("{}: /objects/{}: {}", file, rootName, error);
                return false;
            }
            load.Roots.emplace_back(rootName, std::move(resolved));
        }
        load.Builder = std::make_unique<ObjectBuilder>(file);
        return true;
    }

    // A missing "with" is fine and adds nothing. One entry that is not a string rejects the list
    // before any name is added.
    static bool ReadWith(const Json& document, const std::string& file, std::vector<std::string>& with) {
        auto found = document.find("with");
        if (found == document.end()) return true;
        bool names = found->is_array();
        if (names)
            for (const Json& name : *found) names = names && name.is_string();
        if (!names) {
            Log::Error("{}: /with: a list of scene names", file);
            return false;
        }
        for (const Json& name : *found) with.push_back(name.get<std::string>());
        return true;
    }

    // Queues the scenes that come along with a loaded one, unless they are loaded or on their way.
    static void LoadCompanions(World& world, const PendingLoad& load) {
        for (const std::string& name : load.With) {
            Scene* scene = world.FindScene(name);
            bool queued = false;
            // The scene just loaded is still at the front of the queue, so a scene that lists
            // itself is not loaded again. A name listed twice is found here the second time.
            for (const PendingLoad& other : State().Queue)
                queued = queued || (!other.Unload && other.Operation->SceneName() == name);
            if ((scene && scene->IsLoaded()) || queued) continue;
            // Additive, because a Single load would unload the scene that asked for its company.
            SceneLoading::Load(name, LoadMode::Additive);
        }
    }

    // Returns true once the request is over, whether it worked or not, and false when it needs
    // another frame.
    static bool Step(World& world, PendingLoad& load, size_t budget) {
        if (load.Unload) {
            // The scene is looked up when the request's turn comes, so an unload queued right
            // after the load of the same scene finds it.
            if (Scene* scene = world.FindScene(load.Operation->SceneName())) {
                world.Unload(*scene);
                FreedMemory::ReturnToSystem(); // what the scene held is not asked for again soon
                State().Unloaded(load.Operation->SceneName());
                Finish(*load.Operation, true);
            } else {
                Finish(*load.Operation, false);
            }
            return true;
        }
        if (!load.Started) {
            load.Started = true;
            if (!Prepare(load)) {
                Finish(*load.Operation, false);
                return true;
            }
            if (load.Mode == LoadMode::Single) {
                Scene* kept = &world.KeptScene(); // made before the loop: making it adds a scene
                // Collected first, so that the loop does not walk the world's scene list while
                // Unload may be changing it.
                std::vector<Scene*> old;
                for (auto& scene : world.Scenes())
                    if (scene.get() != kept) old.push_back(scene.get());
                for (Scene* scene : old) world.Unload(*scene);
                if (!old.empty()) FreedMemory::ReturnToSystem();
            }
            // Created after the old scenes were listed, or a Single load would unload its own
            // target.
            load.Target = &world.CreateScene(load.Operation->SceneName());
        }
        // The budget counts root definitions, however many children each has. With 64 a frame, 150
        // roots take three frames: 64, 64 and 22.
        for (size_t n = 0; n < budget && load.Next < load.Roots.size(); ++n, ++load.Next) {
            auto& [rootName, definition] = load.Roots[load.Next];
            load.Builder->Push("objects");
            load.Builder->Push(rootName);
            load.Builder->Build(definition, rootName, load.Target, nullptr);
            load.Builder->Pop();
            load.Builder->Pop();
        }
        // Building covers the first nine tenths: 64 of 150 roots give 0.9 * 64 / 150 = 0.384. The
        // value 1 is left to Finish, and an empty scene skips the division by zero.
        SetProgress(*load.Operation, load.Roots.empty() ? 0.9f : 0.9f * float(load.Next) / float(load.Roots.size()));
        if (load.Next < load.Roots.size()) return false;
        // References are filled in before the world finishes the scene and before listeners see
        // it. Report follows because Finish can add faults of its own.
        load.Builder->Finish();
        bool clean = load.Builder->Report();
        world.FinishLoading(*load.Target);
        if (load.Mode == LoadMode::Single || &world.ActiveScene() == nullptr) world.SetActiveScene(*load.Target);
        // Faults while building do not undo the scene: the operation counts as failed, yet the
        // scene stays and Loaded still fires. The operation is done by the time listeners run.
        Finish(*load.Operation, clean);
        State().Loaded(*load.Target, load.Mode);
        // Comes after the listeners, so a companion that one of them has already queued is not
        // queued twice.
        LoadCompanions(world, load);
        return true;
    }
};

namespace SceneLoading {

std::shared_ptr<SceneOperation> Load(std::string_view name, LoadMode mode) {
    auto op = SceneLoader::Make(name);
    // A missing scene gives an operation that is already done and failed, never null, so callers
    // can wait on the result either way.
    if (!Exists(name)) {
        Log::Error("there is no scene named {}", name);
        SceneLoader::Finish(*op, false);
        return op;
    }
    PendingLoad load;
    load.Operation = op;
    load.Mode = mode;
    State().Queue.push_back(std::move(load));
    return op;
}

// The name is not checked here; if no such scene is loaded when its turn comes, the operation ends
// as failed.
std::shared_ptr<SceneOperation> Unload(std::string_view name) {
    auto op = SceneLoader::Make(name);
    PendingLoad load;
    load.Operation = op;
    load.Unload = true;
    State().Queue.push_back(std::move(load));
    return op;
}

bool Exists(std::string_view name) { return Assets::ReadText(SceneFile(name) + ".json").has_value(); }

Event<Scene&, LoadMode>& Loaded() { return State().Loaded; }
Event<std::string_view>& Unloaded() { return State().Unloaded; }

void Install(World& world) {
    // The hook holds the world by reference, so the world must outlive it.
    world.AddPhaseHook(Phase::BeginFrame, 100, [&world] {
        auto& queue = State().Queue;
        if (queue.empty()) return;
        // Step works on a reference to the front element, so the element may be removed only after
        // Step has returned.
        if (SceneLoader::Step(world, queue.front(), RootsPerFrame)) queue.pop_front();
    });
}

} // namespace SceneLoading

WaitAwaiter WaitFor(std::shared_ptr<SceneOperation> operation) {
    if (!operation) return NextFrame();
    // The condition holds its own shared pointer, so the operation lives on after the queue has
    // dropped the request.
    return WaitUntil([operation] { return operation->IsDone(); });
}

} // namespace Engine
