#pragma once
// The two user volumes, sound and music, kept in the profile, with three mute switches and three change
// notifications: sound (everything but music), game sound (the world's sounds, muted while paused) and music.
// Sources follow them through small controllers. Made on first use; lives for the run. Main thread only.

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <functional>

namespace Engine {
class AudioClip;
}

namespace Game {

class SoundManager {
public:
    enum class SoundType { Sound = 0, Music = 1, GameSound = 2 };

    static SoundManager& instance();

    /// Notifies sound and game-sound listeners (0 while muted), then stores the value in the profile.
    void SetSoundValue(float value);
    void SetMusicValue(float value);
    float GetSoundValue() const { return soundValue_; }
    float GetMusicValue() const { return musicValue_; }
    float GetValueByType(SoundType type) const { return type == SoundType::Music ? musicValue_ : soundValue_; }
    void SetValueByType(float value, SoundType type);
    /// Adds a listener that lives as long as `owner`.
    void AddValueChangeByType(SoundType type, const Engine::Object& owner, std::function<void(float)> callback);

    bool SoundMuted() const { return soundMuted_; }
    bool GameSoundMuted() const { return gameSoundMuted_; }
    bool MusicMuted() const { return musicMuted_; }
    void SetSoundMuted(bool muted);
    void SetGameSoundMuted(bool muted);
    void SetMusicMuted(bool muted);

    /// Plays a clip once at a point through the engine's one-shot player, at the music or the sound volume.
    static void PlaySoundAtPosition(Engine::AudioClip* clip, Engine::Vec3 position, SoundType type);

    Engine::Event<float> SoundChanged;
    Engine::Event<float> GameSoundChanged;
    Engine::Event<float> MusicChanged;

    SoundManager();

private:
    bool soundMuted_ = false, gameSoundMuted_ = false, musicMuted_ = false;
    float soundValue_ = 1, musicValue_ = 1;
};

} // namespace Game
