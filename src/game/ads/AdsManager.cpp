/*
 * Passes the game's advertising requests to AdsController, keeps a strip at the bottom of the
 * game's canvases free for the banner, and runs the full-screen house advertisement. ToggleBanner
 * sets the banner flag, then the size and the canvas insets, and tells the controller last; the
 * fixed step repeats the sizing when the screen turns. A full-screen advertisement goes from
 * ShowAd through the countdown in OnFrame to CloseButtonClick, which restores play before it
 * answers the callback. The banner flag, the waiting callback and the mark of the first
 * advertising object are run statics, shared by all instances.
 */
#include "game/ads/AdsManager.h"

#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/platform/Device.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRun.h"
#include "game/ads/AdsController.h"
#include "game/ads/LocalAdsService.h"
#include "game/framework/tools/Extensions.h"

namespace Game {

// The && chain stops at the first registration that returns false, and the types after it would
// then stay unregistered.
static const bool adsManagerRegistered = Engine::Register<AdsManager>() && Engine::Register<OfflineAdsBanner>() &&
                                         Engine::Register<OfflineAdsFullscreen>() &&
                                         Engine::Register<ExternalLinkFullscreen>() &&
                                         Engine::Register<AdsPrefabController>() && Engine::Register<RewardedAds>();

namespace {
bool& BannerFlag() {
    static Engine::RunStatic<bool> enabled(true);
    return *enabled;
}
bool& PrefabCreated() {
    static Engine::RunStatic<bool> created(false);
    return *created;
}
void Open(const std::string& link) {
    if (link.empty()) return;
    if (!Engine::Device::OpenLink(link)) Engine::Log::Warning("{} could not be opened", link);
}
} // namespace

// The facade

void AdsManager::Describe(Engine::Fields& fields) {
    fields.Add("BannerPanel", &AdsManager::BannerPanel)
        .Add("AdsFullscreenPanel", &AdsManager::AdsFullscreenPanel)
        .Add("ActiveOnAwake", &AdsManager::ActiveOnAwake);
    fields.Operation("ShowFullscreenAdLocal", &AdsManager::ShowFullscreenAdLocal);
}

bool AdsManager::BannerEnabled() { return BannerFlag(); }
void AdsManager::SetBannerEnabled(bool enabled) { BannerFlag() = enabled; }
AdsManager* AdsManager::CurrentInstance() { return nullptr; }
// CurrentInstance gives null, so each call searches the world; the result is null when no scene
// holds an AdsManager.
AdsManager* AdsManager::Find() {
    if (AdsManager* current = CurrentInstance()) return current;
    return Engine::World::Current().Find<AdsManager>(true);
}

bool AdsManager::IsFullscreenReady() {
    AdsController* controller = AdsController::Instance();
    return controller && controller->IsFullscreenReady();
}
bool AdsManager::IsRewardReady() {
    AdsController* controller = AdsController::Instance();
    return controller && controller->IsRewardReady();
}
// Without a controller the callback is dropped uncalled. IsRewardReady answers false in that case,
// so a caller that waits for a result can ask it first.
void AdsManager::ShowRewardAd(AdsCallback callback) {
    if (AdsController* controller = AdsController::Instance()) controller->ShowRewardAd(std::move(callback));
}
void AdsManager::ShowFullscreenAd(AdsCallback callback) {
    if (AdsController* controller = AdsController::Instance()) controller->ShowFullscreenAd(std::move(callback));
}
// Passes a lambda that does nothing instead of an empty std::function, which would throw if it
// were called.
void AdsManager::ShowFullscreenAd() {
    ShowFullscreenAd([](AdsResult) {});
}
void AdsManager::DropFullscreenCountdown() {
    if (AdsController* controller = AdsController::Instance()) controller->DropFullscreenCountdown();
}
// Sends the flag as it stands, so the flag must be set before this call, as ToggleBanner does.
void AdsManager::UpdateBanner() {
    if (AdsController* controller = AdsController::Instance()) controller->ToggleBanner(BannerEnabled());
}
void AdsManager::ReloadBanner() {
    if (AdsController* controller = AdsController::Instance()) controller->InitBanner();
}
void AdsManager::PauseByAds(bool pause) {
    if (AdsController* controller = AdsController::Instance()) controller->PauseByAds(pause);
}

void AdsManager::OnWake() {
    // A copy in a scene loaded later is on its way out: the lasting one keeps the layout.
    AdsController* controller = AdsController::Instance();
    // With no controller yet, this object counts as the lasting one. A duplicate returns before it
    // touches the shared flag or the canvases, which belong to the first object.
    duplicate_ = controller && &controller->Owner() != &Owner();
    if (duplicate_) return;
    // The device reports no density here, so a density-independent point is one pixel.
    dpxRatio = ScreenUtils::DpxRatio(0);
    SetBannerEnabled(ActiveOnAwake && AdsProfiler::AdsEnabled());
    ToggleBanner(BannerEnabled());
}

// The player's switch outranks the request: with advertising off, even show = true leaves the flag
// false and the strip at size 0. The controller hears of it last, once the size is in place.
void AdsManager::ToggleBanner(bool show) {
    SetBannerEnabled(show && AdsProfiler::AdsEnabled());
    if (BannerEnabled())
        UpdateBannerSize();
    else
        SetBannerSize(0);
    UpdateBanner();
}

void AdsManager::ShowFullscreenAdLocal() { ShowFullscreenAd(); }

// Picks the banner height from the screen height in points, then converts it to the interface's
// reference pixels. With both density ratios 1, a 1920-pixel-high screen gets 90 points, and an
// interface scale of 2 makes that 45. The limits are exclusive: a height of exactly 720 gets 50
// and exactly 400 gets 33. A scale of zero or less gives size 0, which avoids the division.
void AdsManager::UpdateBannerSize() {
    float h = float(Engine::Screen::Height()) / dpxRatio;
    float points = h > 720 ? 90.0f : (h > 400 ? 50.0f : 33.0f);
    float scale = ScreenUtils::ScaleRatio({Engine::Screen::Width(), Engine::Screen::Height()});
    SetBannerSize(scale > 0 ? points * ScreenUtils::DpxRatio(0) / scale : 0);
}

// Also hands the current orientation to the house banner, searched for on each call; until an
// orientation is known, that leaves its pictures as they are.
void AdsManager::SetBannerSize(float size) {
    bannerSize_ = size;
    if (BannerPanel)
        if (auto* placement = BannerPanel->Get<Engine::Ui::RectTransform>()) placement->Size = {0, size};
    ApplyInset();
    if (BannerPanel)
        if (auto* house = BannerPanel->GetInChildren<OfflineAdsBanner>(true)) house->SetOrientation(currentOrientation);
}

// A size of 0 is still written to the canvases, which gives them the strip back, but the service
// is not told of it. OnFrame repeats this only for sizes above 0, so the reset happens through
// SetBannerSize alone.
void AdsManager::ApplyInset() {
    // The service's banner fills the strip too: one shorter than it would leave a band of the world showing
    // between the banner and a screen's shade, one taller would cover what the screens put above it.
    if (bannerSize_ > 0)
        if (LocalAdsService* service = LocalAdsService::Instance()) service->SetBannerHeight(bannerSize_);
    Engine::Ui::Run* run = Engine::Ui::Run::Existing();
    if (!run) return;
    const Engine::Transform& own = Owner().GetTransform();
    for (Engine::Ui::Canvas* canvas : run->Canvases) {
        const Engine::Transform& at = canvas->Owner().GetTransform();
        // The advertising object's own canvases keep their inset, since the banner is drawn inside
        // them and would be pushed up by its own strip.
        if (&at == &own || at.IsChildOf(own)) continue;
        canvas->BottomInset = bannerSize_;
    }
}

// The orientation starts empty, which differs from both values, so the first step with the banner
// enabled sets it: 1920x1080 gives LandscapeLeft, 1080x1920 gives Portrait. A square screen
// matches neither comparison and keeps what was there. Later steps act only when the longer side
// changes.
void AdsManager::OnFixedStep() {
    if (duplicate_ || !BannerEnabled()) return;
    int width = Engine::Screen::Width(), height = Engine::Screen::Height();
    if (currentOrientation != ScreenOrientation::LandscapeLeft) {
        if (width > height) {
            ChangeOrientation(ScreenOrientation::LandscapeLeft);
            return;
        }
        if (currentOrientation == ScreenOrientation::Portrait) return;
    }
    if (height > width) ChangeOrientation(ScreenOrientation::Portrait);
}

void AdsManager::OnFrame() {
    // Screens of a scene loaded since, and screens opened later, give the banner its strip too.
    if (!duplicate_ && bannerSize_ > 0) ApplyInset();
}

// The orientation must be stored before the size is updated, because SetBannerSize passes it on to
// the house banner to choose the picture.
void AdsManager::ChangeOrientation(ScreenOrientation orientation) {
    ReloadBanner();
    currentOrientation = orientation;
    UpdateBannerSize();
}

// The house banner

void OfflineAdsBanner::Describe(Engine::Fields& fields) {
    fields.Add("Land", &OfflineAdsBanner::Land)
        .Add("Port", &OfflineAdsBanner::Port)
        .Add("StoreLink", &OfflineAdsBanner::StoreLink);
    fields.Operation("Click", &OfflineAdsBanner::Click);
}

void OfflineAdsBanner::SetOrientation(std::optional<ScreenOrientation> orientation) {
    if (!orientation) return;
    bool landscape = *orientation == ScreenOrientation::LandscapeLeft;
    if (Land) Land->SetActive(landscape);
    if (Port) Port->SetActive(!landscape);
}

void OfflineAdsBanner::Click() { Open(StoreLink); }

// The house full-screen advertisement

void OfflineAdsFullscreen::Describe(Engine::Fields& fields) {
    fields.Add("adsFullscreenCanvas", &OfflineAdsFullscreen::adsFullscreenCanvas)
        .Add("countdownObject", &OfflineAdsFullscreen::countdownObject)
        .Add("countdownText", &OfflineAdsFullscreen::countdownText)
        .Add("closeButton", &OfflineAdsFullscreen::closeButton)
        .Add("StoreLink", &OfflineAdsFullscreen::StoreLink);
    fields.Operation("Click", &OfflineAdsFullscreen::Click);
    fields.Operation("CloseButtonClick", &OfflineAdsFullscreen::CloseButtonClick);
}

namespace {
AdsCallback& WaitingCallback() {
    static Engine::RunStatic<AdsCallback> callback;
    return *callback;
}
} // namespace

// Prepares the countdown and the callback first, then pauses the game and puts the advertisement
// up. The parent panel is switched on together with this object, and CloseButtonClick switches
// both off.
void OfflineAdsFullscreen::ShowAd(AdsCallback callback) {
    count = Countdown;
    // Read before PauseByAds, which stops time. If the game was already slowed or paused, this
    // stays false, and closing leaves that other pause alone.
    needPause = Engine::Time::Scale() == 1;
    if (countdownText) countdownText->SetText(std::to_string(Countdown));
    if (countdownObject) countdownObject->SetActive(true);
    // The countdown covers the close button until it has run out; Esc, which stands for a tap on it, waits too.
    if (closeButton && countdownObject) closeButton->Interactable = false;
    // Created on the first showing and reused on later ones.
    if (!countdownSlowUpdate) countdownSlowUpdate.emplace([this] { CountdownStep(); }, UpdateTime);
    countdownSlowUpdate->CallTick(true);
    WaitingCallback() = std::move(callback);
    if (needPause) AdsManager::PauseByAds(true);
    if (Engine::Transform* parent = Owner().GetTransform().Parent()) parent->Owner().SetActive(true);
    Owner().SetActive(true);
    showing_ = true;
    HideMainCanvas(true);
    if (adsFullscreenCanvas) adsFullscreenCanvas->SetActive(true);
}

// Shows the count, then lowers it: 5, 4, 3, 2, 1. The step at 0 writes nothing and takes the count
// to -1, the value OnFrame waits for, so "1" is followed by the close button and never by "0".
void OfflineAdsFullscreen::CountdownStep() {
    if (count > 0 && countdownText) countdownText->SetText(std::to_string(count));
    --count;
}

// The countdown object's active state doubles as the mark that counting is still on: once it is
// hidden, later frames return at once.
void OfflineAdsFullscreen::OnFrame() {
    if (!countdownObject || !countdownObject->ActiveSelf()) return;
    if (count < 0) {
        countdownObject->SetActive(false);
        if (closeButton) closeButton->Interactable = true;
        return;
    }
    // Unscaled time is needed because the game is usually paused here; scaled time would stand
    // still and the close button would never be freed.
    if (countdownSlowUpdate) countdownSlowUpdate->ProceedOnFixedUpdate(Engine::Time::UnscaledDelta());
}

void OfflineAdsFullscreen::CloseButtonClick() {
    if (needPause) AdsManager::PauseByAds(false);
    // Cleared so that a second close cannot lift a pause this advertisement did not set.
    needPause = false;
    if (adsFullscreenCanvas) adsFullscreenCanvas->SetActive(false);
    HideMainCanvas(false);
    showing_ = false;
    if (Engine::Transform* parent = Owner().GetTransform().Parent()) parent->Owner().SetActive(false);
    Owner().SetActive(false);
    // The slot is emptied before the call, so a callback that opens another advertisement keeps
    // the new callback it stores there. The answer is Skipped, not Finished, so a caller that
    // rewards only Finished gives nothing for a house advertisement.
    if (AdsCallback waiting = std::move(WaitingCallback())) {
        WaitingCallback() = nullptr;
        waiting(AdsResult::Skipped);
    }
}

void OfflineAdsFullscreen::HideMainCanvas(bool hide) {
    // The game's interface is whichever scene is in play now: its canvases are switched off, not their
    // objects, so that the interface keeps its state and routines under the advertisement.
    if (hide) {
        Engine::Ui::Run* run = Engine::Ui::Run::Existing();
        if (!run) return;
        AdsManager* facade = AdsManager::Find();
        // Walks a copy, so changes to the run's list while canvases are switched off cannot upset
        // the loop.
        std::vector<Engine::Ui::Canvas*> canvases = run->Canvases;
        for (Engine::Ui::Canvas* canvas : canvases) {
            const Engine::Transform& at = canvas->Owner().GetTransform();
            // Canvases under the facade's object are spared, or the advertisement would hide
            // itself.
            if (facade && (&at == &facade->Owner().GetTransform() || at.IsChildOf(facade->Owner().GetTransform())))
                continue;
            hiddenCanvases_.emplace_back(*canvas);
            canvas->SetEnabled(false);
        }
        return;
    }
    for (Engine::Ref<Engine::Component>& canvas : hiddenCanvases_)
        if (canvas) canvas->SetEnabled(true);
    hiddenCanvases_.clear();
}

void OfflineAdsFullscreen::Click() { Open(StoreLink); }

void ExternalLinkFullscreen::Describe(Engine::Fields& fields) {
    // The base call also registers "Click". Its member pointer refers to a virtual method, so the
    // operation reaches the override below without being registered again.
    OfflineAdsFullscreen::Describe(fields);
    fields.Add("ExternalLink", &ExternalLinkFullscreen::ExternalLink);
}

void ExternalLinkFullscreen::Click() { Open(ExternalLink); }

// The lasting object

void AdsPrefabController::OnWake() {
    // The flag is not cleared here, so once one object has claimed it, each later copy destroys
    // its whole owner, not just this component.
    if (PrefabCreated()) {
        Engine::Destroy(Owner());
        return;
    }
    Engine::World::Current().KeepAcrossLoads(Owner());
    PrefabCreated() = true;
}

void RewardedAds::Describe(Engine::Fields& fields) { fields.Operation("Click", &RewardedAds::Click); }

void RewardedAds::Click() {
    AdsManager::ShowRewardAd([](AdsResult result) { (void)(result == AdsResult::Finished); });
}

} // namespace Game
