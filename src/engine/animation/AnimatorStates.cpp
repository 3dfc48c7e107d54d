// What game code asks of an animator's states: the current and next state, the clip that plays, and
// switching or cross-fading by name.

#include "engine/animation/Animator.h"

#include "engine/core/Log.h"

namespace Engine {

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return {};
    return InfoOf(layer, layers_[size_t(layer)].Current);
}

AnimatorStateInfo Animator::GetNextStateInfo(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return {};
    return InfoOf(layer, layers_[size_t(layer)].Next);
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < LayerCount() && layers_[size_t(layer)].InTransition();
}

// Considers just the current state, even in mid-transition, and ignores the layer's weight.
// Returns null for a layer out of range or a state without clips.
const AnimationClip* Animator::GetCurrentClip(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return nullptr;
    int state = layers_[size_t(layer)].Current.State;
    const StateBinding& binding = StateOf(layer, state);
    // Fills the shared scratch pose_.BlendWeights for this state. The loop must read it before
    // another ClipWeights call overwrites it.
    ClipWeights(layer, state);
    const AnimationClip* best = nullptr;
    // Starting below zero lets a clip of weight 0 still be chosen. The strict comparison keeps the
    // earlier clip on a tie: weights 0.5, 0.5 give the first.
    float bestWeight = -1;
    for (size_t i = 0; i < binding.Clips.size(); ++i)
        if (pose_.BlendWeights[i] > bestWeight) {
            bestWeight = pose_.BlendWeights[i];
            best = pose_.Clips[size_t(binding.Clips[i])].Clip;
        }
    return best;
}

// A layer of 0 or more confines the search to that layer; a negative one searches from the base
// layer up, and the lowest match wins. Returns -1 when nothing matches or no controller is bound.
int Animator::LayerOf(int stateHash, int layer) const {
    if (!bound_) return -1;
    if (layer >= 0) return bound_->FindStateByHash(layer, stateHash) >= 0 ? layer : -1;
    for (int i = 0; i < LayerCount(); ++i)
        if (bound_->FindStateByHash(i, stateHash) >= 0) return i;
    return -1;
}

void Animator::Play(std::string_view state, int layer, float normalisedTime) {
    Play(NameHash(state), layer, normalisedTime);
}

void Animator::Play(int stateHash, int layer, float normalisedTime) {
    int found = LayerOf(stateHash, layer);
    if (found < 0) {
        Log::Warning("{}: no layer has a state with hash {}", DebugName(), stateHash);
        return;
    }
    // A found layer implies that bound_ is set and that this second lookup succeeds, since LayerOf
    // made the same one.
    Switch(found, bound_->FindStateByHash(found, stateHash), normalisedTime);
}

void Animator::CrossFade(std::string_view state, float seconds, int layer, float normalisedTime) {
    CrossFade(NameHash(state), seconds, layer, normalisedTime);
}

void Animator::CrossFade(int stateHash, float seconds, int layer, float normalisedTime) {
    int found = LayerOf(stateHash, layer);
    if (found < 0) {
        Log::Warning("{}: no layer has a state with hash {}", DebugName(), stateHash);
        return;
    }
    // The null transition marks a cross-fade asked for by code, not one defined in the controller.
    StartTransition(found, bound_->FindStateByHash(found, stateHash), seconds, normalisedTime, nullptr);
}

} // namespace Engine
