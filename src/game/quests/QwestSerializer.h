#pragma once
// The quest list as text: one JSON array of quests, parents before their follow-ups. A quest or task that is
// named from several places is written in full once with an "$id" and elsewhere as {"$ref": id}; each task
// names its kind in "$type".

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Game {

class Qwest;
class BaseTask;

class QwestSerializer {
public:
    /// A quest list that cannot be read: the message names the place.
    class ReadError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    static std::vector<std::shared_ptr<Qwest>> Read(const std::string& text);
    static std::string Write(const std::vector<std::shared_ptr<Qwest>>& qwests);

    /// A new task of the kind written as `typeName` ("Game.ReachPointTask"), or null for an unknown kind.
    static std::shared_ptr<BaseTask> MakeTask(const std::string& typeName);
    static std::string TypeNameOf(const BaseTask& task);
};

} // namespace Game
