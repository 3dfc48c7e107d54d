// Blending: each layer mixes its states' clips, then lies over the layers below it (within its mask),
// replacing them by its weight or adding to them. Bones that no playing clip keys rest in the base layer and
// show through the layers above.

#include "engine/animation/Animator.h"

#include "engine/scene/Transform.h"

namespace Engine {

void Animator::SamplePose(bool bones) {
    if (bones) {
        std::fill(pose_.Rotation.begin(), pose_.Rotation.end(), Math::Identity);
        std::fill(pose_.Position.begin(), pose_.Position.end(), Math::Zero);
    }
    for (auto& p : pose_.Properties) p.Sum = p.Weight = 0;
    rootDelta_ = Math::Zero;
    rootYaw_ = 0;
    for (int layer = 0; layer < LayerCount(); ++layer) {
        LayerRun& run = layers_[size_t(layer)];
        float layerWeight = layer == 0 ? 1.0f : run.Weight; // the base layer always counts fully
        if (bones) {
            std::fill(pose_.LayerRotation.begin(), pose_.LayerRotation.end(), Math::Identity);
            std::fill(pose_.LayerPosition.begin(), pose_.LayerPosition.end(), Math::Zero);
            std::fill(pose_.LayerWeight.begin(), pose_.LayerWeight.end(), 0.0f);
        }
        float nextWeight = run.InTransition() ? run.Progress : 0.0f;
        SampleState(layer, run.Current, 1 - nextWeight, bones);
        if (run.InTransition()) SampleState(layer, run.Next, nextWeight, bones);
        if (layerWeight <= 0 || !bones) continue;
        const std::vector<bool>& mask = pose_.LayerMasks[size_t(layer)];
        bool additive = bound_->Layers[size_t(layer)].Blending == LayerBlending::Additive;
        for (size_t s = 0; s < pose_.Slots.size(); ++s) {
            if (!mask.empty() && !mask[s]) continue;
            // A bone that none of this layer's clips key shows the layers below; one keyed by only part of
            // the layer's blend (a fade into a state that keys it) leans toward it by that part.
            float keyed = pose_.LayerWeight[s];
            if (keyed <= 0) continue;
            float weight = layerWeight * std::min(keyed, 1.0f);
            Quat rotation = pose_.LayerRotation[s];
            Vec3 position = pose_.LayerPosition[s] / keyed;
            if (additive) {
                pose_.Rotation[s] = pose_.Rotation[s] * Math::Slerp(Math::Identity, rotation, weight);
                pose_.Position[s] += position * weight;
            } else {
                pose_.Rotation[s] = Math::Slerp(pose_.Rotation[s], rotation, weight);
                pose_.Position[s] = Math::Lerp(pose_.Position[s], position, weight);
            }
        }
    }
}

void Animator::SampleState(int layer, const StateRun& run, float weight, bool bones) {
    if (run.State < 0 || weight <= 0) return;
    const StateBinding& binding = StateOf(layer, run.State);
    ClipWeights(layer, run.State);
    float layerWeight = layer == 0 ? 1.0f : layers_[size_t(layer)].Weight;
    CollectEvents(layer, run);
    for (size_t i = 0; i < binding.Clips.size(); ++i) {
        float w = pose_.BlendWeights[i] * weight;
        const ClipBinding& clipBinding = pose_.Clips[size_t(binding.Clips[i])];
        const AnimationClip* clip = clipBinding.Clip;
        if (!clip || w <= 0) continue;
        float time = clip->ClipTime(run.Time);
        auto& tracks = clip->Tracks();
        for (size_t k = 0; bones && k < tracks.size(); ++k) {
            int s = clipBinding.TrackSlots[k];
            if (s < 0) continue;
            float& had = pose_.LayerWeight[size_t(s)];
            Quat rotation = clip->SampleRotation(tracks[k], time);
            Vec3 position = clip->SamplePosition(tracks[k], time);
            float share = w / (had + w);
            pose_.LayerRotation[size_t(s)] =
                had > 0 ? Math::Slerp(pose_.LayerRotation[size_t(s)], rotation, share) : rotation;
            pose_.LayerPosition[size_t(s)] += position * w;
            had += w;
        }
        for (size_t k = 0; k < clip->Properties.size(); ++k) {
            int p = clipBinding.PropertySlots[k];
            if (p < 0) continue;
            pose_.Properties[size_t(p)].Sum += clip->Properties[k].Values.Evaluate(time) * w * layerWeight;
            pose_.Properties[size_t(p)].Weight += w * layerWeight;
        }
        if (layer == 0) {
            Vec3 travel;
            float yaw;
            clip->RootDelta(run.Previous, run.Time, travel, yaw);
            rootDelta_ += travel * w;
            rootYaw_ += yaw * w;
        }
    }
}

void Animator::CollectEvents(int layer, const StateRun& run) {
    const StateBinding& binding = StateOf(layer, run.State);
    if (!binding.Def->Events) return;
    ClipWeights(layer, run.State);
    // Events come from the clip that weighs most, so a blend of two walks steps once, not twice.
    size_t loudest = 0;
    for (size_t i = 1; i < binding.Clips.size(); ++i)
        if (pose_.BlendWeights[i] > pose_.BlendWeights[loudest]) loudest = i;
    if (binding.Clips.empty()) return;
    if (const AnimationClip* clip = pose_.Clips[size_t(binding.Clips[loudest])].Clip)
        clip->ForEachEventBetween(run.Previous, run.Time, [&](const ClipEvent& e) { pendingEvents_.push_back(&e); });
}

void Animator::ApplyPose(bool bones) {
    for (size_t s = 0; bones && s < pose_.Slots.size(); ++s) {
        PoseSlot& slot = pose_.Slots[s];
        if (Transform* bone = slot.Target.Get())
            bone->SetLocalPose(slot.RestPosition + pose_.Position[s], slot.RestRotation * pose_.Rotation[s]);
    }
    for (auto& p : pose_.Properties) {
        Component* target = p.Target.Get();
        if (!target || p.Weight <= 0) continue;
        float value = p.Sum / p.Weight;
        if (p.Value)
            *p.Value = value;
        else if (target->Enabled() != (value >= 0.5f))
            target->SetEnabled(value >= 0.5f);
    }
}

} // namespace Engine
