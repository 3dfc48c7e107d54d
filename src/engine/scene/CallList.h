#pragma once
// Calls bound in assets: each names an object (by path, like any reference), an operation of its components
// and a constant argument. Buttons, listeners and clip events use them:
//     "OnClick": [ { "target": "../Menu", "operation": "OpenPanel", "argument": "Settings" } ]

#include "engine/core/Object.h"
#include "engine/scene/Fields.h"

#include <string>
#include <vector>

namespace Engine {

class SceneObject;

struct BoundCall {
    Ref<SceneObject> Target;
    std::string Operation;
    OperationArgument Argument;

    static void Describe(Fields& fields);
};

class CallList {
public:
    std::vector<BoundCall> Calls;

    /// Calls every bound operation in order; a target that is gone or has no such operation is logged.
    void Invoke() const;
    bool Empty() const { return Calls.empty(); }
};

template <>
struct FieldCodec<OperationArgument> {
    static void Load(const Json& j, OperationArgument& v, LoadContext& c);
    static void Copy(const OperationArgument& from, OperationArgument& to, const CopyContext&) { to = from; }
    static void Save(const OperationArgument& v, Json& out);
};

template <>
struct FieldCodec<CallList> {
    static void Load(const Json& j, CallList& v, LoadContext& c) {
        FieldCodec<std::vector<BoundCall>>::Load(j, v.Calls, c);
    }
    static void Copy(const CallList& from, CallList& to, const CopyContext& c) {
        FieldCodec<std::vector<BoundCall>>::Copy(from.Calls, to.Calls, c);
    }
    static void Save(const CallList& v, Json& out) { FieldCodec<std::vector<BoundCall>>::Save(v.Calls, out); }
};

} // namespace Engine
