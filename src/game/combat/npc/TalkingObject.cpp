/*
 * Turns a request for a kind of phrase into a random clip, played by chance. One cooldown spans
 * all kinds, so an alarm asked for during a greeting is dropped, not queued.
 */
#include "game/combat/npc/TalkingObject.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "game/combat/npc/BaseNPC.h"

#include <algorithm>

namespace Game {

static const bool talkingObjectRegistered = Engine::Register<TalkingObject>();

void TalkingObject::Phrase::Describe(Engine::Fields& fields) {
    fields.Add("Type", &Phrase::Type).Add("Clips", &Phrase::Clips).Add("ChanceToProc", &Phrase::ChanceToProc);
}

void TalkingObject::Describe(Engine::Fields& fields) { fields.Add("Phrases", &TalkingObject::Phrases); }

void TalkingObject::OnWake() {
    audioSource = Get<Engine::AudioSource>();
    parentNPC = GetInParent<BaseNPC>(true);
}

// False without a parent character.
bool TalkingObject::IsGreetingAvaible() const {
    return parentNPC && parentNPC->CurrentControllerType() == BaseNPC::NPCControllerType::Simple;
}

void TalkingObject::TalkPhraseOfType(PhraseType type) {
    const double now = Engine::Time::Now();
    if (now < nextAvaibleTalkTime) return;
    auto phrase = std::find_if(Phrases.begin(), Phrases.end(), [&](const Phrase& p) { return p.Type == type; });
    // Leaving here starts no cooldown, so a kind without clips does not hold back the others.
    if (phrase == Phrases.end() || phrase->Clips.empty()) return;
    Engine::Random& random = Engine::Random::Shared(Engine::RandomStream::Sound);
    Engine::AudioClip* clip = phrase->Clips[size_t(random.Range(0, int(phrase->Clips.size())))].Get();
    if (!clip) return;
    // A failed roll also costs one clip length, so frequent requests cannot reroll at once: a 1.5
    // s clip blocks for 1.5 s when silent and 3 s when spoken.
    float wait = clip->Length();
    if (random.Value() <= phrase->ChanceToProc) {
        if (audioSource) audioSource->PlayOneShot(clip);
        wait *= SuccessfulPhraseCooldownCounter;
    }
    nextAvaibleTalkTime = now + wait;
}

} // namespace Game
