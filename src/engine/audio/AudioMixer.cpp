/*
 * Keeps the mixer groups in a map by name, each naming its parent, and works out a source's
 * loudness by walking from its group up to Master. Only Master has no parent, and AddGroup refuses
 * loops, so that walk ends.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/core/Log.h"
#include "engine/core/RunState.h"

#include <algorithm>
#include <map>

namespace Engine::AudioMixer {

namespace {

struct Group {
    std::string Parent; ///< empty for Master
    float Volume = 1;
    bool Muted = false;
};

struct Groups {
    // The transparent comparison lets a string_view be looked up without building a string.
    std::map<std::string, Group, std::less<>> All{
        {"Master", {}},
        {"Music", {"Master"}},
        {"Effects", {"Master"}},
        {"Ambience", {"Effects"}},
        {"Vehicles", {"Effects"}},
        {"Interface", {"Master"}},
    };
};

RunStatic<Groups> groups;

Group* Find(std::string_view name, bool complain) {
    auto found = groups->All.find(name);
    if (found != groups->All.end()) return &found->second;
    if (complain) Log::Error("Unknown mixer group \"{}\"", name);
    return nullptr;
}

} // namespace

void AddGroup(std::string_view name, std::string_view parent) {
    if (!Find(parent, true)) return;
    // A parent under its own child would make the volume walk endless.
    for (std::string_view up = parent; !up.empty(); up = groups->All.find(up)->second.Parent)
        if (up == name) {
            // Moving Effects under Vehicles ends here, as the walk from Vehicles reaches Effects.
            // A group named as its own parent is caught at the first step, and Master can never be
            // moved.
            Log::Error("Mixer group \"{}\" cannot sit under its own child \"{}\"", name, parent);
            return;
        }
    groups->All[std::string(name)].Parent = std::string(parent);
}

bool HasGroup(std::string_view name) { return Find(name, false) != nullptr; }

void SetVolume(std::string_view group, float volume) {
    if (Group* g = Find(group, true)) g->Volume = std::clamp(volume, 0.0f, 1.0f);
}

float Volume(std::string_view group) {
    Group* g = Find(group, true);
    return g ? g->Volume : 0.0f;
}

void SetMuted(std::string_view group, bool muted) {
    if (Group* g = Find(group, true)) g->Muted = muted;
}

bool Muted(std::string_view group) {
    Group* g = Find(group, true);
    return g && g->Muted;
}

float EffectiveVolume(std::string_view group) {
    const Group* g = Find(group, false);
    if (!g) g = Find("Master", false);
    float volume = 1;
    while (g) {
        if (g->Muted) return 0;
        // Vehicles at 0.5 under Effects at 0.8 and Master at 0.5 gives 0.2.
        volume *= g->Volume;
        g = g->Parent.empty() ? nullptr : Find(g->Parent, false);
    }
    return volume;
}

} // namespace Engine::AudioMixer
