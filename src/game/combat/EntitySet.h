#pragma once
// A set of scene entities held by handle: membership is a hash look-up, walking keeps the order of joining,
// and an entity that was destroyed counts as absent and is dropped on the next change.

#include "engine/core/Object.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace Game {

template <class T>
class EntitySet {
public:
    bool Contains(const T& entity) const {
        return keys_.contains(Key(entity.GetHandle())) && Engine::IsAlive(entity.GetHandle());
    }
    bool Insert(T& entity) {
        Sweep();
        if (!keys_.insert(Key(entity.GetHandle())).second) return false;
        items_.emplace_back(entity);
        return true;
    }
    bool Erase(const T& entity) {
        if (!keys_.erase(Key(entity.GetHandle()))) return false;
        std::erase_if(items_, [&](const Engine::Ref<T>& e) { return e.GetHandle() == entity.GetHandle(); });
        return true;
    }
    /// The living members in joining order, as a copy: a sweep may change the set while it walks.
    std::vector<T*> Snapshot() const {
        std::vector<T*> living;
        living.reserve(items_.size());
        for (const Engine::Ref<T>& e : items_)
            if (T* entity = e.Get()) living.push_back(entity);
        return living;
    }
    /// The first living member that passes, in joining order.
    template <class Test>
    T* First(Test test) const {
        for (const Engine::Ref<T>& e : items_)
            if (T* entity = e.Get(); entity && test(*entity)) return entity;
        return nullptr;
    }
    size_t Count() const {
        return size_t(std::count_if(items_.begin(), items_.end(), [](const Engine::Ref<T>& e) { return bool(e); }));
    }

private:
    static uint64_t Key(Engine::Handle h) { return (uint64_t(h.Index) << 32) | h.Generation; }
    void Sweep() {
        std::erase_if(items_, [&](const Engine::Ref<T>& e) {
            if (e) return false;
            keys_.erase(Key(e.GetHandle()));
            return true;
        });
    }

    std::vector<Engine::Ref<T>> items_;
    std::unordered_set<uint64_t> keys_;
};

} // namespace Game
