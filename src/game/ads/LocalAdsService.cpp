/*
 * Answers advertising requests through a queue of timed events, which a worker thread takes out
 * and passes to the listener. The threads share the Worker block under its lock, while the views
 * and the rewarded playing time stay outside it. The worker reads no clock: OnFrame hands it the
 * time and, when an answer is due, blocks until it is delivered. Answers flow once Initialise has
 * started the thread, and Stop ends it for good.
 */
#include "game/ads/LocalAdsService.h"

#include "engine/core/RunState.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/framework/profile/BaseProfile.h"

#include <cmath>

namespace Game {

static const bool localAdsServiceRegistered = Engine::Register<LocalAdsService>();

namespace {
Engine::Ref<LocalAdsService>& CurrentAdsService() {
    static Engine::RunStatic<Engine::Ref<LocalAdsService>> current;
    return *current;
}
size_t Index(AdKind kind) { return size_t(kind); }
} // namespace

void LocalAdsService::Describe(Engine::Fields& fields) {
    fields.Add("NoFillBanner", &LocalAdsService::NoFillBanner)
        .Add("NoFillFullscreen", &LocalAdsService::NoFillFullscreen)
        .Add("NoFillRewarded", &LocalAdsService::NoFillRewarded)
        .Add("AnswerDelay", &LocalAdsService::AnswerDelay)
        .Add("RewardedLength", &LocalAdsService::RewardedLength)
        .Add("BannerView", &LocalAdsService::BannerView)
        .Add("FullscreenView", &LocalAdsService::FullscreenView)
        .Add("RewardedView", &LocalAdsService::RewardedView)
        .Add("RewardedProgress", &LocalAdsService::RewardedProgress)
        .Add("RewardedCountdown", &LocalAdsService::RewardedCountdown);
    fields.Operation("CloseFullscreen", &LocalAdsService::CloseFullscreen);
    fields.Operation("CloseRewarded", &LocalAdsService::CloseRewarded);
}

LocalAdsService::~LocalAdsService() { Stop(); }

LocalAdsService* LocalAdsService::Instance() { return CurrentAdsService().Get(); }

void LocalAdsService::OnWake() {
    // The first service to wake keeps the slot while its reference holds; a later one does not
    // replace it.
    if (!CurrentAdsService()) CurrentAdsService() = Engine::Ref<LocalAdsService>(*this);
    // The profile may ask for no fill of a kind too, so that the house advertisements can be tried.
    NoFillBanner = NoFillBanner || BaseProfile::ResolveValue(NoFillBannerKey, false);
    // The profile can only add a no fill: a field that is already true stays true whatever is
    // stored.
    NoFillFullscreen = NoFillFullscreen || BaseProfile::ResolveValue(NoFillFullscreenKey, false);
    NoFillRewarded = NoFillRewarded || BaseProfile::ResolveValue(NoFillRewardedKey, false);
    std::lock_guard guard(worker_->lock);
    // The worker decides fills from this copy, so it never reads the component's fields from its
    // own thread.
    worker_->noFill = {NoFillBanner, NoFillFullscreen, NoFillRewarded};
}

void LocalAdsService::OnDestroy() { Stop(); }

// Runs from both OnDestroy and the destructor; the second pass finds nothing to join. Answers
// still queued are dropped, and after the join no listener call is in progress. It must not be
// called from the listener, because a thread cannot join itself.
void LocalAdsService::Stop() {
    {
        std::lock_guard guard(worker_->lock);
        worker_->stopping = true;
        worker_->listener = nullptr;
    }
    worker_->wake.notify_all();
    if (thread_.joinable()) thread_.join();
}

void LocalAdsService::Initialise(Listener listener) {
    {
        std::lock_guard guard(worker_->lock);
        worker_->listener = std::move(listener);
    }
    // A second call only swaps the listener. Answers raised before the first call wait in the
    // queue until the thread exists.
    if (!thread_.joinable()) thread_ = std::thread(RunWorker, worker_);
}

// Holds the lock except while the listener runs. The shared pointer is taken by value, so the
// block lives at least as long as the loop.
void LocalAdsService::RunWorker(std::shared_ptr<Worker> worker) {
    std::unique_lock guard(worker->lock);
    while (!worker->stopping) {
        if (!AnswerDue(*worker)) {
            worker->handedOver.notify_all();
            // No timeout is needed: the time moves only in OnFrame, which wakes the worker when
            // the front answer falls due, and Raise and Stop wake it as well.
            worker->wake.wait(guard);
            continue;
        }
        Pending next = worker->pending.front();
        worker->pending.pop_front();
        // The fill is decided when the answer is due, not when the load was asked for: a SetNoFill
        // made 0.2 s into a 0.4 s delay still changes the outcome.
        if (next.LoadRequest) next.Event = worker->noFill[Index(next.Kind)] ? AdEvent::FailedToLoad : AdEvent::Loaded;
        // Set before the listener is told, so a listener that asks IsLoaded on hearing Loaded gets
        // true.
        if (next.Event == AdEvent::Loaded) worker->loaded[Index(next.Kind)] = true;
        // Copied under the lock, because Initialise or Stop may replace the shared one while the
        // call is running.
        Listener listener = worker->listener;
        worker->delivering = true;
        // The mutex is not recursive, so a listener that calls back into Load, Show or IsLoaded
        // would deadlock if it were still held.
        guard.unlock();
        if (listener) listener(next.Kind, next.Event);
        guard.lock();
        worker->delivering = false;
    }
    worker->handedOver.notify_all();
}

bool LocalAdsService::AnswerDue(const Worker& worker) {
    // Looking at the front is enough, because Raise keeps the queue in order of due time.
    return !worker.pending.empty() && worker.pending.front().Due <= worker.now;
}

void LocalAdsService::Raise(AdKind kind, AdEvent event, float delay, bool loadRequest) {
    {
        std::lock_guard guard(worker_->lock);
        // With a load queued at 10.0 s and due at 10.4, an event raised at 10.1 with no delay is
        // moved to 10.4 and follows it.
        double due = Engine::Time::Real() + double(delay);
        // Answers keep their order, so a later one is never due before an earlier one.
        if (!worker_->pending.empty() && due < worker_->pending.back().Due) due = worker_->pending.back().Due;
        worker_->pending.push_back({due, kind, event, loadRequest});
    }
    worker_->wake.notify_all();
}

void LocalAdsService::Load(AdKind kind, const std::string&) {
    // A kind that is already loaded gets no new answer, so a caller should check IsLoaded rather
    // than wait for a second Loaded.
    if (IsLoaded(kind)) return;
    // FailedToLoad is only a placeholder: the load request flag makes RunWorker replace it with
    // the real outcome.
    Raise(kind, AdEvent::FailedToLoad, AnswerDelay, true);
}

bool LocalAdsService::IsLoaded(AdKind kind) const {
    std::lock_guard guard(worker_->lock);
    return worker_->loaded[Index(kind)];
}

void LocalAdsService::Destroy(AdKind kind) {
    std::lock_guard guard(worker_->lock);
    // Clears the flag only; a load still in the queue is answered later and may set it again.
    worker_->loaded[Index(kind)] = false;
}

void LocalAdsService::SetNoFill(AdKind kind, bool noFill) {
    {
        std::lock_guard guard(worker_->lock);
        // The worker's copy decides the answers; the public field is updated below so that both
        // agree.
        worker_->noFill[Index(kind)] = noFill;
    }
    switch (kind) {
    case AdKind::Banner:
        NoFillBanner = noFill;
        break;
    case AdKind::Fullscreen:
        NoFillFullscreen = noFill;
        break;
    case AdKind::Rewarded:
        NoFillRewarded = noFill;
        break;
    }
}

void LocalAdsService::Show(AdKind kind) {
    if (!IsLoaded(kind)) {
        // The full-screen kinds report the failure to the listener, while a banner that is not
        // loaded is passed over silently.
        if (kind != AdKind::Banner) Raise(kind, AdEvent::FailedToShow, 0);
        return;
    }
    Engine::Ref<Engine::SceneObject> view =
        kind == AdKind::Banner ? BannerView : (kind == AdKind::Fullscreen ? FullscreenView : RewardedView);
    // A banner skips this block and stays loaded, so it can be hidden and shown again without
    // another load.
    if (kind != AdKind::Banner) {
        Destroy(kind); // a shown advertisement is used up
        // A full-screen advertisement takes the device from the game, which stops as it does in the background.
        AdsManager::PauseByAds(true);
        Raise(kind, AdEvent::Opening, 0);
    }
    if (kind == AdKind::Rewarded) {
        rewardedShowing_ = true;
        rewardGiven_ = false;
        rewardedTime_ = 0;
    }
    if (view) view->SetActive(true);
}

void LocalAdsService::SetBannerHeight(float height) {
    if (!BannerView) return;
    if (auto* placement = BannerView->Get<Engine::Ui::RectTransform>()) placement->Size.y = height;
}

void LocalAdsService::HideBanner() {
    if (BannerView) BannerView->SetActive(false);
}

void LocalAdsService::CloseFullscreen() {
    // The view's active state tells whether a promotion is up, so a repeated close neither resumes
    // the game nor raises Closed again.
    if (!FullscreenView || !FullscreenView->ActiveSelf()) return;
    FullscreenView->SetActive(false);
    AdsManager::PauseByAds(false);
    Raise(AdKind::Fullscreen, AdEvent::Closed, AnswerDelay);
}

void LocalAdsService::CloseRewarded() {
    if (!rewardedShowing_) return;
    // Closing early forfeits the reward, since OnFrame stops counting once this is false. If the
    // reward was already raised, queue order delivers it before Closed.
    rewardedShowing_ = false;
    if (RewardedView) RewardedView->SetActive(false);
    AdsManager::PauseByAds(false);
    Raise(AdKind::Rewarded, AdEvent::Closed, AnswerDelay);
}

void LocalAdsService::OnFrame() {
    // Real time as the run counts it: a driven run supplies its frames' time, and its answers stay in step.
    // An answer that is due reaches the listener before this frame goes on: left to the worker's own pace it
    // would land a frame or several later as the machine is busy, and the same play would meet its ads at
    // other moments.
    {
        std::unique_lock guard(worker_->lock);
        worker_->now = Engine::Time::Real();
        // Without a running thread nobody would signal handedOver, and the frame would wait
        // forever.
        if (thread_.joinable() && AnswerDue(*worker_)) {
            worker_->wake.notify_all();
            // The delivering flag matters because an answer leaves the queue before the listener
            // has finished with it. The listener must not wait for this thread, which is blocked
            // here until it returns.
            worker_->handedOver.wait(
                guard, [this] { return worker_->stopping || (!worker_->delivering && !AnswerDue(*worker_)); });
        }
    }
    if (!rewardedShowing_) return;
    rewardedTime_ += Engine::Time::UnscaledDelta();
    // Two seconds of a five-second promotion give 0.4. A length of zero or less counts as played
    // out at once.
    float played = RewardedLength > 0 ? std::fmin(1.0f, rewardedTime_ / RewardedLength) : 1.0f;
    if (RewardedProgress) RewardedProgress->SetFillAmount(played);
    if (RewardedCountdown) {
        // Rounded up, so 1.8 s left shows 2 and the reward text appears only when the time is used
        // up.
        int left = int(std::ceil(std::fmax(0.0f, RewardedLength - rewardedTime_)));
        RewardedCountdown->SetText(left > 0 ? std::to_string(left) : "Reward earned");
    }
    // The view stays open after the end until it is closed, so the flag keeps later frames from
    // raising the reward again.
    if (played >= 1 && !rewardGiven_) {
        rewardGiven_ = true;
        Raise(AdKind::Rewarded, AdEvent::RewardEarned, 0);
    }
}

} // namespace Game
