/*
 * Decides at start whether a consent panel is needed, mutes the music while it is up and reports
 * each step to the analytics front. Confirm hides the panel and starts a routine that plays a
 * chime, brings the music back and switches the object off. The mutedMusic_ flag records that this
 * object did the muting, so the routine and OnDestroy do not both undo it.
 */
#include "game/ads/PrivacyViewController.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Widget.h"
#include "game/ads/IAnalyticsManager.h"
#include "game/framework/profile/BaseProfile.h"
#include "game/framework/sound/SoundManager.h"

namespace Game {

static const bool privacyViewControllerRegistered = Engine::Register<PrivacyViewController>();

namespace {
void Report(std::string_view what) {
    BaseAnalyticsManager::Instance().SendEvent(AnalyticEventActionType::AM, "PPolicy", what);
}
} // namespace

void PrivacyViewController::Describe(Engine::Fields& fields) {
    fields.Add("m_Link", &PrivacyViewController::m_Link)
        .Add("m_CanvasGroup", &PrivacyViewController::m_CanvasGroup)
        .Add("m_AcceptSound", &PrivacyViewController::m_AcceptSound);
    fields.Operation("Confirm", &PrivacyViewController::Confirm)
        .Operation("OpenLink", &PrivacyViewController::OpenLink);
}

// Keeps the panel invisible and unresponsive until OnStart has read the profile.
void PrivacyViewController::OnWake() { ShowPanel(false); }

void PrivacyViewController::OnStart() {
    const bool deviceTested = BaseProfile::ResolveValue<bool>("PerformanceDetected", false);
    // A missing value counts as accepted. The panel appears only when this is stored as false and
    // PerformanceDetected as true; with neither stored, the object switches itself off.
    const bool accepted = BaseProfile::ResolveValue<bool>("PrivacyPolicyAcceptedKey", true);
    if (accepted || !deviceTested) {
        Owner().SetActive(false);
        return;
    }
    SoundManager::instance().SetMusicMuted(true);
    mutedMusic_ = true;
    ShowPanel(true);
    Report("Showed");
}

void PrivacyViewController::ShowPanel(bool show) {
    if (!m_CanvasGroup) return;
    m_CanvasGroup->Alpha = show ? 1.0f : 0.0f;
    m_CanvasGroup->Interactable = show;
}

void PrivacyViewController::Confirm() {
    BaseProfile::StoreValue(true, "PPConfirmed");
    // Only the canvas group changes here; the object stays active until ThankAndLeave has
    // finished.
    ShowPanel(false);
    StartRoutine(ThankAndLeave());
    Report("Confirmed");
}

Engine::Routine PrivacyViewController::ThankAndLeave() {
    // Stays zero when no sound is set, so there is no chime to wait for.
    float length = 0;
    if (m_AcceptSound) {
        Engine::AudioSource::PlayClipAtPoint(m_AcceptSound, GetTransform().Position());
        length = m_AcceptSound->Length();
    }
    // The chime plays out in real time, also over a paused game, before the music comes back.
    co_await Engine::WaitReal(length);
    if (mutedMusic_) SoundManager::instance().SetMusicMuted(false);
    mutedMusic_ = false;
    Owner().SetActive(false);
}

void PrivacyViewController::OpenLink() {
    if (!m_Link.empty() && !Engine::Device::OpenLink(m_Link))
        Engine::Log::Warning("the policy page {} could not be opened", m_Link);
    // Counts the press whether or not a page was opened.
    Report("OpenLink");
}

void PrivacyViewController::OnDestroy() {
    // Destruction during the chime stops the routine before it restores the music, so that is done
    // below, unless the music has already been unmuted elsewhere.
    StopAllRoutines();
    if (mutedMusic_ && SoundManager::instance().MusicMuted()) SoundManager::instance().SetMusicMuted(false);
    mutedMusic_ = false;
}

} // namespace Game
