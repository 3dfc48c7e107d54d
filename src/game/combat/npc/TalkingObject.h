#pragma once
// A character's voice: a phrase of the asked kind now and then, never two at once.

#include "engine/scene/Component.h"

#include <vector>

namespace Engine {
class AudioClip;
class AudioSource;
} // namespace Engine

namespace Game {

class BaseNPC;

enum class PhraseType { Greeting = 0, Alarm = 1, RunOut = 2, Attack = 3 };

class TalkingObject : public Engine::Component {
public:
    static constexpr float SuccessfulPhraseCooldownCounter = 2; ///< a phrase said blocks the next for this many lengths

    struct Phrase {
        PhraseType Type = PhraseType::Greeting;
        std::vector<Engine::Ref<Engine::AudioClip>> Clips;
        float ChanceToProc = 1; ///< 0..1
        static void Describe(Engine::Fields& fields);
    };

    static void Describe(Engine::Fields& fields);

    std::vector<Phrase> Phrases;

    void TalkPhraseOfType(PhraseType type);
    /// True while the character walks quietly.
    bool IsGreetingAvaible() const;

private:
    void OnWake() override;

    double nextAvaibleTalkTime = 0;
    Engine::Ref<Engine::AudioSource> audioSource;
    Engine::Ref<BaseNPC> parentNPC;
};

} // namespace Game
