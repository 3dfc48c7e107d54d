#pragma once
// What opening a device resource gives: the resource, or one plain sentence saying why there is none.
// The sentence is meant for the player and the log; nothing is thrown.

#include <memory>
#include <string>

namespace Engine {

template <class T>
struct Opened {
    std::unique_ptr<T> Value;
    std::string Error;

    static Opened Fail(std::string error) { return Opened{nullptr, std::move(error)}; }
    explicit operator bool() const { return Value != nullptr; }
    T* operator->() const { return Value.get(); }
    T& operator*() const { return *Value; }
};

} // namespace Engine
