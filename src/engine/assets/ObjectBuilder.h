#pragma once
// Builds object trees from resolved definitions (templates and scenes), reading component fields through
// their field lists and resolving references by path once the whole tree exists.

#include "engine/core/Json.h"
#include "engine/scene/Fields.h"

#include <string>
#include <vector>

namespace Engine {

class Scene;
class SceneObject;
class Transform;

class ObjectBuilder final : public LoadContext {
public:
    /// `file` names the document in error messages.
    explicit ObjectBuilder(std::string file) : file_(std::move(file)) {}

    /// Builds one object (and its children) from a resolved definition, under `parent`, or as a root of
    /// `scene`, or (both null) as a template.
    SceneObject* Build(const Json& definition, std::string_view name, Scene* scene, Transform* parent);
    /// Resolves the references recorded while building; call once, after the last Build.
    void Finish();

    const std::vector<std::string>& Errors() const { return errors_; }
    /// Logs every fault; true when there were none.
    bool Report() const;

    // LoadContext
    void Error(std::string_view message) override;
    void DeferPath(Handle* slot, std::string path, RefPicker pick, std::string_view typeName) override;
    SceneObject* Template(std::string_view name) override;
    Object* Asset(std::string_view path, RefTypeCheck check, std::string_view typeName) override;

private:
    SceneObject* BuildObject(const Json& definition, std::string_view name, Scene* scene, Transform* parent);
    void ReadTransform(const Json& definition, SceneObject& object);
    void ReadComponents(const Json& components, SceneObject& object);

    struct Deferred {
        Handle* Slot;
        Handle From; ///< the object that holds the field; paths start there
        std::string Path;
        RefPicker Pick;
        std::string TypeName;
        std::string Place;
    };
    std::string file_;
    std::vector<std::string> errors_;
    std::vector<Deferred> deferred_;
    std::vector<SceneObject*> roots_;
    SceneObject* current_ = nullptr;
};

} // namespace Engine
