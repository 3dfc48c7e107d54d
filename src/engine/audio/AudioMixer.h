#pragma once
// Named groups that scale the sources routed to them: each group has a volume and a mute switch and
// sits under a parent, so that "Master" scales everything and muting "Effects" (the world's sounds, while
// the game is paused) leaves "Interface" and "Music" audible. The groups belong to the run. Main thread only.
//
//     Master ─┬─ Music
//             ├─ Effects ─┬─ Ambience
//             │           └─ Vehicles
//             └─ Interface

#include <string>
#include <string_view>

namespace Engine::AudioMixer {

/// Adds a group under `parent` (which must exist); an existing group keeps its settings and gets the new parent.
void AddGroup(std::string_view name, std::string_view parent = "Master");
bool HasGroup(std::string_view name);

/// Volume factor 0..1 of this group alone (values outside are clamped). An unknown group logs an error.
void SetVolume(std::string_view group, float volume);
float Volume(std::string_view group);
void SetMuted(std::string_view group, bool muted);
bool Muted(std::string_view group);

/// The group's volume times its parents', or 0 when it or a parent is muted. An unknown group reads as Master.
float EffectiveVolume(std::string_view group);

} // namespace Engine::AudioMixer
