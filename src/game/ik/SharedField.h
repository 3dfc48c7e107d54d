#pragma once
// A solver that a component authors by value but shares with the work queued for another thread, so that the
// work keeps it alive when the component goes first (an unloaded world, a changed body, quitting).

#include "engine/scene/Fields.h"

#include <memory>

namespace Game::IK {

template <class T>
class Shared {
public:
    Shared() : value_(Make()) {}
    T& operator*() const { return *value_; }
    T* operator->() const { return value_.get(); }
    T* Get() const { return value_.get(); }
    /// Another owner, for queued work.
    std::shared_ptr<T> Share() const { return value_; }

private:
    /// A value that keeps a weak `self` learns its own owner, so that it can queue itself.
    static std::shared_ptr<T> Make() {
        auto value = std::make_shared<T>();
        if constexpr (requires(T & t) { t.self; }) value->self = value;
        return value;
    }

    std::shared_ptr<T> value_;
};

} // namespace Game::IK

namespace Engine {

/// Read, copied and saved through the shared value's own field list.
template <class T>
struct FieldCodec<Game::IK::Shared<T>> {
    static void Load(const Json& j, Game::IK::Shared<T>& v, LoadContext& c) { FieldsOf<T>().Load(j, v.Get(), c); }
    static void Copy(const Game::IK::Shared<T>& from, Game::IK::Shared<T>& to, const CopyContext& c) {
        FieldsOf<T>().Copy(from.Get(), to.Get(), c);
    }
    static void Save(const Game::IK::Shared<T>& v, Json& out) { FieldsOf<T>().Save(v.Get(), out); }
};

} // namespace Engine
