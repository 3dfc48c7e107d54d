#pragma once
// One-shot sounds in the world (explosions, hits, landings, klaxons, pick-ups, jingles): a pooled emitter is
// placed, plays a clip picked by kind, by name or given, and goes back to its pool when the clip has ended.

#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace Engine {
class AudioClip;
}

namespace Game {

enum class TypeOfSound {
    None = -1,
    Explosion = 0,
    hit = 1,
    CarHit = 2,
    CarHitHuman = 3,
    CarHitCar = 4,
    Klaxon = 5,
    StrongCarHit = 6,
    KickHumen = 7,
    KickCar = 8,
    KickObj = 9,
    NormalLanding = 10,
    HardLanding = 11,
    RopeShoot = 12,
    Mech = 13,
    TransformationMain = 14,
    GetAchievment = 15,
    GetCollectionItem = 16,
    Fail = 17,
};

class PointSoundManager : public Engine::Component {
public:
    struct AudioClipConfig {
        std::string name;
        Engine::Ref<Engine::SceneObject> specificPointSound; ///< an emitter template of its own, or none
        Engine::Ref<Engine::AudioClip> clip;
        float volume = 1;
        TypeOfSound type = TypeOfSound::None;
        static void Describe(Engine::Fields& fields);
    };

    Engine::Ref<Engine::SceneObject> pointSound;         ///< the default emitter template
    Engine::Ref<Engine::SceneObject> SamplePointSound3D; ///< the emitter template for positional sounds
    float Volume = 1;
    std::vector<AudioClipConfig> AudioClips;

    static void Describe(Engine::Fields& fields);

    /// The registered manager; logs "PointSoundManager is no initialized" and gives null when there is none.
    static PointSoundManager* Instance();

    /// A clip of that kind, picked at random among the table's entries of it; "Wrong type" when there is none.
    void PlaySoundAtPoint(Engine::Vec3 position, TypeOfSound type);
    /// The last entry of that name; "Wrong sound name" when there is none.
    void PlaySoundAtPoint(Engine::Vec3 position, const std::string& soundName);
    void PlaySoundAtPoint(Engine::Vec3 position, Engine::AudioClip* clip, float soundVolume);
    void PlayCustomClipAtPoint(Engine::Vec3 position, Engine::AudioClip* clip, Engine::SceneObject* emitter);
    void Play3DSoundOnPoint(Engine::Vec3 position, Engine::AudioClip* clip);
    void PlaySound(Engine::AudioClip* clip, Engine::Vec3 position, float volume, Engine::SceneObject* emitter);

    float CurrentVolume() const { return currentVolume_; }

private:
    void OnWake() override;
    void OnDestroy() override;
    float currentVolume_ = 1;
};

} // namespace Game
