/*
 * Stands between the game and an advertising service: it starts the service once the privacy
 * policy is accepted, decides when an advertisement may be shown and answers the caller with the
 * result. The service's reports only enter a locked inbox; OnFrame takes them out one by one and
 * Apply turns them into state changes and answers. For interstitials and rewarded videos one
 * stored callback marks the request that is still open, and no new load is made while it is set.
 * The later frame steps settle closed videos, end the pause, show the house banner and retry
 * failed loads.
 */
#include "game/ads/AdsController.h"

#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/platform/Device.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/ads/LocalAdsService.h"
#include "game/ads/PrivacyPolicyManager.h"
#include "game/framework/GameplayUtils.h"
#include "game/framework/MainThreadExecuter.h"
#include "game/framework/sound/SoundManager.h"
#include "game/interface/menus/UIGame.h"

namespace Game {

static const bool adsControllerRegistered = Engine::Register<AdsController>();

namespace {
Engine::Ref<AdsController>& CurrentController() {
    static Engine::RunStatic<Engine::Ref<AdsController>> current;
    return *current;
}
float RealNow() { return float(Engine::Time::Real()); }
} // namespace

void AdsController::Describe(Engine::Fields& fields) {
    fields.Add("InitialyEnableBanner", &AdsController::InitialyEnableBanner)
        .Add("bannerAdUnitAndroid", &AdsController::bannerAdUnitAndroid)
        .Add("fullscreenAdUnitAndroid", &AdsController::fullscreenAdUnitAndroid)
        .Add("rewardedAdUnitAndroid", &AdsController::rewardedAdUnitAndroid)
        .Add("bannerAdUnitIOS", &AdsController::bannerAdUnitIOS)
        .Add("fullscreenAdUnitIOS", &AdsController::fullscreenAdUnitIOS)
        .Add("rewardedAdUnitIOS", &AdsController::rewardedAdUnitIOS)
        .Add("devicesToIgnoreConfig", &AdsController::devicesToIgnoreConfig)
        .Add("Service", &AdsController::Service);
}

AdsController* AdsController::Instance() { return CurrentController().Get(); }

// Looks the service up anew on each call: the Service field wins if it implements the interface,
// then a local service among the children, then the shared local one. The result can be null.
IAdsService* AdsController::Ads() const {
    if (Service)
        if (auto* chosen = dynamic_cast<IAdsService*>(Service.Get())) return chosen;
    // The service under this object is there before it has woken, and so before this controller begins.
    if (auto* local = Owner().GetInChildren<LocalAdsService>(true)) return local;
    return LocalAdsService::Instance();
}

// The first controller to wake stays, and a later one destroys its own object. Before that it
// clears the survivor's house banner reference, so that HouseBannerStep searches for the banner
// again.
void AdsController::OnWake() {
    if (AdsController* existing = Instance()) {
        existing->offlineAdsBanner = {};
        if (existing != this) Engine::Destroy(Owner());
        return;
    }
    CurrentController() = Engine::Ref<AdsController>(*this);
    // Until the player has accepted the privacy policy the service is not even started; the frame step
    // begins as soon as the acceptance is there.
    if (PrivacyPolicyManager::Accepted()) Begin();
}

void AdsController::OnDestroy() {
    // The service may still report; what it says after this is dropped with the inbox's last owner.
    std::lock_guard guard(inbox_->lock);
    inbox_->events.clear();
}

void AdsController::Begin() {
    // Set before anything else, because InitBanner refuses to work until it is true.
    started_ = true;
    ignoreCurrentDevice = devicesToIgnoreConfig && devicesToIgnoreConfig->Contains(Engine::Device::Model());
    if (ignoreCurrentDevice) {
        // On an ignored device the service is never initialised from here. Blocking online
        // advertisements sends full-screen requests to the offline panel instead.
        onlineAdsAreBlocked = true;
        return;
    }
    if (IAdsService* ads = Ads()) {
        // The handler holds neither the controller nor a strong reference to the inbox, so the
        // service cannot keep either alive. It only queues the event, which leaves all state
        // changes to OnFrame.
        std::weak_ptr<Inbox> inbox = inbox_;
        ads->Initialise([inbox](AdKind kind, AdEvent event) {
            if (auto box = inbox.lock()) {
                std::lock_guard guard(box->lock);
                box->events.emplace_back(kind, event);
            }
        });
    }
    // Both times are set back so that the usual minimum gap ends exactly at the first allowed
    // time. With a first time of 60 and a gap of 90 the stored time is -30, and at 60 the
    // difference reaches 90.
    lastRewardTime = RewardFirstTime - RewardShowMinTime;
    lastFullscreenTime = InterstitialFirstTime - InterstitialShowMinTime;
    // InitBanner asks AdsManager whether the banner is enabled, so this has to come before it.
    AdsManager::SetBannerEnabled(InitialyEnableBanner && AdsProfiler::AdsEnabled());
    areAdsEnabled = AdsProfiler::AdsEnabled();
    bannerAdUnit = bannerAdUnitAndroid;
    fullscreenAdUnit = fullscreenAdUnitAndroid;
    rewardedAdUnit = rewardedAdUnitAndroid;
    InitBanner();
    InitFullscreenAds();
    InitRewardedAds();
    // The first check of the loads comes after 5 seconds; OnFrame spaces the later ones by
    // FailCheckDeltaTime.
    NextAssureTime = RealNow() + 5;
}

bool AdsController::IsFullscreenReady() const {
    if (!started_ || !AdsProfiler::AdsEnabled()) return false;
    if (RealNow() - lastFullscreenTime < InterstitialShowMinTime) return false;
    // The run's clock counts the policy, the benchmark and the menu, and goes on while a dialogue holds the
    // game, so by it a new player's first dialogue ended past the first promotion's time: he was shown one
    // within his first minute in the city. Two minutes of play in the level come first.
    if (Engine::Time::LevelTime() < PlayBeforeInterstitial) return false;
    // The offline panel stands in for the interstitial and needs no loading, so the time limits
    // above are all that counts.
    if (onlineAdsAreBlocked) return true;
    IAdsService* ads = Ads();
    return ads && ads->IsLoaded(AdKind::Fullscreen);
}

bool AdsController::IsRewardReady() const {
    if (!started_) return false;
    if (RealNow() - lastRewardTime < RewardShowMinTime) return false;
    // With advertisements off no video is needed: ShowRewardAd grants the reward at once.
    if (!AdsProfiler::AdsEnabled()) return true;
    IAdsService* ads = Ads();
    return ads && ads->IsLoaded(AdKind::Rewarded);
}

// A call made before IsFullscreenReady is true returns without using the callback, so a caller
// that depends on an answer has to ask first.
void AdsController::ShowFullscreenAd(AdsCallback callback) {
    // An empty callback is replaced because a stored one also means that an interstitial is open:
    // LoadFullscreenAd and Apply both test it.
    if (!callback) callback = [](AdsResult) {};
    if (!IsFullscreenReady()) return;
    // The gap to the next interstitial runs from the moment of showing, not from the close, and
    // the offline panel counts too.
    lastFullscreenTime = RealNow();
    if (onlineAdsAreBlocked) {
        ShowOfflineFullscreen(std::move(callback));
        return;
    }
    // The waiting panel covers the game until the interstitial is up; its close or failure takes it down.
    if (UI::UIGame* game = UI::UIGame::Instance(); game && game->WaitingPanel) {
        waitingPanel_ = game->WaitingPanel;
        waitingPanel_->SetActive(true);
    }
    fullscreenCallback = std::move(callback);
    // Needs no null check: this path is reached only after IsFullscreenReady has found a service
    // with an interstitial loaded.
    Ads()->Show(AdKind::Fullscreen);
}

void AdsController::ShowRewardAd(AdsCallback callback) {
    if (!IsRewardReady()) return;
    lastRewardTime = RealNow();
    if (!AdsProfiler::AdsEnabled()) {
        // The answer comes inside this call, so the caller's callback runs before ShowRewardAd
        // returns.
        if (callback) callback(AdsResult::Finished);
        return;
    }
    rewardedCallback = std::move(callback);
    Ads()->Show(AdKind::Rewarded);
}

// Starts the whole gap again, so InterstitialShowMinTime has to pass from now before the next
// interstitial.
void AdsController::DropFullscreenCountdown() { lastFullscreenTime = RealNow(); }

// Until a banner has been requested, showing it means making the first request. After that this
// only shows or hides it; one still loading stays hidden, and Apply decides again when its Loaded
// event arrives.
void AdsController::ToggleBanner(bool show) {
    IAdsService* ads = Ads();
    if (!started_ || !ads) return;
    if (bannerRequested_) {
        if (show && ads->IsLoaded(AdKind::Banner))
            ads->Show(AdKind::Banner);
        else
            ads->HideBanner();
    } else if (show) {
        InitBanner();
    }
}

void AdsController::ReloadBanner() { InitBanner(); }

void AdsController::InitBanner() {
    if (!started_ || !AdsProfiler::AdsEnabled() || !AdsManager::BannerEnabled()) return;
    if (ignoreCurrentDevice) {
        // Leaves the place to the house banner, which HouseBannerStep shows only while this is
        // false.
        bannerIsOk = false;
        return;
    }
    IAdsService* ads = Ads();
    if (!ads) return;
    // The old banner is hidden and destroyed before the new request, so a reload replaces it.
    ads->HideBanner();
    ads->Destroy(AdKind::Banner);
    bannerRequested_ = true;
    ads->Load(AdKind::Banner, bannerAdUnit);
}

void AdsController::InitFullscreenAds() {
    if (!AdsProfiler::AdsEnabled()) return;
    LoadFullscreenAd();
}

void AdsController::InitRewardedAds() {
    if (!AdsProfiler::AdsEnabled()) return;
    LoadRewardedAd();
}

void AdsController::LoadFullscreenAd() {
    if (ignoreCurrentDevice) {
        fullscreenIsOk = false;
        return;
    }
    // Not while one is showing: its close answers the caller, and a failure of a new request must not.
    if (fullscreenCallback) return;
    if (IAdsService* ads = Ads(); ads && !ads->IsLoaded(AdKind::Fullscreen))
        ads->Load(AdKind::Fullscreen, fullscreenAdUnit);
}

void AdsController::LoadRewardedAd() {
    if (ignoreCurrentDevice) {
        rewardedIsOk = false;
        return;
    }
    // A request while the video is pending could answer its caller "failed" after a video watched to the end.
    if (rewardedCallback) return;
    if (IAdsService* ads = Ads(); ads && !ads->IsLoaded(AdKind::Rewarded)) ads->Load(AdKind::Rewarded, rewardedAdUnit);
}

// Does nothing when no panel was put up. The reference is cleared so that a later call cannot
// switch off a panel that something else has shown since.
void AdsController::HideWaitingPanel() {
    if (waitingPanel_) waitingPanel_->SetActive(false);
    waitingPanel_ = {};
}

// Empties the slot before calling, so each request is answered at most once and the callback may
// itself start another advertisement that fills the same slot. A later event for the answered
// request finds nothing to call.
void AdsController::Answer(AdsCallback& callback, AdsResult result) {
    if (!callback) return;
    AdsCallback waiting = std::move(callback);
    callback = nullptr;
    waiting(result);
}

void AdsController::Apply(AdKind kind, AdEvent event) {
    switch (kind) {
    case AdKind::Banner:
        if (event == AdEvent::Loaded) {
            IAdsService* ads = Ads();
            if (ads && areAdsEnabled && AdsManager::BannerEnabled())
                ads->Show(AdKind::Banner);
            else if (ads)
                ads->HideBanner();
            bannerIsOk = true;
        } else if (event == AdEvent::FailedToLoad) {
            bannerIsOk = false;
        }
        break;
    case AdKind::Fullscreen:
        if (event == AdEvent::Loaded) {
            fullscreenLoadFails = 0;
            onlineAdsAreBlocked = false;
            fullscreenIsOk = true;
        } else if (event == AdEvent::FailedToLoad || event == AdEvent::FailedToShow) {
            // Only failed loads count towards the limit in AssureLoaded; a failure to show does
            // not.
            fullscreenLoadFails += event == AdEvent::FailedToLoad ? 1 : 0;
            if (event == AdEvent::FailedToShow || fullscreenCallback) HideWaitingPanel();
            Answer(fullscreenCallback, AdsResult::Failed);
        } else if (event == AdEvent::Closed) {
            HideWaitingPanel();
            // The reload waits for ReloadDelay, and by then the answer below has emptied the slot,
            // without which LoadFullscreenAd would refuse.
            Invoke([this] { ReloadFullScreenAfterClose(); }, ReloadDelay);
            Answer(fullscreenCallback, AdsResult::Skipped);
        }
        break;
    case AdKind::Rewarded:
        if (event == AdEvent::Loaded) {
            rewardedLoadFails = 0;
            onlineAdsAreBlocked = false;
            rewardedIsOk = true;
        } else if (event == AdEvent::RewardEarned) {
            Answer(rewardedCallback, AdsResult::Finished);
            InterstitialCorrection(AdsResult::Finished);
        } else if (event == AdEvent::FailedToLoad || event == AdEvent::FailedToShow) {
            rewardedLoadFails += 1;
            Answer(rewardedCallback, AdsResult::Failed);
        } else if (event == AdEvent::Closed) {
            // A close does not settle the result, because RewardEarned may still follow it. This
            // only starts the wait that RewardedCloseStep measures; if the reward arrives in time,
            // the caller has had Finished and the later Skipped reaches nobody.
            currentTimeWaitingForReward = Engine::Time::Unscaled();
            isWaitingForReward = true;
        }
        break;
    }
}

void AdsController::OnFrame() {
    if (!started_) {
        if (PrivacyPolicyManager::Accepted()) Begin();
        if (!started_) return;
    }
    for (;;) {
        std::pair<AdKind, AdEvent> next;
        {
            // The lock covers only the removal of one event. Apply calls the service and the
            // game's callbacks, and whatever they cause to be reported can then be queued and is
            // handled by this same loop.
            std::lock_guard guard(inbox_->lock);
            if (inbox_->events.empty()) break;
            next = inbox_->events.front();
            inbox_->events.pop_front();
        }
        Apply(next.first, next.second);
    }
    RewardedCloseStep();
    PauseStep();
    HouseBannerStep();
    if (RealNow() > NextAssureTime) {
        NextAssureTime = RealNow() + FailCheckDeltaTime;
        AssureLoaded();
    }
}

void AdsController::RewardedCloseStep() {
    if (!isWaitingForReward || Engine::Time::Unscaled() - currentTimeWaitingForReward < DelayTimeWaitingForReward)
        return;
    // Cleared first, so that one close is resolved once.
    isWaitingForReward = false;
    // The executer may run the closure later, when the controller could be gone, so it holds a
    // reference that is checked before use.
    Engine::Ref<AdsController> self(*this);
    auto resolve = [self] {
        if (AdsController* controller = self.Get()) controller->ResolveRewardedClose();
    };
    if (MainThreadExecuter* executer = MainThreadExecuter::Instance())
        executer->Run(resolve);
    else
        resolve();
}

void AdsController::ResolveRewardedClose() {
    // Answering comes before the reload, since LoadRewardedAd makes no request while a callback is
    // waiting.
    Answer(rewardedCallback, AdsResult::Skipped);
    InterstitialCorrection(AdsResult::Skipped);
    Invoke([this] { ReloadRewardAfterClose(); }, ReloadDelay);
}

void AdsController::InterstitialCorrection(AdsResult result) {
    if (result != AdsResult::Skipped && result != AdsResult::Finished) return;
    float now = float(Engine::Time::Unscaled());
    // The left side is the wait that remains until the next interstitial; if it is too short, it
    // is stretched to AdditionalTimeForInterstitial. With a gap of 90, an addition of 30, now at
    // 200 and the last one at 120, 10 remain; the last time becomes 200 - 60 = 140, which leaves
    // 30. A longer wait is left alone.
    if (lastFullscreenTime - now + InterstitialShowMinTime < AdditionalTimeForInterstitial)
        lastFullscreenTime = now - (InterstitialShowMinTime - AdditionalTimeForInterstitial);
}

void AdsController::AssureLoaded() {
    areAdsEnabled = AdsProfiler::AdsEnabled();
    // While an advertisement holds the game, no failure is counted and nothing is requested.
    if (gamePausedByAds) return;
    if (!rewardedIsOk || !fullscreenIsOk) {
        ++failedChecks;
        // With FailsToBackup at 3, the third failed check is the first to get here. The count is
        // not reset here, so later failed checks enter too.
        if (failedChecks > FailsToBackup - 1) {
            // Only when both kinds have failed does the offline panel take over; the next Loaded
            // event of either kind lifts the block.
            if (!rewardedIsOk && !fullscreenIsOk) onlineAdsAreBlocked = true;
            // Gives each kind one more try: 2 does not exceed the limit below, so the loads go
            // ahead, but a single further failure makes 3 and the next check marks that kind as
            // failed again.
            fullscreenLoadFails = rewardedLoadFails = 2;
            fullscreenIsOk = rewardedIsOk = true;
        }
    }
    if (fullscreenLoadFails > 2 && fullscreenIsOk) fullscreenIsOk = false;
    if (rewardedLoadFails > 2 && rewardedIsOk) rewardedIsOk = false;
    if (!AdsProfiler::AdsEnabled()) return;
    // A kind marked as failed is not requested until the branch above restores its flag. The
    // banner works the other way round and is requested only while it is not in order.
    if (fullscreenIsOk) LoadFullscreenAd();
    if (rewardedIsOk) LoadRewardedAd();
    if (!bannerIsOk) InitBanner();
}

void AdsController::HouseBannerStep() {
    if (bannerIsOk) return;
    bool wanted = AdsProfiler::AdsEnabled() && AdsManager::BannerEnabled();
    // The banner is searched for only when it is wanted and not yet known, then kept for the
    // following frames.
    if (!offlineAdsBanner && wanted)
        if (OfflineAdsBanner* found = FindOfflineAdsBanner()) offlineAdsBanner = Engine::Ref<OfflineAdsBanner>(*found);
    // This runs every frame, so the object is touched only when its state differs from the wanted
    // one.
    if (offlineAdsBanner && offlineAdsBanner->Owner().ActiveSelf() != wanted)
        offlineAdsBanner->Owner().SetActive(wanted);
}

OfflineAdsBanner* AdsController::FindOfflineAdsBanner() {
    AdsManager* facade = AdsManager::Find();
    if (!facade || !facade->BannerPanel) return nullptr;
    return facade->BannerPanel->GetInChildren<OfflineAdsBanner>(true);
}

void AdsController::ShowOfflineFullscreen(AdsCallback callback) {
    AdsManager* facade = AdsManager::Find();
    if (!facade || !facade->AdsFullscreenPanel) return;
    if (auto* house = facade->AdsFullscreenPanel->GetInChildren<OfflineAdsFullscreen>(true))
        house->ShowAd(std::move(callback));
}

void AdsController::ReloadFullScreenAfterClose() {
    // LoadFullscreenAd requests nothing while the service reports an interstitial as loaded, so
    // the used one is given up first.
    if (IAdsService* ads = Ads()) ads->Destroy(AdKind::Fullscreen);
    InitFullscreenAds();
}

void AdsController::ReloadRewardAfterClose() { InitRewardedAds(); }

void AdsController::PauseByAds(bool pause) {
    SoundManager& sound = SoundManager::instance();
    if (pause) {
        // A repeated pause must not save again: it would record the scale of 0 and the muted sound
        // as the state to return to.
        if (gamePausedByAds) return;
        gamePausedByAds = true;
        unPauseInTime = 0;
        externalySetTimeScale = Engine::Time::Scale();
        Engine::Time::SetScale(0);
        musicWasMuted = sound.MusicMuted();
        soundWasMuted = sound.GameSoundMuted();
        sound.SetMusicMuted(true);
        sound.SetGameSoundMuted(true);
    } else if (gamePausedByAds) {
        // Ending the pause only starts a countdown, and PauseStep does the rest. UnPauseDelay must
        // be above zero, as PauseStep ignores a countdown that is not.
        unPauseInTime = UnPauseDelay;
    }
}

void AdsController::PauseStep() {
    if (unPauseInTime > 0) {
        // Counted in unscaled time, because scaled time stands still while the scale is 0.
        unPauseInTime -= Engine::Time::UnscaledDelta();
        if (unPauseInTime <= 0) {
            unPauseInTime = 0;
            gamePausedByAds = false;
            SoundManager& sound = SoundManager::instance();
            // Sound that was already muted before the advertisement stays muted.
            if (!musicWasMuted) sound.SetMusicMuted(false);
            if (GameplayUtils::PausedByGame()) {
                // The game paused itself while the advertisement had it stopped: it stays paused and silent,
                // and its own resume brings back the speed from before the advertisement.
                GameplayUtils::KeepTimeScale(externalySetTimeScale);
            } else {
                Engine::Time::SetScale(externalySetTimeScale);
                if (!soundWasMuted) sound.SetGameSoundMuted(false);
            }
            return;
        }
    }
    // Something else set the speed during the advertisement. That value becomes the one to return
    // to, and time is stopped again: after a pause at 1, a change to 0.5 means the game resumes at
    // 0.5.
    if (gamePausedByAds && Engine::Time::Scale() > 0) {
        externalySetTimeScale = Engine::Time::Scale();
        Engine::Time::SetScale(0);
    }
}

} // namespace Game
