/*
 * Plays radio stations through the source owned by BackgroundMusic. EnableRadio fetches that
 * source and picks a random station. Switching goes through DisableStation, which notes the clock
 * and clip position on the station, and then EnableStation, which works out from them where the
 * clip would be by now. While the radio is on, the fixed step follows an ended clip with another,
 * and the frame step reads the control and turns the radio off once the player is out of the
 * vehicle. The positions live in the station entries, not in this component.
 */
#include "game/framework/ambience/RadioManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/scene/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/controls/Controls.h"
#include "game/framework/Registered.h"
#include "game/framework/ambience/BackgroundMusic.h"
#include "game/framework/ambience/RadioStation.h"
#include "game/interface/InGameLogManager.h"
#include "game/player/interactions/PlayerInteractionsManager.h"

#include <algorithm>

namespace Game {

static const bool radioManagerRegistered = Engine::Register<RadioManager>() && Engine::RegisterAsset<MusicList>();

void RadioStation::Describe(Engine::Fields& fields) {
    fields.Add("Name", &RadioStation::Name)
        .Add("LogoSprite", &RadioStation::LogoSprite)
        .Add("AudioClips", &RadioStation::AudioClips)
        .Add("TrackNames", &RadioStation::TrackNames);
}

std::string RadioStation::TrackName(size_t index) const {
    if (index < TrackNames.size() && !TrackNames[index].empty()) return TrackNames[index];
    // The index counts from 0 and the title from 1, so the first clip without a title reads Track
    // 1.
    return "Track " + std::to_string(index + 1);
}

void RadioManager::Describe(Engine::Fields& fields) {
    fields.Add("RadioPanel", &RadioManager::RadioPanel)
        .Add("RadioLogoImage", &RadioManager::RadioLogoImage)
        .Add("RadioNameText", &RadioManager::RadioNameText)
        .Add("m_Stations", &RadioManager::m_Stations)
        .Add("BlockRadio", &RadioManager::BlockRadio);
}

RadioManager* RadioManager::Instance() { return Registered<RadioManager>().Get(); }

// The last radio to wake takes over the registration, and OnDestroy clears it only if it still
// belongs to the one being destroyed.
void RadioManager::OnWake() { Registered<RadioManager>() = this; }

void RadioManager::OnDestroy() {
    if (Registered<RadioManager>().Get() == this) Registered<RadioManager>().Reset();
}

RadioStation* RadioManager::Station() {
    // Also covers an empty list, where index 0 is already out of range. Callers treat null as
    // nothing to play.
    if (!m_Stations || currentRadioIndex_ < 0 || currentRadioIndex_ >= m_Stations->Count()) return nullptr;
    return &(*m_Stations)[currentRadioIndex_];
}

void RadioManager::EnableRadio() {
    if (BlockRadio) return;
    if (RadioPanel) RadioPanel->SetActive(true);
    isPlay_ = true;
    // Fetched before EnableStation, which needs the source to start a clip.
    if (BackgroundMusic* music = BackgroundMusic::Instance()) audioSource_ = music->GetAudioSource();
    int count = m_Stations ? m_Stations->Count() : 0;
    currentRadioIndex_ = count > 0 ? Engine::Random::Shared(Engine::RandomStream::Sound).Range(0, count) : 0;
    EnableStation();
}

void RadioManager::DisableRadio() {
    // The source is shared, so a call while the radio is off must not stop music that something
    // else is playing on it.
    if (!isPlay_) return;
    if (RadioPanel) RadioPanel->SetActive(false);
    isPlay_ = false;
    if (audioSource_ && audioSource_->IsPlaying()) audioSource_->Stop();
}

void RadioManager::NextStation() {
    int count = m_Stations ? m_Stations->Count() : 0;
    if (count == 0) return;
    // Must come before the index moves, since it writes the position to whichever station is
    // current.
    DisableStation();
    currentRadioIndex_ = (currentRadioIndex_ + 1) % count;
    EnableStation();
}

void RadioManager::PrevStation() {
    int count = m_Stations ? m_Stations->Count() : 0;
    if (count == 0) return;
    DisableStation();
    // Adding count keeps the left side from going negative: with three stations, 0 becomes (0 + 3
    // - 1) % 3 = 2. In C++ -1 % 3 is -1, which Station would reject.
    currentRadioIndex_ = (currentRadioIndex_ + count - 1) % count;
    EnableStation();
}

void RadioManager::DisableStation() {
    RadioStation* station = Station();
    if (!station) return;
    // EnableStation reads the same fixed-step clock, so the difference between the two readings is
    // the time spent away.
    station->LastTime = float(Engine::Time::FixedNow());
    station->LastClipTime = audioSource_ ? audioSource_->Time() : 0;
}

void RadioManager::EnableStation() {
    RadioStation* station = Station();
    if (!station) return;
    if (RadioLogoImage) RadioLogoImage->Icon = station->LogoSprite;
    if (RadioNameText) RadioNameText->SetText(station->Name);
    if (InGameLogManager* feed = InGameLogManager::Instance())
        feed->RegisterNewMessage(MessageType::RadioName, station->Name);
    int clips = int(station->AudioClips.size());
    if (clips == 0) {
        if (audioSource_) audioSource_->Stop();
        return;
    }
    // The kept index may lie outside the list; at least one clip exists here, so the bounds are
    // valid.
    station->CurrentClipIndex = std::clamp(station->CurrentClipIndex, 0, clips - 1);
    Engine::AudioClip* current = station->AudioClips[size_t(station->CurrentClipIndex)].Get();
    float elapsed = float(Engine::Time::FixedNow()) - station->LastTime;
    float rest = (current ? current->Length() : 0) - station->LastClipTime;
    // For a 200-second clip left at 50 seconds, 150 remain. Back after 30 seconds, 31.5 < 150
    // holds and it resumes at 80. Back after 149 seconds, 150.5 < 150 fails, so another clip is
    // chosen and the offset is 0.
    bool fits = elapsed + ClipOffset < rest;
    float offset = fits ? elapsed + station->LastClipTime : 0;
    // A station not played before changes clip as well. Its offset may then exceed the new clip's
    // length, which TurnClipFromPlace limits.
    if (!fits || !station->StationEnabled)
        station->CurrentClipIndex = GetRandomIndex(0, clips, station->CurrentClipIndex);
    TurnClipFromPlace(offset, false);
    station->StationEnabled = true;
}

void RadioManager::TurnClipFromPlace(float offset, bool stop) {
    if (!audioSource_) return;
    if (stop) {
        if (audioSource_->IsPlaying()) audioSource_->Stop();
        return;
    }
    RadioStation* station = Station();
    if (!station || station->AudioClips.empty()) return;
    Engine::AudioClip* clip = station->AudioClips[size_t(station->CurrentClipIndex)].Get();
    if (!clip) return;
    // A clip shorter than the offset margin starts at its beginning.
    float latest = std::max(0.0f, clip->Length() - ClipOffset);
    // An offset of 0 means no known position and gives a random start. Otherwise the offset is
    // capped: in a 200-second clip, 300 becomes 198.5, which leaves the margin to play.
    float start = offset != 0 ? std::clamp(offset, 0.0f, latest)
                              : Engine::Random::Shared(Engine::RandomStream::Sound).Range(0.0f, latest);
    // If the wanted clip is already playing, only the position is moved. That happens when the
    // list has a single station and a switch leads back to it.
    bool sameClip = audioSource_->Clip.Get() == clip;
    if (!sameClip || !audioSource_->IsPlaying()) {
        audioSource_->Stop();
        audioSource_->Clip = clip;
        audioSource_->Loop = false;
        audioSource_->SetTime(start);
        audioSource_->Play();
    } else {
        audioSource_->SetTime(start);
    }
}

// Draws again until the value differs from the exclusion. The loop can end because at least two
// values are in the range by then; with two clips the result simply alternates.
int RadioManager::GetRandomIndex(int start, int end, int exclusion) {
    if (end - start <= 1) return 0;
    int index = exclusion;
    while (index == exclusion) index = Engine::Random::Shared(Engine::RandomStream::Sound).Range(start, end);
    return index;
}

void RadioManager::NextClip() {
    RadioStation* station = Station();
    // Clips are started without looping, so an idle source means the current one has run out. The
    // next starts from its beginning, unlike a station just tuned in.
    if (!audioSource_ || audioSource_->IsPlaying() || !station || station->AudioClips.empty()) return;
    station->CurrentClipIndex = GetRandomIndex(0, int(station->AudioClips.size()), station->CurrentClipIndex);
    audioSource_->Clip = station->AudioClips[size_t(station->CurrentClipIndex)];
    audioSource_->SetTime(0);
    audioSource_->Play();
}

void RadioManager::OnFixedStep() {
    if (isPlay_) NextClip();
}

void RadioManager::OnFrame() {
    if (!isPlay_) return;
    // However the hero left the seat (getting out, dying at the wheel, a blast), the radio stays in the car.
    if (auto* hub = Character::PlayerInteractionsManager::Instance(); hub && !hub->IsInVehicle()) {
        // This also clears isPlay_, so the fixed step does not start another clip on the stopped
        // source.
        DisableRadio();
        return;
    }
    float input = UI::Controls::GetAxis("Radio");
    // A switch happens when the control is let go, toward the side it was pushed.
    if (input == 0 && prevRadioInput_ > 0) NextStation();
    if (input == 0 && prevRadioInput_ < 0) PrevStation();
    // Kept for the next frame's comparison: readings of 0, 0.5, 1, 0 give one NextStation, on the
    // last. Going straight from 1 to -1 switches nothing until the control returns to 0, and then
    // the switch is to the previous station.
    prevRadioInput_ = input;
}

} // namespace Game
