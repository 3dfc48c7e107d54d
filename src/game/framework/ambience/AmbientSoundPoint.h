#pragma once
// A zone of the city, a sphere or a box, that plays looped atmosphere clips while the player is inside and
// fades them between each clip's quietest and loudest. A zone nested in a larger one quietens the larger one
// while it plays. The emitters come from the pools and sit under the scene's "AudioSorses" object.

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

#include <string>
#include <vector>

namespace Engine {
class AudioClip;
class AudioSource;
class BoxCollider;
} // namespace Engine

namespace Game {

class AmbientSoundPoint : public Engine::Component {
public:
    enum class ZoneType { Sphere = 0, Box = 1 };

    struct AmbientPoint {
        std::string Name;
        Engine::Ref<Engine::AudioClip> AmbientSound;
        float MaxVolume = 1;
        float MinVolume = 0;
        Engine::Ref<Engine::AudioSource> AudioSource; ///< the emitter's source, once placed
        std::string AudioMixer;                       ///< the mixer group the emitter came with
        float CurrentVolume = 0;

        static void Describe(Engine::Fields& fields);
    };

    static constexpr const char* AmbiantSoundLayerName = "AmbiantSound";
    static constexpr const char* PointsParetName = "AudioSorses";
    static constexpr float MuteLerpSpeed = 0.5f;       ///< share of the way per second
    static constexpr float DetectTimeOut = 0.5f;       ///< seconds between distance checks
    static constexpr float MuteLerpSensitivity = 0.9f; ///< beyond this share of the radius the zone fades out
    static constexpr float SwithOfset = 20;            ///< metres beyond the radius where a box's trigger wakes

    ZoneType CurrZoneType = ZoneType::Sphere;
    float SwitchingDistance = 10; ///< metres: a sphere's radius; a box uses the mean of its sizes
    Engine::Vec3 BoxRect{10};
    Engine::Ref<Engine::SceneObject> AmbiantPointPrefab; ///< the pooled looping emitter
    std::vector<AmbientPoint> AmbientPoints;
    bool IsPlaing = false;

    static void Describe(Engine::Fields& fields);

    bool Muting() const { return muting_; }

private:
    void OnStart() override;
    void OnFrame() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    void Init();
    Engine::Routine Detect();
    Engine::Routine SoftStop();
    /// One fading pass toward the loudest or quietest; true once an entry has got there.
    bool Fade(bool out);
    void PlayAll();
    void StopAll();
    bool IsPlayer(const Engine::Collider& other) const;
    bool FindPlayer();

    Engine::Ref<Engine::Transform> player_;
    Engine::Ref<Engine::Transform> pointsParent_;
    Engine::Ref<Engine::BoxCollider> boxTrigger_;
    std::vector<Engine::Ref<AmbientSoundPoint>> ambientSoundPoints_; ///< this zone and those nested below it
    Engine::RoutineHandle softStop_;
    float currentVolume_ = 1; ///< the game-sound factor
    bool muting_ = false;
};

} // namespace Game
