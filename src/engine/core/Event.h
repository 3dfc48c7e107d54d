#pragma once
// A multicast notification. Raising calls the listeners present when the raise began, in the order they
// were added, skipping those removed meanwhile and those whose owner is gone. Listeners may add and remove
// listeners (themselves included) from inside the call. Raising allocates nothing.

#include "engine/core/Object.h"

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

/// Identifies a listener that was added without an owner, so that it can be removed again.
struct ListenerId {
    uint64_t Value = 0;
    explicit operator bool() const { return Value != 0; }
};

namespace Detail {
struct OperationKey {
    unsigned char Bytes[16] = {};
    bool Set = false;
    bool operator==(const OperationKey& other) const {
        return Set == other.Set && std::memcmp(Bytes, other.Bytes, sizeof Bytes) == 0;
    }
    template <class P>
    static OperationKey Of(P pointer) {
        static_assert(sizeof(P) <= sizeof(Bytes));
        OperationKey key;
        std::memcpy(key.Bytes, &pointer, sizeof(P));
        key.Set = true;
        return key;
    }
};
uint64_t NextListenerId();
} // namespace Detail

template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    /// A listener that lives as long as `owner` does.
    void Add(const Object& owner, Callback callback) { Push(owner.GetHandle(), true, {}, std::move(callback)); }

    /// A member operation of `owner`; removable with Remove(owner, operation).
    template <class C>
    void Add(C* owner, void (C::*operation)(Args...)) {
        Push(owner->GetHandle(), true, Detail::OperationKey::Of(operation),
             [owner, operation](Args... args) { (owner->*operation)(args...); });
    }

    /// A listener without owner: keep the id to remove it.
    ListenerId Add(Callback callback) { return Push({}, false, {}, std::move(callback)); }

    template <class C>
    void Remove(C* owner, void (C::*operation)(Args...)) {
        RemoveWhere([&](const Listener& l) {
            return l.HasOwner && l.Owner == owner->GetHandle() && l.Operation == Detail::OperationKey::Of(operation);
        });
    }
    void RemoveAll(const Object& owner) {
        RemoveWhere([&](const Listener& l) { return l.HasOwner && l.Owner == owner.GetHandle(); });
    }
    void Remove(ListenerId id) {
        RemoveWhere([&](const Listener& l) { return l.Id == id.Value; });
    }
    void Clear() {
        RemoveWhere([](const Listener&) { return true; });
    }

    void operator()(Args... args) const { Raise(args...); }
    void Raise(Args... args) const {
        size_t count = listeners_.size();
        ++raising_;
        struct Guard {
            const Event* event;
            ~Guard() {
                if (--event->raising_ == 0 && event->dirty_) event->Compact();
            }
        } guard{this};
        for (size_t i = 0; i < count; ++i) {
            Listener* listener = listeners_[i].get();
            if (listener->Removed) continue;
            if (listener->HasOwner && !IsAlive(listener->Owner)) {
                listener->Removed = true;
                dirty_ = true;
                continue;
            }
            listener->Call(args...);
        }
    }

    /// Number of listeners that would be called now.
    size_t Count() const {
        size_t n = 0;
        for (auto& l : listeners_)
            if (!l->Removed && (!l->HasOwner || IsAlive(l->Owner))) ++n;
        return n;
    }
    bool Empty() const { return Count() == 0; }

private:
    struct Listener {
        Handle Owner;
        bool HasOwner = false;
        bool Removed = false;
        Detail::OperationKey Operation;
        uint64_t Id = 0;
        Callback Call;
    };

    ListenerId Push(Handle owner, bool hasOwner, Detail::OperationKey operation, Callback callback) {
        auto listener = std::make_unique<Listener>();
        listener->Owner = owner;
        listener->HasOwner = hasOwner;
        listener->Operation = operation;
        listener->Id = Detail::NextListenerId();
        listener->Call = std::move(callback);
        ListenerId id{listener->Id};
        listeners_.push_back(std::move(listener));
        return id;
    }

    template <class Predicate>
    void RemoveWhere(Predicate predicate) {
        for (auto& l : listeners_)
            if (!l->Removed && predicate(*l)) {
                l->Removed = true;
                dirty_ = true;
            }
        if (raising_ == 0 && dirty_) Compact();
    }

    void Compact() const {
        std::erase_if(listeners_, [](const std::unique_ptr<Listener>& l) { return l->Removed; });
        dirty_ = false;
    }

    mutable std::vector<std::unique_ptr<Listener>> listeners_;
    mutable int raising_ = 0;
    mutable bool dirty_ = false;
};

} // namespace Engine
