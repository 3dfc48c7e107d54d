/*
 * Plays ambience around a point by watching how far the player is from it. Half a second after the
 * start, Init places one pooled emitter per entry and launches Detect, which rechecks the distance
 * twice a second. A sphere starts and stops by that distance, while a box only has its trigger
 * switched there and starts and stops in the trigger callbacks. Detect also sets muting_, which
 * OnFrame hands to Fade as long as the zone plays. The volume heard is the game-sound factor times
 * the entry's own faded level.
 */
#include "game/framework/ambience/AmbientSoundPoint.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/RunState.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/framework/BuildingGuards.h"
#include "game/framework/pools/PoolManager.h"
#include "game/framework/sound/SoundManager.h"

#include <algorithm>

namespace Game {

namespace {
// One layer number shared by the zones. While it is negative, Init leaves the owner on the layer
// it already has.
int& AmbiantSoundLayer() {
    static Engine::RunStatic<int> layer(-1);
    return *layer;
}
constexpr const char* PlayerTag = "Player";
constexpr float Reached = 0.001f;
} // namespace

static const bool ambientSoundPointRegistered = Engine::Register<AmbientSoundPoint>();

void AmbientSoundPoint::AmbientPoint::Describe(Engine::Fields& fields) {
    fields.Add("Name", &AmbientPoint::Name)
        .Add("AmbientSound", &AmbientPoint::AmbientSound)
        .Add("MaxVolume", &AmbientPoint::MaxVolume)
        .Add("MinVolume", &AmbientPoint::MinVolume);
}

void AmbientSoundPoint::Describe(Engine::Fields& fields) {
    fields.Add("CurrZoneType", &AmbientSoundPoint::CurrZoneType)
        .Add("SwitchingDistance", &AmbientSoundPoint::SwitchingDistance)
        .Add("BoxRect", &AmbientSoundPoint::BoxRect)
        .Add("AmbiantPointPrefab", &AmbientSoundPoint::AmbiantPointPrefab)
        .Add("AmbientPoints", &AmbientSoundPoint::AmbientPoints);
}

void AmbientSoundPoint::OnStart() {
    AmbiantSoundLayer() = Engine::Layers::FromName(AmbiantSoundLayerName);
    // Init runs later than the rest of this method, so currentVolume_ already holds the sound
    // setting when Init computes the first emitter volumes.
    Invoke([this] { Init(); }, DetectTimeOut);
    SoundManager& sound = SoundManager::instance();
    currentVolume_ = sound.GetSoundValue();
    // The notified value alone: it already is the new volume (0 while the world is muted).
    sound.GameSoundChanged.Add(*this, [this](float value) { currentVolume_ = value; });
}

void AmbientSoundPoint::Init() {
    // A miss here is made good by Detect, which searches again on each pass until a player turns
    // up.
    FindPlayer();
    if (Engine::SceneObject* parent = Engine::World::Current().FindObject(PointsParetName))
        pointsParent_ = &parent->GetTransform();
    ambientSoundPoints_.clear();
    for (AmbientSoundPoint* zone : Owner().GetAllInChildren<AmbientSoundPoint>(true))
        ambientSoundPoints_.push_back(zone);
    if (AmbiantSoundLayer() >= 0) Owner().SetLayer(AmbiantSoundLayer());
    // A box takes its reach from its size before its emitters are set up, so that they are heard across the
    // box: with the radius it was authored with they would fall silent a few metres from its middle.
    if (CurrZoneType == ZoneType::Box) {
        boxTrigger_ = &Owner().Add<Engine::BoxCollider>();
        boxTrigger_->SetSize(BoxRect);
        boxTrigger_->SetTrigger(true);
        Owner().Add<ActivateOnTriggerStayHack>();
        // A box of 30 x 6 x 24 gets a reach of 60 / 3 = 20 metres, and Detect then enables its
        // trigger within 20 + 20 = 40 metres of the centre.
        SwitchingDistance = (BoxRect.x + BoxRect.y + BoxRect.z) / 3;
    }
    for (size_t i = 0; i < AmbientPoints.size(); ++i) {
        AmbientPoint& entry = AmbientPoints[i];
        if (!AmbiantPointPrefab) break;
        Engine::SceneObject& emitter = PoolManager::Instance().GetFromPool(*AmbiantPointPrefab);
        emitter.GetTransform().SetParent(pointsParent_.Get());
        emitter.GetTransform().SetPosition(GetTransform().Position());
        emitter.SetName(Owner().Name() + "_" + std::to_string(i));
        entry.AudioSource = emitter.Get<Engine::AudioSource>();
        // An entry without a source stays in the list, which is why Fade, PlayAll and StopAll test
        // the source before using it.
        if (!entry.AudioSource) continue;
        entry.AudioMixer = entry.AudioSource->Mixer;
        entry.AudioSource->Clip = entry.AmbientSound;
        // Starting at the quietest level makes the first entry into the zone a fade-in instead of
        // a jump to full volume.
        entry.CurrentVolume = entry.MinVolume;
        entry.AudioSource->Volume = currentVolume_ * entry.MinVolume;
        entry.AudioSource->MaxDistance = SwitchingDistance;
    }
    StartRoutine(Detect());
}

Engine::Routine AmbientSoundPoint::Detect() {
    while (true) {
        co_await Engine::Wait(DetectTimeOut);
        if (!player_ && !FindPlayer()) continue;
        float distance = Engine::Math::Length(player_->Position() - GetTransform().Position());
        if (CurrZoneType == ZoneType::Sphere) {
            // IsPlaing limits Play and Stop to the crossing itself; without it the clips would be
            // told to play again on every pass. At exactly the radius neither branch runs and the
            // state stays as it is.
            if (distance < SwitchingDistance && !IsPlaing) {
                PlayAll();
                IsPlaing = true;
            } else if (distance > SwitchingDistance && IsPlaing) {
                StopAll();
                IsPlaing = false;
            }
        } else if (boxTrigger_) {
            boxTrigger_->SetEnabled(distance < SwitchingDistance + SwithOfset);
        }
        bool otherPlays = false;
        for (auto& zone : ambientSoundPoints_)
            if (zone && zone.Get() != this && zone->IsPlaing) otherPlays = true;
        // With a radius of 10 a sphere starts fading out beyond 9 metres and is stopped beyond 10,
        // so it is already getting quieter when it is cut. The list holds this zone too, hence the
        // check above that skips it.
        muting_ = distance > SwitchingDistance * MuteLerpSensitivity || otherPlays;
    }
}

void AmbientSoundPoint::OnFrame() {
    if (IsPlaing) Fade(muting_);
}

bool AmbientSoundPoint::Fade(bool out) {
    // The step is a share of the remaining way, so the change slows as it nears the target: with
    // frames of 0.02 seconds the step is 0.01, and a level going from 0 to 1 reaches 0.01, then
    // 0.0199.
    float step = Engine::Time::Delta() * MuteLerpSpeed;
    for (AmbientPoint& entry : AmbientPoints) {
        if (!entry.AudioSource) continue;
        float target = out ? entry.MinVolume : entry.MaxVolume;
        entry.CurrentVolume = Engine::Math::Lerp(entry.CurrentVolume, target, step);
        float volume = currentVolume_ * entry.CurrentVolume;
        entry.AudioSource->Volume = volume;
        // The first entry that has arrived ends the pass.
        if (out ? volume <= entry.MinVolume + Reached : volume >= entry.MaxVolume - Reached) return true;
    }
    return false;
}

void AmbientSoundPoint::PlayAll() {
    for (AmbientPoint& entry : AmbientPoints)
        if (entry.AudioSource) entry.AudioSource->Play();
}

void AmbientSoundPoint::StopAll() {
    for (AmbientPoint& entry : AmbientPoints)
        if (entry.AudioSource) entry.AudioSource->Stop();
}

// Takes the first object with the player's tag. When none is found, an earlier player_ is kept,
// and the result tells whether there is one to measure against.
bool AmbientSoundPoint::FindPlayer() {
    std::vector<Engine::SceneObject*> players = Engine::World::Current().FindWithTag(PlayerTag);
    if (!players.empty()) player_ = &players.front()->GetTransform();
    return bool(player_);
}

bool AmbientSoundPoint::IsPlayer(const Engine::Collider& other) const {
    // The tag alone also counts, so a trigger event is recognised before player_ has been found.
    if (player_) return &other.Owner().GetTransform() == player_.Get() || other.Owner().Tag() == PlayerTag;
    return other.Owner().Tag() == PlayerTag;
}

void AmbientSoundPoint::OnTriggerEnter(Engine::Collider& other) {
    if (CurrZoneType != ZoneType::Box || !IsPlayer(other)) return;
    StopRoutine(softStop_); // coming back in while it fades keeps it playing
    PlayAll();
    // From here OnFrame fades again, starting at the level each entry had reached, so coming back
    // during a fade-out causes no jump in volume.
    IsPlaing = true;
}

void AmbientSoundPoint::OnTriggerExit(Engine::Collider& other) {
    if (CurrZoneType != ZoneType::Box || !IsPlayer(other)) return;
    // Cleared before the fade begins: OnFrame then leaves the volumes to SoftStop, and a zone that
    // was quiet because of this one can rise again at its next check.
    IsPlaing = false;
    // Ends a fade still running from an earlier exit, so that two of them never lower the same
    // entries at once.
    StopRoutine(softStop_);
    softStop_ = StartRoutine(SoftStop());
}

// The sources keep playing until Fade reports arrival. A single entry falling from 1 to a
// MinVolume of 0 at full game sound takes about 14 seconds to come within 0.001.
Engine::Routine AmbientSoundPoint::SoftStop() {
    while (!Fade(true)) co_await Engine::NextFrame();
    StopAll();
}

} // namespace Game
