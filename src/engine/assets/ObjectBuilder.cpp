/*
 * Makes live objects from resolved definitions. Build creates an object, sets its own properties,
 * adds its components and then recurses into its children. A component field that refers to
 * another object by path is only noted by DeferPath, since its target may not exist yet, and
 * Finish fills it in later. Faults go into one list with their place and building mostly carries
 * on, so a single pass can show many. Callers build each root, call Finish once and then Report;
 * each Push needs its Pop, or later messages name the wrong place.
 */
#include "engine/assets/ObjectBuilder.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Templates.h"
#include "engine/core/JsonFull.h"
#include "engine/core/Log.h"
#include "engine/scene/Layers.h"
#include "engine/scene/World.h"

#include <array>

namespace Engine {

namespace {
constexpr std::array<std::string_view, 9> KnownKeys{"name",     "active", "tag",        "layer",   "position",
                                                    "rotation", "scale",  "components", "children"};
bool IsKnownKey(std::string_view key) { return std::find(KnownKeys.begin(), KnownKeys.end(), key) != KnownKeys.end(); }
} // namespace

void ObjectBuilder::Error(std::string_view message) {
    errors_.push_back(file_ + ": " + Place() + ": " + std::string(message));
}

// Path faults are added by Finish, so a report made before it would miss them.
bool ObjectBuilder::Report() const {
    for (auto& error : errors_) Log::Error("{}", error);
    return errors_.empty();
}

// Only objects built through here become roots, the starting points of paths that begin with "/".
// Children go straight to BuildObject and are reached through their root.
SceneObject* ObjectBuilder::Build(const Json& definition, std::string_view name, Scene* scene, Transform* parent) {
    SceneObject* object = BuildObject(definition, name, scene, parent);
    if (object) roots_.push_back(object);
    return object;
}

SceneObject* ObjectBuilder::BuildObject(const Json& definition, std::string_view name, Scene* scene,
                                        Transform* parent) {
    if (!definition.is_object()) {
        Error("an object is described by a JSON object");
        return nullptr;
    }
    // An unknown member is a fault, but the object is still built from the members that are known.
    for (auto& [key, value] : definition.items())
        if (!IsKnownKey(key)) {
            Push(key);
            Error("unknown member \"" + key + "\" of an object");
            Pop();
        }
    std::string objectName(name);
    // A "name" member wins over the key in the parent document. For a scene root it is also the
    // name that "/" paths must use.
    if (definition.contains("name") && definition["name"].is_string()) objectName = definition["name"];
    SceneObject& object = World::Current().CreateObject(objectName, scene, parent);

    if (definition.contains("active")) {
        Push("active");
        bool active = true;
        Codec::LoadBool(definition["active"], active, *this);
        object.SetActive(active);
        Pop();
    }
    if (definition.contains("tag")) {
        Push("tag");
        std::string tag;
        Codec::LoadString(definition["tag"], tag, *this);
        object.SetTag(tag);
        Pop();
    }
    if (definition.contains("layer")) {
        Push("layer");
        std::string layerName;
        Codec::LoadString(definition["layer"], layerName, *this);
        int layer = Layers::FromName(layerName);
        // An empty name that matches no layer is passed over without an error, and the object
        // keeps the layer it had.
        if (layer < 0 && !layerName.empty())
            Error("there is no layer named " + layerName);
        else if (layer >= 0)
            object.SetLayer(layer);
        Pop();
    }
    // Components come after the object's own properties and before its children. While their
    // fields load the object already has its local transform, but nothing below it exists, which
    // is one reason why paths wait for Finish.
    ReadTransform(definition, object);
    if (definition.contains("components")) {
        Push("components");
        ReadComponents(definition["components"], object);
        Pop();
    }
    if (definition.contains("children")) {
        Push("children");
        const Json& children = definition["children"];
        if (!children.is_object())
            Error("children are an object of named definitions");
        else
            for (auto& [childName, child] : children.items()) {
                Push(childName);
                // A child is given its parent alone, without a scene, and is not recorded as a
                // root.
                BuildObject(child, childName, nullptr, &object.GetTransform());
                Pop();
            }
        Pop();
    }
    return &object;
}

void ObjectBuilder::ReadTransform(const Json& definition, SceneObject& object) {
    Transform& t = object.GetTransform();
    if (definition.contains("position")) {
        Push("position");
        Vec3 position{0};
        // Writes three floats starting at x, which relies on x, y and z lying next to each other
        // in Vec3.
        Codec::LoadFloats(definition["position"], &position.x, 3, *this);
        t.SetLocalPosition(position);
        Pop();
    }
    if (definition.contains("rotation")) {
        Push("rotation");
        Quat rotation = Math::Identity;
        Codec::LoadQuat(definition["rotation"], rotation, *this);
        t.SetLocalRotation(rotation);
        Pop();
    }
    if (definition.contains("scale")) {
        Push("scale");
        Vec3 scale{1};
        Codec::LoadFloats(definition["scale"], &scale.x, 3, *this);
        t.SetLocalScale(scale);
        Pop();
    }
}

void ObjectBuilder::ReadComponents(const Json& components, SceneObject& object) {
    if (!components.is_object()) {
        Error("components are an object keyed by component type");
        return;
    }
    for (auto& [typeName, fields] : components.items()) {
        Push(typeName);
        const ComponentType* type = ComponentTypes::Find(typeName);
        if (!type)
            Error("unknown component type \"" + typeName + "\"");
        else if (!type->Create)
            Error("the component type " + typeName + " cannot be placed in an asset");
        else if (!fields.is_object())
            Error("a component's fields are a JSON object");
        else {
            Component& component = object.Add(*type);
            // Marks the object whose fields are being read, so that DeferPath knows where a
            // relative path starts. It is cleared afterwards, and a path reference outside a
            // component's fields is a fault.
            current_ = &object;
            // "enabled" belongs to every component and not to the type's field list, so it is
            // taken out of a copy first. A type without fields therefore still accepts {"enabled":
            // false}.
            Json own = fields;
            if (own.contains("enabled")) {
                Push("enabled");
                bool enabled = true;
                Codec::LoadBool(own["enabled"], enabled, *this);
                component.SetEnabled(enabled);
                own.erase("enabled");
                Pop();
            }
            if (type->FieldList)
                type->FieldList->Load(own, static_cast<Component*>(&component), *this);
            else if (!own.empty())
                Error("the component type " + typeName + " has no fields");
            current_ = nullptr;
        }
        Pop();
    }
}

// The slot is the address of a field in a live component, so that component must stay where it is
// until Finish. The place is stored now because the Push stack will have moved on by then.
void ObjectBuilder::DeferPath(Handle* slot, std::string path, RefPicker pick, std::string_view typeName) {
    if (!current_) {
        Error("a path reference needs an object to start from");
        return;
    }
    deferred_.push_back({slot, current_->GetHandle(), std::move(path), pick, std::string(typeName), Place()});
}

void ObjectBuilder::Finish() {
    for (auto& d : deferred_) {
        // The cast holds because DeferPath stores only handles of scene objects. If the object has
        // gone since, its reference is dropped without an error.
        auto* from = static_cast<SceneObject*>(ObjectTable::Resolve(d.From));
        if (!from) continue;
        SceneObject* target = nullptr;
        std::string_view path = d.Path;
        if (!path.empty() && path.front() == '/') {
            path.remove_prefix(1);
            // From the top of what this builder made: a template's root, or a scene's roots by name.
            for (SceneObject* root : roots_) {
                // In a scene the first step of the path names a root: "/Player/Hand" looks for the
                // root "Player" and then finds "Hand" below it, while "/Player" is the root
                // itself. A template has one top, so its name is left out: "/Hand" is searched
                // from the root, and "/" is the root.
                if (root->GetScene()) {
                    size_t slash = path.find('/');
                    if (root->Name() != path.substr(0, slash)) continue;
                    target = slash == std::string_view::npos ? root : root->Find(path.substr(slash + 1));
                } else {
                    target = path.empty() ? root : root->Find(path);
                }
                // A root of the right name that lacks the rest of the path does not end the
                // search; a later root of the same name gets its turn.
                if (target) break;
            }
        } else {
            target = from->Find(path);
        }
        std::string where = file_ + ": " + d.Place + ": ";
        if (!target) {
            errors_.push_back(where + "nothing is at the path \"" + d.Path + "\" from " + from->Path());
            continue;
        }
        // The picker takes from the target what the field wants, and null means the target has no
        // such thing. In each failing case the slot keeps its earlier value.
        Object* picked = d.Pick(*target);
        if (!picked) {
            errors_.push_back(where + target->Path() + " has no " + d.TypeName);
            continue;
        }
        *d.Slot = picked->GetHandle();
    }
    // The slots are forgotten, so nothing here writes to them once the objects may be gone.
    deferred_.clear();
}

SceneObject* ObjectBuilder::Template(std::string_view name) {
    SceneObject* root = Templates::Get(name);
    if (!root) Error("there is no usable template " + std::string(name));
    return root;
}

// Needs no deferring: shared assets live outside the tree being built, so the reference is looked
// up and type-checked at once.
Object* ObjectBuilder::Asset(std::string_view path, RefTypeCheck check, std::string_view typeName) {
    Engine::Object* asset = Assets::LoadObject(path);
    if (!asset) {
        Error("there is no usable asset " + std::string(path));
        return nullptr;
    }
    if (check && !check(*asset)) {
        Error("the asset " + std::string(path) + " is not a " + std::string(typeName));
        return nullptr;
    }
    return asset;
}

} // namespace Engine
