#pragma once
// Identity of everything that game code may refer to, and the generation-checked handle that refers to it.
// Main thread only: worker threads copy what they need and never hold a Ref.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace Engine {

class Object;

/// A slot in the object table and the generation that the slot had when the handle was taken.
struct Handle {
    uint32_t Index = 0;
    uint32_t Generation = 0; ///< 0 is never a live generation, so a default handle is empty
    bool operator==(const Handle&) const = default;
};

/// Slots are reused, but a slot's generation only grows and the table outlives every run, so a stale
/// handle (even one kept in a static) can never name a newer object.
class ObjectTable {
public:
    static Handle Register(Object* object);
    static void Unregister(Handle handle);
    static Object* Resolve(Handle handle) {
        if (handle.Index >= size_) return nullptr;
        const Slot& slot = slots_[handle.Index];
        return slot.Generation == handle.Generation ? slot.Target : nullptr;
    }

private:
    struct Slot {
        Object* Target = nullptr;
        uint32_t Generation = 1;
        uint32_t NextFree = 0;
    };
    static inline Slot* slots_ = nullptr;
    static inline uint32_t size_ = 0;
    friend struct ObjectTableStorage;
};

/// Thrown when code goes through an empty or stale Ref.
class EmptyRefError : public std::logic_error {
public:
    explicit EmptyRefError(const char* typeName);
};

/// Base of scene objects, components and shared assets.
class Object {
public:
    Object() : handle_(ObjectTable::Register(this)) {}
    virtual ~Object() { ObjectTable::Unregister(handle_); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Handle GetHandle() const { return handle_; }
    /// Where this object is, for logs: "Scene/Root/Child" or "Root/Child:Component".
    virtual std::string DebugName() const { return "object"; }

private:
    Handle handle_;
};

/// Refers to an Object without owning it. Reads as empty once the target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : handle_(target ? Upcast(target)->GetHandle() : Handle{}) {}
    Ref(T& target) : handle_(Upcast(&target)->GetHandle()) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    /// The target, or null when there is none or it has been destroyed.
    T* Get() const {
        Object* object = ObjectTable::Resolve(handle_);
        return object ? static_cast<T*>(object) : nullptr;
    }
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return handle_ == other.handle_ || (!Get() && !other.Get()); }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    /// The same target seen as another type when it is one (dynamic check), else empty.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }
    void Reset() { handle_ = {}; }
    Handle GetHandle() const { return handle_; }
    /// The stored handle itself, for loaders that fill it in later.
    Handle& RawHandle() { return handle_; }
    static Ref FromHandle(Handle handle) {
        Ref ref;
        ref.handle_ = handle;
        return ref;
    }

private:
    static const Object* Upcast(const T* target) { return target; }
    T& Checked() const {
        T* target = Get();
        if (!target) throw EmptyRefError(typeid(T).name());
        return *target;
    }
    Handle handle_;
};

/// True while the object behind the handle exists.
inline bool IsAlive(Handle handle) { return ObjectTable::Resolve(handle) != nullptr; }

} // namespace Engine
