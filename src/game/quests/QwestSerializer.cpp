/*
 * Turns the JSON quest list into linked quests and tasks, and back. Reading takes two passes: the
 * first creates the objects and notes their "$id" values, the second resolves the links between
 * them, so a reference may point forward or in a circle. Writing likewise numbers all quests and
 * tasks first and then writes each quest in full once, with references in place of pointers. Plain
 * fields go through the field lists in both directions, while rewards, tasks and links are handled
 * by hand. A list that breaks the checks here ends in a ReadError that, for faults inside the
 * list, carries their place.
 */
#include "game/quests/QwestSerializer.h"

#include "engine/core/JsonFull.h"
#include "game/quests/BaseTask.h"
#include "game/quests/Qwest.h"
#include "game/quests/tasks/QuestTasks.h"

#include <functional>
#include <map>
#include <string_view>

namespace Game {

namespace {

// Put before the kind's name when a task is written; on reading it is optional.
constexpr const char* TypePrefix = "Game.";

// Lists the plain fields of Qwest for both directions, so a field added here is read and written
// alike. Rewards, tasks and quest links are absent because Reader and Writer treat them
// separately.
struct QwestFields {
    static void Describe(Engine::Fields& fields) {
        fields.Add("Name", &Qwest::Name)
            .Add("QwestTitle", &Qwest::QwestTitle)
            .Add("ShowQwestCompletePanel", &Qwest::ShowQwestCompletePanel)
            .Add("TimerValue", &Qwest::TimerValue)
            .Add("RepeatableQuest", &Qwest::RepeatableQuest)
            .Add("MMMarkId", &Qwest::MMMarkId)
            .Add("StartPosition", &Qwest::StartPosition)
            .Add("AdditionalStartPointRadius", &Qwest::AdditionalStartPointRadius)
            .Add("StartDialog", &Qwest::StartDialog)
            .Add("EndDialog", &Qwest::EndDialog);
    }
};

/// Faults are collected with their place; the quest list holds no references to scene objects.
class ListContext final : public Engine::LoadContext {
public:
    // Recording a fault does not stop the load; Reader checks the collected errors once the links
    // are made.
    void Error(std::string_view message) override { errors.push_back(Place() + ": " + std::string(message)); }
    void DeferPath(Engine::Handle*, std::string, Engine::RefPicker, std::string_view) override {
        Error("the quest list names no scene objects");
    }
    Engine::SceneObject* Template(std::string_view) override { return nullptr; }
    Engine::Object* Asset(std::string_view, Engine::RefTypeCheck, std::string_view) override { return nullptr; }
    std::vector<std::string> errors;
};

// Vectors are objects of "x", "y", "z" (and "w") in the list, arrays in the field codecs.
Engine::Json VectorsToArrays(const Engine::Json& json) {
    if (json.is_object()) {
        // The member count must match exactly, so an object that merely has x, y and z among other
        // members stays an object. {"x":1,"y":2,"z":3} becomes [1,2,3].
        bool vector = json.contains("x") && json.contains("y") && json.contains("z") &&
                      json.size() == (json.contains("w") ? 4u : 3u);
        if (vector) {
            Engine::Json array = {json["x"], json["y"], json["z"]};
            if (json.contains("w")) array.push_back(json["w"]);
            return array;
        }
        Engine::Json out = Engine::Json::object();
        for (auto& [key, value] : json.items()) out[key] = VectorsToArrays(value);
        return out;
    }
    // Arrays and single values pass through unchanged; the elements of an array are not visited.
    return json;
}

Engine::Json ArraysToVectors(const Engine::Json& json) {
    // The number test keeps other short arrays intact: three relation rewards are an array of
    // three objects and stay one. A plain list of three or four numbers is written as a vector
    // too, and VectorsToArrays turns it back on reading.
    if (json.is_array() && (json.size() == 3 || json.size() == 4) && json[0].is_number()) {
        Engine::Json out = {{"x", json[0]}, {"y", json[1]}, {"z", json[2]}};
        if (json.size() == 4) out["w"] = json[3];
        return out;
    }
    if (json.is_object()) {
        Engine::Json out = Engine::Json::object();
        for (auto& [key, value] : json.items()) out[key] = ArraysToVectors(value);
        return out;
    }
    return json;
}

/// Reads the members that a field list names and leaves the rest.
void LoadNamed(const Engine::Fields& fields, const Engine::Json& json, void* owner, ListContext& context) {
    // A null member is treated like a missing one, and members outside the field list, such as
    // "$id", never reach the codecs. The owner is an untyped pointer, so it must point to the type
    // whose members the list describes.
    Engine::Json picked = Engine::Json::object();
    for (const Engine::FieldInfo& field : fields.List())
        if (json.contains(field.Name) && !json[field.Name].is_null())
            picked[field.Name] = VectorsToArrays(json[field.Name]);
    fields.Load(picked, owner, context);
}

void SaveNamed(const Engine::Fields& fields, const void* owner, Engine::Json& out) {
    // Saved apart and then merged, so members already in the output, such as "$id", are kept.
    Engine::Json saved = Engine::Json::object();
    fields.Save(owner, saved);
    for (auto& [key, value] : saved.items()) out[key] = ArraysToVectors(value);
}

// Reads one list and is then done: the id maps and pending links build up over a single call of
// Read. Ids of quests and of tasks are looked up in separate maps.
class Reader {
public:
    std::vector<std::shared_ptr<Qwest>> Read(const Engine::Json& list) {
        if (!list.is_array()) throw QwestSerializer::ReadError("the quest list is not an array");
        std::vector<std::function<Qwest*()>> order;
        for (size_t i = 0; i < list.size(); ++i) order.push_back(QwestAt(list[i], "/" + std::to_string(i)));
        // By now the whole list has been read and every id is known. Running a link adds no
        // further links, so the loop is not disturbed.
        for (auto& link : links) link();
        std::vector<std::shared_ptr<Qwest>> out;
        // Goes back from raw pointers to their owners, in the order of the list. An entry that is
        // just a "$ref" yields the quest read in full inside another entry; a nested quest is
        // returned only if the top level names it as well.
        for (auto& resolve : order) {
            Qwest* qwest = resolve();
            for (auto& own : owned)
                if (own.get() == qwest) out.push_back(own);
        }
        // Field faults from the whole list end the read here, and the first one is reported.
        if (!context.errors.empty()) throw QwestSerializer::ReadError(context.errors.front());
        return out;
    }

private:
    Qwest* QwestById(const std::string& id, const std::string& place) {
        auto found = qwests.find(id);
        // The place is that of the reference, not of the quest it looks for, so the message leads
        // to the faulty link.
        if (found == qwests.end()) throw QwestSerializer::ReadError(place + ": no quest with $id " + id);
        return found->second;
    }
    BaseTask* TaskById(const Engine::Json& json, const std::string& place) {
        if (json.is_null()) return nullptr;
        // A link may be a "$ref" or an object with its own "$id"; either way just the id is used,
        // and the task must have been read from some quest's TasksList.
        std::string id = json.value("$ref", json.value("$id", std::string()));
        auto found = tasks.find(id);
        if (found == tasks.end()) throw QwestSerializer::ReadError(place + ": no task with $id " + id);
        return found->second;
    }

    /// Reads a full quest now, or defers a reference; the result is known once every link is made.
    std::function<Qwest*()> QwestAt(const Engine::Json& json, const std::string& place) {
        if (json.contains("$ref")) {
            std::string id = json["$ref"].get<std::string>();
            // The id and place are captured by value because this runs after the caller's strings
            // are gone.
            return [this, id, place] { return QwestById(id, place); };
        }
        auto qwest = std::make_shared<Qwest>();
        owned.push_back(qwest);
        Qwest* raw = qwest.get();
        // A repeated "$id" replaces the earlier entry, so links lead to the last quest that
        // carries it.
        if (json.contains("$id")) qwests[json["$id"].get<std::string>()] = raw;
        LoadNamed(Engine::FieldsOf<QwestFields>(), json, raw, context);
        if (json.contains("Rewards"))
            LoadNamed(Engine::FieldsOf<UniversalReward>(), json["Rewards"], &raw->Rewards, context);
        if (json.contains("TasksList"))
            for (size_t i = 0; i < json["TasksList"].size(); ++i)
                raw->TasksList.push_back(TaskAt(json["TasksList"][i], place + "/TasksList/" + std::to_string(i)));
        // Guarantees that Init finds a first task in any quest that comes from the list.
        if (raw->TasksList.empty()) throw QwestSerializer::ReadError(place + ": a quest without tasks");
        if (json.contains("ParentQwest") && !json["ParentQwest"].is_null()) {
            // The parent may itself be written in full here, in which case it is read now; just
            // the pointer waits for the link pass.
            auto parent = QwestAt(json["ParentQwest"], place + "/ParentQwest");
            links.push_back([raw, parent] { raw->ParentQwest = parent(); });
        }
        if (json.contains("QwestTree"))
            for (size_t i = 0; i < json["QwestTree"].size(); ++i) {
                auto next = QwestAt(json["QwestTree"][i], place + "/QwestTree/" + std::to_string(i));
                // Links run in the order they were added, so QwestTree keeps the order of the
                // file.
                links.push_back([raw, next] { raw->QwestTree.push_back(next()); });
            }
        return [raw] { return raw; };
    }

    std::shared_ptr<BaseTask> TaskAt(const Engine::Json& json, const std::string& place) {
        std::string type = json.value("$type", std::string());
        std::shared_ptr<BaseTask> task = QwestSerializer::MakeTask(type);
        if (!task) throw QwestSerializer::ReadError(place + ": unknown task kind \"" + type + "\"");
        if (json.contains("$id")) tasks[json["$id"].get<std::string>()] = task.get();
        LoadNamed(task->FieldList(), json, task.get(), context);
        BaseTask* raw = task.get();
        // The slot is a member of the task, which stays at its heap address however TasksList
        // grows, so the deferred link can hold a reference to it. The JSON is used at once and the
        // link takes its own copy of the target.
        auto link = [this, raw, place, &json](const char* name, BaseTask*& slot) {
            if (json.contains(name)) {
                Engine::Json target = json[name];
                links.push_back([this, &slot, target, place, name] { slot = TaskById(target, place + "/" + name); });
            }
        };
        link("NextTask", raw->NextTask);
        link("PrevTask", raw->PrevTask);
        // Just counter tasks have a ReturnTask; for other kinds the member is ignored.
        if (auto* counter = dynamic_cast<CounterTask*>(raw)) link("ReturnTask", counter->ReturnTask);
        return task;
    }

    ListContext context;
    // Keeps the quests, and through them their tasks, alive while the maps and links below hold
    // raw pointers.
    std::vector<std::shared_ptr<Qwest>> owned;
    std::map<std::string, Qwest*> qwests;
    std::map<std::string, BaseTask*> tasks;
    std::vector<std::function<void()>> links;
};

// Ids come from one counter shared by quests and tasks: a first quest with two tasks takes 1, its
// tasks 2 and 3, and the next quest 4. A link to a quest or task outside the given list makes the
// id lookup throw.
class Writer {
public:
    Engine::Json Write(const std::vector<std::shared_ptr<Qwest>>& list) {
        for (auto& qwest : list) {
            qwestIds[qwest.get()] = std::to_string(nextId++);
            for (auto& task : qwest->TasksList) taskIds[task.get()] = std::to_string(nextId++);
        }
        Engine::Json out = Engine::Json::array();
        for (auto& qwest : list) out.push_back(Full(*qwest));
        return out;
    }

private:
    Engine::Json Ref(const std::string& id) { return Engine::Json{{"$ref", id}}; }
    // A missing task is written as null, which TaskById reads back as a null pointer.
    Engine::Json TaskRef(const BaseTask* task) { return task ? Ref(taskIds.at(task)) : Engine::Json(); }

    Engine::Json Full(const Qwest& qwest) {
        Engine::Json out = Engine::Json::object();
        out["$id"] = qwestIds.at(&qwest);
        SaveNamed(Engine::FieldsOf<QwestFields>(), &qwest, out);
        Engine::Json reward = Engine::Json::object();
        SaveNamed(Engine::FieldsOf<UniversalReward>(), &qwest.Rewards, reward);
        out["Rewards"] = reward;
        // Written as a fixed null; the reader does not look at this member.
        out["MarkForMiniMap"] = nullptr;
        Engine::Json tasks = Engine::Json::array();
        for (auto& task : qwest.TasksList) tasks.push_back(Task(*task));
        out["TasksList"] = tasks;
        out["ParentQwest"] = qwest.ParentQwest ? Ref(qwestIds.at(qwest.ParentQwest)) : Engine::Json();
        Engine::Json tree = Engine::Json::array();
        for (Qwest* next : qwest.QwestTree) tree.push_back(Ref(qwestIds.at(next)));
        out["QwestTree"] = tree;
        return out;
    }

    Engine::Json Task(const BaseTask& task) {
        Engine::Json out = Engine::Json::object();
        out["$id"] = taskIds.at(&task);
        // The type name lets the reader make the right kind before it loads the fields.
        out["$type"] = QwestSerializer::TypeNameOf(task);
        SaveNamed(task.FieldList(), &task, out);
        out["NextTask"] = TaskRef(task.NextTask);
        out["PrevTask"] = TaskRef(task.PrevTask);
        if (auto* counter = dynamic_cast<const CounterTask*>(&task)) out["ReturnTask"] = TaskRef(counter->ReturnTask);
        return out;
    }

    int nextId = 1;
    std::map<const Qwest*, std::string> qwestIds;
    std::map<const BaseTask*, std::string> taskIds;
};

// Gives all kinds the same signature, so the table can hold plain function pointers.
template <class T>
std::shared_ptr<BaseTask> Make() {
    return std::make_shared<T>();
}

// The keys must equal what TypeName returns for each kind, without the prefix, or a written task
// cannot be read again. A new kind needs an entry here.
const std::map<std::string, std::shared_ptr<BaseTask> (*)()>& Kinds() {
    static const std::map<std::string, std::shared_ptr<BaseTask> (*)()> kinds = {
        {"BaseTask", &Make<BaseTask>},
        {"ReachPointTask", &Make<ReachPointTask>},
        {"DriveToPointTask", &Make<DriveToPointTask>},
        {"LeaveACarAtPointTask", &Make<LeaveACarAtPointTask>},
        {"StealAVehicleTask", &Make<StealAVehicleTask>},
        {"CollectItemsTask", &Make<CollectItemsTask>},
        {"CounterTask", &Make<CounterTask>},
        {"ComboTask", &Make<ComboTask>},
        {"MassacreTask", &Make<MassacreTask>},
        {"BuyGameItemTask", &Make<BuyGameItemTask>},
        {"TeleportPlayerToPositionTask", &Make<TeleportPlayerToPositionTask>},
    };
    return kinds;
}

} // namespace

std::shared_ptr<BaseTask> QwestSerializer::MakeTask(const std::string& typeName) {
    std::string_view name = typeName;
    // Both "Game.CounterTask" and "CounterTask" find the counter task. An unknown name gives null,
    // which Reader turns into an error with its place.
    if (name.starts_with(TypePrefix)) name.remove_prefix(std::string_view(TypePrefix).size());
    auto found = Kinds().find(std::string(name));
    return found == Kinds().end() ? nullptr : found->second();
}

std::string QwestSerializer::TypeNameOf(const BaseTask& task) { return TypePrefix + std::string(task.TypeName()); }

std::vector<std::shared_ptr<Qwest>> QwestSerializer::Read(const std::string& text) {
    // Parsing runs with exceptions off, so bad text comes back as a discarded value and is
    // reported as a ReadError like other faults.
    Engine::Json list = Engine::Json::parse(text, nullptr, false);
    if (list.is_discarded()) throw ReadError("the quest list is not JSON");
    return Reader().Read(list);
}

std::string QwestSerializer::Write(const std::vector<std::shared_ptr<Qwest>>& qwests) {
    // Indents by one space per level, which puts members on lines of their own.
    return Writer().Write(qwests).dump(1);
}

} // namespace Game
