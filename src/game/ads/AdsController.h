#pragma once
// Keeps one banner, one interstitial and one rewarded video loaded from the advertising service, decides when
// an interstitial or a rewarded video may show, answers each caller once with an AdsResult, reloads after
// every close and checks every 30 s that the advertisements are loaded. When the service keeps failing, or
// the device is on the ignore list, the house advertisements stand in; one of those pauses the game (time and
// sound) while it shows. Nothing starts before the player has accepted the privacy policy.
//
// The service may report on any thread: its events are queued under a lock and applied in the controller's
// frame, on the main thread, in the order they came.

#include "engine/scene/Component.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AdsService.h"

#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace Game {

class AdsController : public Engine::Component {
public:
    static constexpr float InterstitialShowMinTime = 80;       ///< s of real time between two interstitials
    static constexpr float InterstitialFirstTime = 120;        ///< s of real time after start-up before the first
    static constexpr float PlayBeforeInterstitial = 120;       ///< s of game time in a loaded level before any
    static constexpr float RewardShowMinTime = 120;            ///< s of real time between two rewarded videos
    static constexpr float RewardFirstTime = 0;                ///< s
    static constexpr float FailCheckDeltaTime = 30;            ///< s of real time between load checks
    static constexpr float AdditionalTimeForInterstitial = 30; ///< s kept free of interstitials after a video
    static constexpr float UnPauseDelay = 1.0f;                ///< s of unscaled time
    static constexpr int FailsToBackup = 3;
    static constexpr float DelayTimeWaitingForReward = 0.1f; ///< s of unscaled time
    static constexpr float ReloadDelay = 3;                  ///< s of game time after a close

    bool InitialyEnableBanner = true;
    std::string bannerAdUnitAndroid, fullscreenAdUnitAndroid, rewardedAdUnitAndroid;
    std::string bannerAdUnitIOS, fullscreenAdUnitIOS, rewardedAdUnitIOS;
    Engine::Ref<DevicesToIgnoreConfig> devicesToIgnoreConfig;
    Engine::Ref<Engine::Component> Service; ///< a component that is an IAdsService; by default the local one below

    static void Describe(Engine::Fields& fields);

    static AdsController* Instance();

    bool IsFullscreenReady() const;
    bool IsRewardReady() const;
    void ShowFullscreenAd(AdsCallback callback);
    void ShowRewardAd(AdsCallback callback);
    void DropFullscreenCountdown();
    void ToggleBanner(bool show);
    void ReloadBanner();
    void InitBanner();
    void PauseByAds(bool pause);
    void ShowOfflineFullscreen(AdsCallback callback);
    static OfflineAdsBanner* FindOfflineAdsBanner();
    void ReloadFullScreenAfterClose();
    void ReloadRewardAfterClose();

    bool Started() const { return started_; }
    bool OnlineAdsAreBlocked() const { return onlineAdsAreBlocked; }
    bool GamePausedByAds() const { return gamePausedByAds; }

private:
    void OnWake() override;
    void OnFrame() override;
    void OnDestroy() override;

    void Begin();
    IAdsService* Ads() const;
    void Listen(AdKind kind, AdEvent event);
    void Apply(AdKind kind, AdEvent event);
    void InitFullscreenAds();
    void InitRewardedAds();
    void LoadFullscreenAd();
    void LoadRewardedAd();
    void AssureLoaded();
    void RewardedCloseStep();
    void ResolveRewardedClose();
    void InterstitialCorrection(AdsResult result);
    void PauseStep();
    void HouseBannerStep();
    void Answer(AdsCallback& callback, AdsResult result);
    void HideWaitingPanel();

    // Shared with the service's threads.
    struct Inbox {
        std::mutex lock;
        std::deque<std::pair<AdKind, AdEvent>> events;
    };
    std::shared_ptr<Inbox> inbox_ = std::make_shared<Inbox>();

    bool started_ = false;
    float lastRewardTime = 0, lastFullscreenTime = 0;
    AdsCallback rewardedCallback, fullscreenCallback;
    /// The game interface's waiting panel, up while the service's interstitial opens; down when it ends.
    Engine::Ref<Engine::SceneObject> waitingPanel_;
    int fullscreenLoadFails = 2, rewardedLoadFails = 2;
    int failedChecks = 0;
    bool fullscreenIsOk = true, rewardedIsOk = true, bannerIsOk = true;
    bool onlineAdsAreBlocked = false;
    Engine::Ref<OfflineAdsBanner> offlineAdsBanner;
    double NextAssureTime = 0;
    bool gamePausedByAds = false;
    float externalySetTimeScale = 1;
    float unPauseInTime = 0;
    bool soundWasMuted = false, musicWasMuted = false;
    std::string bannerAdUnit, fullscreenAdUnit, rewardedAdUnit;
    bool areAdsEnabled = true;
    double currentTimeWaitingForReward = 0;
    bool isWaitingForReward = false;
    bool ignoreCurrentDevice = false;
    bool bannerRequested_ = false;
};

} // namespace Game
