/*
 * Runs calls that were bound as data and converts their arguments to and from JSON. Invoke
 * resolves each target at the moment of the call, and a failed call is logged without stopping
 * those after it.
 */
#include "engine/scene/CallList.h"

#include "engine/core/JsonFull.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

void BoundCall::Describe(Fields& fields) {
    fields.Add("target", &BoundCall::Target)
        .Add("operation", &BoundCall::Operation)
        .Add("argument", &BoundCall::Argument);
}

void CallList::Invoke() const {
    for (const BoundCall& call : Calls) {
        SceneObject* target = call.Target.Get();
        if (!target) {
            Log::Error("a bound call to {} has lost its target", call.Operation);
            continue;
        }
        if (!target->CallOperation(call.Operation, call.Argument))
            Log::Error("{} has no operation {}", target->DebugName(), call.Operation);
    }
}

void FieldCodec<OperationArgument>::Load(const Json& j, OperationArgument& v, LoadContext& c) {
    if (j.is_null())
        v = std::monostate{};
    else if (j.is_boolean())
        v = j.get<bool>();
    else if (j.is_number_integer())
        v = j.get<int>();
    else if (j.is_number())
        v = j.get<float>();
    else if (j.is_string())
        v = j.get<std::string>();
    else
        c.Error("an argument is a boolean, a number or a text");
}

void FieldCodec<OperationArgument>::Save(const OperationArgument& v, Json& out) {
    std::visit(
        [&](auto&& value) {
            using V = std::decay_t<decltype(value)>;
            // No argument is written as null, which Load turns back into monostate.
            if constexpr (std::is_same_v<V, std::monostate>)
                out = nullptr;
            else
                out = value;
        },
        v);
}

} // namespace Engine
