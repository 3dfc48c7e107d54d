#pragma once
// The one list of a class's authored fields. Loading from assets, copying a template with remapped
// references and validation all come from it, so a field is named once:
//
//     static void Describe(Fields& fields) { fields.Add("Arm", &Barrier::Arm).Add("LiftTime", &Barrier::LiftTime); }
//
// A derived class calls its base's Describe first. Records (plain structs held in fields) describe
// themselves the same way.

#include "engine/core/Curve.h"
#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/TypeName.h"

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

namespace Engine {

class Component;
class SceneObject;

/// Picks the object of the wanted type on a scene object found by path (the object, its transform or a component).
using RefPicker = Object* (*)(SceneObject& target);
/// Checks that a non-scene object (a shared asset) is of the wanted type.
using RefTypeCheck = bool (*)(Object& target);

/// What the asset layer supplies while fields are read.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    /// Records a fault at the current place ("file: /components/Car/MaxSpeed: message").
    virtual void Error(std::string_view message) = 0;
    /// A reference by path inside the tree being built, resolved when the whole tree exists.
    virtual void DeferPath(Handle* slot, std::string path, RefPicker pick, std::string_view typeName) = 0;
    /// A template's root object, built on first use; null (with an error) when there is none.
    virtual SceneObject* Template(std::string_view name) = 0;
    /// A shared asset by path (configuration assets); null (with an error) when there is none.
    virtual Object* Asset(std::string_view path, RefTypeCheck check, std::string_view typeName) = 0;

    /// The place in the document, kept as a stack of JSON-pointer tokens.
    void Push(std::string_view token) { place_.emplace_back(token); }
    void Pop() { place_.pop_back(); }
    std::string Place() const;

private:
    std::vector<std::string> place_;
};

/// Maps objects of a copied tree onto their copies.
class CopyContext {
public:
    void Map(const Object& from, Object& to) { map_[Key(from.GetHandle())] = &to; }
    /// The copy of an object inside the tree, or the object itself when it lies outside.
    Handle Remap(Handle handle) const {
        auto found = map_.find(Key(handle));
        return found == map_.end() ? handle : found->second->GetHandle();
    }

private:
    static uint64_t Key(Handle h) { return (uint64_t(h.Index) << 32) | h.Generation; }
    std::unordered_map<uint64_t, Object*> map_;
};

/// Type-erased operations on one field's value.
struct FieldOps {
    void (*Load)(const Json& json, void* value, LoadContext& context);
    void (*Copy)(const void* from, void* to, const CopyContext& context);
    void (*Save)(const void* value, Json& out);
    std::string_view TypeName;
};

struct FieldInfo {
    std::string Name;
    std::function<void*(void* owner)> Address;
    const FieldOps* Ops;
};

/// A constant argument of a named operation.
using OperationArgument = std::variant<std::monostate, bool, int, float, std::string>;

struct OperationInfo {
    std::string Name;
    std::function<void(void* owner, const OperationArgument& argument)> Call;
};

template <class V, class Enable = void>
struct FieldCodec;

class Fields;
template <class T>
const Fields& FieldsOf();

class Fields {
public:
    /// Adds a field. The member may belong to a base class of the type being described.
    template <class C, class V>
    Fields& Add(std::string_view name, V C::*member) {
        FieldInfo info;
        info.Name = std::string(name);
        info.Address = [member](void* owner) -> void* { return &(Owner<C>(owner)->*member); };
        info.Ops = &OpsOf<V>();
        fields_.push_back(std::move(info));
        return *this;
    }

    /// Adds the fields of a described record held in `member` under their own names, as if they were the
    /// owner's: for tuning that several classes share while their assets keep writing it flat.
    template <class C, class R>
    Fields& Inline(R C::*member) {
        for (const FieldInfo& field : FieldsOf<R>().List()) {
            FieldInfo info = field;
            info.Address = [member, inner = field.Address](void* owner) -> void* {
                return inner(&(Owner<C>(owner)->*member));
            };
            fields_.push_back(std::move(info));
        }
        return *this;
    }

    /// An operation that assets and clip events can call by name, with no argument or one constant.
    template <class C>
    Fields& Operation(std::string_view name, void (C::*operation)()) {
        operations_.push_back({std::string(name), [operation](void* owner, const OperationArgument&) {
                                   (Owner<C>(owner)->*operation)();
                               }});
        return *this;
    }
    template <class C, class A>
    Fields& Operation(std::string_view name, void (C::*operation)(A)) {
        using Plain = std::remove_cvref_t<A>;
        operations_.push_back({std::string(name), [operation](void* owner, const OperationArgument& argument) {
                                   (Owner<C>(owner)->*operation)(ArgumentAs<Plain>(argument));
                               }});
        return *this;
    }

    const std::vector<FieldInfo>& List() const { return fields_; }
    const std::vector<OperationInfo>& Operations() const { return operations_; }
    const FieldInfo* Find(std::string_view name) const;
    const OperationInfo* FindOperation(std::string_view name) const;

    /// Reads every member of a JSON object into the record; an unknown member is an error.
    void Load(const Json& json, void* owner, LoadContext& context) const;
    void Copy(const void* from, void* to, const CopyContext& context) const;
    void Save(const void* owner, Json& out) const;

    template <class V>
    static const FieldOps& OpsOf() {
        static const FieldOps ops{
            [](const Json& json, void* value, LoadContext& context) {
                FieldCodec<V>::Load(json, *static_cast<V*>(value), context);
            },
            [](const void* from, void* to, const CopyContext& context) {
                FieldCodec<V>::Copy(*static_cast<const V*>(from), *static_cast<V*>(to), context);
            },
            [](const void* value, Json& out) { FieldCodec<V>::Save(*static_cast<const V*>(value), out); },
            TypeName<V>()};
        return ops;
    }

private:
    // Components are addressed through their Component base, records through their own type.
    template <class C>
    static C* Owner(void* owner) {
        if constexpr (std::is_base_of_v<Component, C>)
            return static_cast<C*>(static_cast<Component*>(owner));
        else
            return static_cast<C*>(owner);
    }
    template <class A>
    static A ArgumentAs(const OperationArgument& argument);

    std::vector<FieldInfo> fields_;
    std::vector<OperationInfo> operations_;
};

template <class A>
A Fields::ArgumentAs(const OperationArgument& argument) {
    if constexpr (std::is_same_v<A, bool>) {
        if (auto* b = std::get_if<bool>(&argument)) return *b;
        if (auto* i = std::get_if<int>(&argument)) return *i != 0;
        return false;
    } else if constexpr (std::is_integral_v<A> || std::is_enum_v<A>) {
        if (auto* i = std::get_if<int>(&argument)) return static_cast<A>(*i);
        if (auto* f = std::get_if<float>(&argument)) return static_cast<A>(Math::ToInt(*f));
        return A{};
    } else if constexpr (std::is_floating_point_v<A>) {
        if (auto* f = std::get_if<float>(&argument)) return static_cast<A>(*f);
        if (auto* i = std::get_if<int>(&argument)) return static_cast<A>(*i);
        return A{};
    } else if constexpr (std::is_convertible_v<std::string, A>) {
        if (auto* s = std::get_if<std::string>(&argument)) return A(*s);
        return A{};
    } else {
        static_assert(sizeof(A) == 0, "operations take no argument, or a bool, number, enumeration or text");
    }
}

/// Whether a type describes its own fields.
template <class T>
concept Described = requires(Fields& fields) {
    T::Describe(fields);
};

/// The field list of a described type, built once.
template <class T>
const Fields& FieldsOf() {
    static const Fields fields = [] {
        Fields f;
        T::Describe(f);
        return f;
    }();
    return fields;
}

// Codecs: the non-template pieces live in Fields.cpp so that headers need no full JSON.
namespace Codec {
void LoadBool(const Json& json, bool& value, LoadContext& context);
void LoadInt(const Json& json, int64_t& value, LoadContext& context);
void LoadDouble(const Json& json, double& value, LoadContext& context);
void LoadString(const Json& json, std::string& value, LoadContext& context);
void LoadFloats(const Json& json, float* values, int count, LoadContext& context);
void LoadColor(const Json& json, Color& value, LoadContext& context);
void LoadQuat(const Json& json, Quat& value, LoadContext& context);
void LoadCurve(const Json& json, Curve& value, LoadContext& context);
void LoadEnum(const Json& json, int& value, std::span<const std::string_view> names, int first, LoadContext& context);
void LoadRef(const Json& json, Handle& value, RefPicker pick, RefTypeCheck check, std::string_view typeName,
             LoadContext& context);
size_t ArraySize(const Json& json, LoadContext& context); ///< 0 with an error when not an array
const Json& ArrayAt(const Json& json, size_t index);
bool IsObject(const Json& json);
std::vector<std::string> ObjectKeys(const Json& json);
const Json& Member(const Json& json, const std::string& key);
void SaveBool(bool v, Json& out);
void SaveInt(int64_t v, Json& out);
void SaveDouble(double v, Json& out);
void SaveString(const std::string& v, Json& out);
void SaveFloats(const float* v, int count, Json& out);
void SaveNull(Json& out);
Json& AppendTo(Json& array); ///< turns `array` into an array if needed and appends a null
Json& MemberOf(Json& object, const std::string& key);
} // namespace Codec

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_same_v<V, bool>>> {
    static void Load(const Json& j, V& v, LoadContext& c) { Codec::LoadBool(j, v, c); }
    static void Copy(const V& from, V& to, const CopyContext&) { to = from; }
    static void Save(const V& v, Json& out) { Codec::SaveBool(v, out); }
};
template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_integral_v<V> && !std::is_same_v<V, bool>>> {
    static void Load(const Json& j, V& v, LoadContext& c) {
        int64_t wide = v;
        Codec::LoadInt(j, wide, c);
        v = static_cast<V>(wide);
    }
    static void Copy(const V& from, V& to, const CopyContext&) { to = from; }
    static void Save(const V& v, Json& out) { Codec::SaveInt(int64_t(v), out); }
};
template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_floating_point_v<V>>> {
    static void Load(const Json& j, V& v, LoadContext& c) {
        double wide = v;
        Codec::LoadDouble(j, wide, c);
        v = static_cast<V>(wide);
    }
    static void Copy(const V& from, V& to, const CopyContext&) { to = from; }
    static void Save(const V& v, Json& out) { Codec::SaveDouble(double(v), out); }
};
template <>
struct FieldCodec<std::string> {
    static void Load(const Json& j, std::string& v, LoadContext& c) { Codec::LoadString(j, v, c); }
    static void Copy(const std::string& from, std::string& to, const CopyContext&) { to = from; }
    static void Save(const std::string& v, Json& out) { Codec::SaveString(v, out); }
};
template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_enum_v<V>>> {
    static void Load(const Json& j, V& v, LoadContext& c) {
        int value = static_cast<int>(v);
        Codec::LoadEnum(j, value, EnumInfo<V>::Names, EnumInfo<V>::First, c);
        v = static_cast<V>(value);
    }
    static void Copy(const V& from, V& to, const CopyContext&) { to = from; }
    static void Save(const V& v, Json& out) { Codec::SaveString(std::string(EnumName(v)), out); }
};
template <glm::length_t N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static void Load(const Json& j, V& v, LoadContext& c) { Codec::LoadFloats(j, &v[0], N, c); }
    static void Copy(const V& from, V& to, const CopyContext&) { to = from; }
    static void Save(const V& v, Json& out) { Codec::SaveFloats(&v[0], N, out); }
};
template <>
struct FieldCodec<Quat> {
    static void Load(const Json& j, Quat& v, LoadContext& c) { Codec::LoadQuat(j, v, c); }
    static void Copy(const Quat& from, Quat& to, const CopyContext&) { to = from; }
    static void Save(const Quat& v, Json& out) {
        Vec3 e = Math::ToEuler(v);
        Codec::SaveFloats(&e[0], 3, out);
    }
};
template <>
struct FieldCodec<Color> {
    static void Load(const Json& j, Color& v, LoadContext& c) { Codec::LoadColor(j, v, c); }
    static void Copy(const Color& from, Color& to, const CopyContext&) { to = from; }
    static void Save(const Color& v, Json& out) { Codec::SaveFloats(&v.r, 4, out); }
};
template <>
struct FieldCodec<Curve> {
    static void Load(const Json& j, Curve& v, LoadContext& c) { Codec::LoadCurve(j, v, c); }
    static void Copy(const Curve& from, Curve& to, const CopyContext&) { to = from; }
    static void Save(const Curve& v, Json& out);
};
template <class V>
struct FieldCodec<std::vector<V>> {
    static void Load(const Json& j, std::vector<V>& v, LoadContext& c) {
        size_t n = Codec::ArraySize(j, c);
        v.clear();
        v.resize(n);
        for (size_t i = 0; i < n; ++i) {
            c.Push(std::to_string(i));
            FieldCodec<V>::Load(Codec::ArrayAt(j, i), v[i], c);
            c.Pop();
        }
    }
    static void Copy(const std::vector<V>& from, std::vector<V>& to, const CopyContext& c) {
        to.resize(from.size());
        for (size_t i = 0; i < from.size(); ++i) FieldCodec<V>::Copy(from[i], to[i], c);
    }
    static void Save(const std::vector<V>& v, Json& out) {
        for (auto& element : v) FieldCodec<V>::Save(element, Codec::AppendTo(out));
    }
};
template <class V, class Compare>
struct FieldCodec<std::map<std::string, V, Compare>> {
    static void Load(const Json& j, std::map<std::string, V, Compare>& v, LoadContext& c) {
        v.clear();
        if (!Codec::IsObject(j)) {
            c.Error("expected an object");
            return;
        }
        for (const std::string& key : Codec::ObjectKeys(j)) {
            c.Push(key);
            FieldCodec<V>::Load(Codec::Member(j, key), v[key], c);
            c.Pop();
        }
    }
    static void Copy(const std::map<std::string, V, Compare>& from, std::map<std::string, V, Compare>& to,
                     const CopyContext& c) {
        to.clear();
        for (auto& [key, value] : from) FieldCodec<V>::Copy(value, to[key], c);
    }
    static void Save(const std::map<std::string, V, Compare>& v, Json& out) {
        for (auto& [key, value] : v) FieldCodec<V>::Save(value, Codec::MemberOf(out, key));
    }
};
template <class V>
struct FieldCodec<V, std::enable_if_t<Described<V> && !std::is_base_of_v<Object, V>>> {
    static void Load(const Json& j, V& v, LoadContext& c) { FieldsOf<V>().Load(j, &v, c); }
    static void Copy(const V& from, V& to, const CopyContext& c) { FieldsOf<V>().Copy(&from, &to, c); }
    static void Save(const V& v, Json& out) { FieldsOf<V>().Save(&v, out); }
};

/// How a Ref<T> field finds its target; the scene layer specialises it for scene objects and components.
template <class T, class Enable = void>
struct RefTarget {
    static constexpr RefPicker Pick = nullptr; // not a scene type: only shared assets
    static bool Check(Object& target) { return dynamic_cast<T*>(&target) != nullptr; }
};

template <class T>
struct FieldCodec<Ref<T>> {
    // A path is resolved after the whole tree is built, straight into the field's handle.
    static void Load(const Json& j, Ref<T>& v, LoadContext& c) {
        Codec::LoadRef(j, v.RawHandle(), RefTarget<T>::Pick, &RefTarget<T>::Check, TypeName<T>(), c);
    }
    static void Copy(const Ref<T>& from, Ref<T>& to, const CopyContext& c) {
        to = Ref<T>::FromHandle(c.Remap(from.GetHandle()));
    }
    static void Save(const Ref<T>& v, Json& out) {
        if (T* target = v.Get())
            Codec::SaveString(target->DebugName(), out);
        else
            Codec::SaveNull(out);
    }
};

} // namespace Engine

#include "engine/scene/Layers.h"

namespace Engine {
namespace Codec {
void LoadLayerMask(const Json& json, LayerMask& value, LoadContext& context);
void SaveLayerMask(const LayerMask& value, Json& out);
} // namespace Codec

/// A mask is written as a list of layer names, or a number.
template <>
struct FieldCodec<LayerMask> {
    static void Load(const Json& j, LayerMask& v, LoadContext& c) { Codec::LoadLayerMask(j, v, c); }
    static void Copy(const LayerMask& from, LayerMask& to, const CopyContext&) { to = from; }
    static void Save(const LayerMask& v, Json& out) { Codec::SaveLayerMask(v, out); }
};
} // namespace Engine

namespace Engine {

/// A field that shares an object made elsewhere (a mesh, a material): named as {"asset": path}, copied by
/// sharing. The type derives from Object and std::enable_shared_from_this.
template <class T>
struct FieldCodec<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Object, T>>> {
    static void Load(const Json& j, std::shared_ptr<T>& v, LoadContext& c) {
        Handle handle;
        Codec::LoadRef(j, handle, nullptr, &RefTarget<T>::Check, TypeName<T>(), c);
        T* target = static_cast<T*>(ObjectTable::Resolve(handle));
        v = target ? target->shared_from_this() : nullptr;
    }
    static void Copy(const std::shared_ptr<T>& from, std::shared_ptr<T>& to, const CopyContext&) { to = from; }
    static void Save(const std::shared_ptr<T>& v, Json& out) {
        if (v)
            Codec::SaveString(v->DebugName(), out);
        else
            Codec::SaveNull(out);
    }
};

} // namespace Engine
