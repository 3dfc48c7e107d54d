#pragma once
// Developer tools for laying out scene content: copying poses from one hierarchy onto a same-named one,
// and putting copies of a template (or of each respawner's template) under holders to see them in place.

#include "engine/scene/Component.h"

#include <vector>

namespace Game::Tools {

class TransformTweaker : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> TargetTransform;     ///< copied from
    Engine::Ref<Engine::Transform> ChangeableTransform; ///< copied onto
    bool recursive = false;                             ///< also same-named children, down the tree
    bool copyLocalValue = false;                        ///< local position and rotation instead of world
    int howDeep = 1;                                    ///< parents whose children are visited, at most
    bool copyPosition = true, copyRotation = true, copyScale = false;

    static void Describe(Engine::Fields& fields);

    void Tweak();
    int CounterDepth() const { return counterDepth_; }

private:
    void Copy(Engine::Transform& from, Engine::Transform& to);
    void Descend(Engine::Transform& from, Engine::Transform& to);
    int counterDepth_ = 0;
};

class PrefabsSetuper : public Engine::Component {
public:
    Engine::Ref<Engine::SceneObject> Prefab;
    std::vector<Engine::Ref<Engine::Transform>> Holders;

    static void Describe(Engine::Fields& fields);

    /// A copy under every holder: of its respawner's template where it has one, else of Prefab.
    void SetMeUp();
    void DeleteLastCreated();
    void DeleteAllCreatedPrefabs();
    /// Shows or hides every holder, in turn.
    void ActivateHolder();
    size_t CreatedCount() const { return lastCreated_.size(); }

private:
    bool holdersEnabled_ = true;
    std::vector<Engine::Ref<Engine::SceneObject>> lastCreated_;
};

} // namespace Game::Tools
