/*
 * Two tools for arranging scene content. TransformTweaker copies the chosen parts of a pose from
 * one transform to another and, when recursive, walks both trees together, pairing children by
 * name. PrefabsSetuper places copies under its holders and remembers those of its latest run, so
 * they can be removed apart from earlier ones.
 */
#include "game/framework/devaids/TransformTweaker.h"

#include "engine/core/Log.h"
#include "game/framework/stash/ObjectRespawner.h"
#include "game/framework/tools/Extensions.h"

namespace Game::Tools {

static const bool transformTweakerRegistered =
    Engine::Register<TransformTweaker>() && Engine::Register<PrefabsSetuper>();

void TransformTweaker::Describe(Engine::Fields& fields) {
    fields.Add("TargetTransform", &TransformTweaker::TargetTransform)
        .Add("ChangeableTransform", &TransformTweaker::ChangeableTransform)
        .Add("recursive", &TransformTweaker::recursive)
        .Add("copyLocalValue", &TransformTweaker::copyLocalValue)
        .Add("howDeep", &TransformTweaker::howDeep)
        .Add("copyPosition", &TransformTweaker::copyPosition)
        .Add("copyRotation", &TransformTweaker::copyRotation)
        .Add("copyScale", &TransformTweaker::copyScale);
    fields.Operation("Tweak", &TransformTweaker::Tweak);
}

void TransformTweaker::Tweak() {
    if (!TargetTransform || !ChangeableTransform) {
        Engine::Log::Warning("Not set target transform or changable transform");
        return;
    }
    if (!copyPosition && !copyRotation && !copyScale) {
        Engine::Log::Warning("At least one option should be selected in 'what to copy'");
        return;
    }
    // Descend counts in this field for the whole walk, so each Tweak has to start from zero.
    counterDepth_ = 0;
    // Parents are posed before their children here and in Descend. With world values the other
    // order would let a parent's move carry its finished children away.
    Copy(*TargetTransform, *ChangeableTransform);
    if (recursive) Descend(*TargetTransform, *ChangeableTransform);
}

void TransformTweaker::Copy(Engine::Transform& from, Engine::Transform& to) {
    if (copyPosition) {
        if (copyLocalValue)
            to.SetLocalPosition(from.LocalPosition());
        else
            to.SetPosition(from.Position());
    }
    if (copyRotation) {
        if (copyLocalValue)
            to.SetLocalRotation(from.LocalRotation());
        else
            to.SetRotation(from.Rotation());
    }
    // Scale is copied as the local value whatever copyLocalValue says.
    if (copyScale) to.SetLocalScale(from.LocalScale());
}

void TransformTweaker::Descend(Engine::Transform& from, Engine::Transform& to) {
    // The counter never goes back down when a branch is finished, so sibling branches draw on the
    // same allowance.
    if (counterDepth_ > howDeep) return;
    ++counterDepth_;
    for (size_t i = 0; i < to.ChildCount(); ++i) {
        Engine::Transform& child = to.Child(i);
        for (size_t j = 0; j < from.ChildCount(); ++j) {
            Engine::Transform& source = from.Child(j);
            // The first source child with the same name wins, even for several targets of that
            // name. A target child with no match is left alone, along with everything below it.
            if (source.Owner().Name() != child.Owner().Name()) continue;
            Copy(source, child);
            Descend(source, child);
            break;
        }
    }
}

void PrefabsSetuper::Describe(Engine::Fields& fields) {
    fields.Add("Prefab", &PrefabsSetuper::Prefab).Add("Holders", &PrefabsSetuper::Holders);
    fields.Operation("SetMeUp", &PrefabsSetuper::SetMeUp)
        .Operation("DeleteLastCreated", &PrefabsSetuper::DeleteLastCreated)
        .Operation("DeleteAllCreatedPrefabs", &PrefabsSetuper::DeleteAllCreatedPrefabs)
        .Operation("ActivateHolder", &PrefabsSetuper::ActivateHolder);
}

void PrefabsSetuper::SetMeUp() {
    // Only forgets the previous copies; they stay in the scene, out of reach of DeleteLastCreated.
    lastCreated_.clear();
    for (auto& holder : Holders) {
        if (!holder) continue;
        Engine::SceneObject* prefab = Prefab.Get();
        // A respawner's template replaces Prefab even when it is empty, and that holder then gets
        // no copy.
        if (auto* respawner = holder->Owner().Get<ObjectRespawner>()) prefab = respawner->ObjectPrefab.Get();
        if (!prefab) continue;
        Engine::SceneObject& copy = Engine::Instantiate(*prefab, holder->Position(), holder->Rotation(), holder.Get());
        lastCreated_.push_back(&copy);
    }
}

void PrefabsSetuper::DeleteLastCreated() {
    for (auto& copy : lastCreated_)
        if (copy) Engine::Destroy(*copy);
    lastCreated_.clear();
}

void PrefabsSetuper::DeleteAllCreatedPrefabs() {
    // The entries refer to copies under the holders, so the list is emptied along with them. The
    // loop goes by holder because the list knows only the latest run.
    lastCreated_.clear();
    for (auto& holder : Holders)
        if (holder) Extensions::DestroyChildrens(*holder);
}

void PrefabsSetuper::ActivateHolder() {
    // One flag serves all the holders and starts as true, so the first call hides them all,
    // whatever state each was in.
    holdersEnabled_ = !holdersEnabled_;
    for (auto& holder : Holders)
        if (holder) holder->Owner().SetActive(holdersEnabled_);
}

} // namespace Game::Tools
