#pragma once
// The one door of the game to advertising. Its static operations forward to the advertising controller when
// there is one and do nothing (or answer false) otherwise. The component on the lasting advertising object
// keeps the layout in step with the banner: the current scene's interface gives up a strip at the bottom of the
// screen to it, re-found after every scene load. The house advertisements, the game's own promotions that
// stand in when the service has none, live under its panels.

#include "engine/scene/Component.h"
#include "game/ads/AdsProfiler.h"
#include "game/framework/SlowUpdateProc.h"

#include <functional>
#include <optional>

namespace Engine::Ui {
class Button;
class Text;
} // namespace Engine::Ui

namespace Game {

using AdsCallback = std::function<void(AdsResult)>;

enum class ScreenOrientation { LandscapeLeft, Portrait };

class AdsManager : public Engine::Component {
public:
    Engine::Ref<Engine::SceneObject> BannerPanel;        ///< the bottom strip; holds the house banner
    Engine::Ref<Engine::SceneObject> AdsFullscreenPanel; ///< holds the house full-screen advertisement
    bool ActiveOnAwake = false;

    static void Describe(Engine::Fields& fields);

    static bool BannerEnabled();
    static void SetBannerEnabled(bool enabled);
    /// The facade the controller looks at first; nothing sets it, so the controller searches the scenes.
    static AdsManager* CurrentInstance();
    static AdsManager* Find();

    static bool IsFullscreenReady();
    static bool IsRewardReady();
    static void ShowRewardAd(AdsCallback callback);
    static void ShowFullscreenAd(AdsCallback callback);
    static void ShowFullscreenAd();
    static void DropFullscreenCountdown();
    static void UpdateBanner();
    static void ReloadBanner();
    static void PauseByAds(bool pause);

    void ToggleBanner(bool show);
    /// For interface buttons: an interstitial with nobody waiting for it.
    void ShowFullscreenAdLocal();
    void UpdateBannerSize();
    void SetBannerSize(float size);
    void ChangeOrientation(ScreenOrientation orientation);

    /// Reference pixels of the interface given to the banner now.
    float BannerSize() const { return bannerSize_; }

private:
    void OnWake() override;
    void OnFixedStep() override;
    void OnFrame() override;
    /// The interface of the scenes in play, below the banner: every canvas outside the advertising object.
    void ApplyInset();

    std::optional<ScreenOrientation> currentOrientation;
    float dpxRatio = 1;
    float bannerSize_ = 0;
    bool duplicate_ = false;
};

/// The house banner: one picture for each orientation, shown by this object while it is active.
class OfflineAdsBanner : public Engine::Component {
public:
    Engine::Ref<Engine::SceneObject> Land, Port;

    static void Describe(Engine::Fields& fields);
    void SetOrientation(std::optional<ScreenOrientation> orientation);
    /// Opens the game's store page; with no address set nothing happens.
    void Click();
    std::string StoreLink;
};

/// The house full-screen advertisement: it covers the game's interface, counts five seconds down over its
/// close button and pauses the game while it shows, when the game ran at its normal speed.
class OfflineAdsFullscreen : public Engine::Component {
public:
    static constexpr int Countdown = 5;
    static constexpr float UpdateTime = 1.0f; ///< seconds of real time per count

    Engine::Ref<Engine::SceneObject> adsFullscreenCanvas;
    Engine::Ref<Engine::SceneObject> countdownObject;
    Engine::Ref<Engine::Ui::Text> countdownText;
    Engine::Ref<Engine::Ui::Button> closeButton; ///< free only once the countdown has run out
    std::string StoreLink;                       ///< the game's store page; with none set the picture does nothing

    static void Describe(Engine::Fields& fields);

    void ShowAd(AdsCallback callback);
    void CloseButtonClick();
    virtual void Click();
    bool Showing() const { return showing_; }

private:
    void OnFrame() override;
    void CountdownStep();
    void HideMainCanvas(bool hide);

    int count = 0;
    bool needPause = false;
    bool showing_ = false;
    std::optional<SlowUpdateProc> countdownSlowUpdate;
    /// The interfaces switched off while this shows; those gone meanwhile are skipped.
    std::vector<Engine::Ref<Engine::Component>> hiddenCanvases_;
};

/// A house full-screen advertisement whose picture opens an address of its own.
class ExternalLinkFullscreen : public OfflineAdsFullscreen {
public:
    std::string ExternalLink;
    static void Describe(Engine::Fields& fields);
    void Click() override;
};

/// Keeps the first advertising object for the whole run; a copy in a later scene removes itself.
class AdsPrefabController : public Engine::Component {
private:
    void OnWake() override;
};

/// A button that asks for a rewarded video and grants nothing by itself.
class RewardedAds : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);
    void Click();
};

} // namespace Game
