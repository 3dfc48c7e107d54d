#pragma once
// The advertising service that ships with the game: it fills every kind with the game's own promotions, shown
// by views under its object (a banner strip, a full-screen promotion, a five-second animated "video" that
// rewards the player when it plays to its end). Nothing leaves the machine. Loads and closes are answered by a
// worker thread after a short delay of the run's real time, as a network service would answer, and the frame
// in which an answer falls due waits until the worker has handed it over; a kind set to no fill answers every
// load with "failed to load", authored here or set in the profile.

#include "engine/scene/Component.h"
#include "game/ads/AdsService.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace Engine::Ui {
class Image;
class Text;
} // namespace Engine::Ui

namespace Game {

class LocalAdsService : public Engine::Component, public IAdsService {
public:
    /// Profile values that set a kind to no fill as well.
    static constexpr const char* NoFillBannerKey = "AdsNoFillBanner";
    static constexpr const char* NoFillFullscreenKey = "AdsNoFillFullscreen";
    static constexpr const char* NoFillRewardedKey = "AdsNoFillRewarded";

    bool NoFillBanner = false, NoFillFullscreen = false, NoFillRewarded = false;
    float AnswerDelay = 0.4f;    ///< seconds of real time before a load or a close is answered
    float RewardedLength = 5.0f; ///< seconds the rewarded promotion plays
    Engine::Ref<Engine::SceneObject> BannerView, FullscreenView, RewardedView;
    Engine::Ref<Engine::Ui::Image> RewardedProgress; ///< fills as the promotion plays
    Engine::Ref<Engine::Ui::Text> RewardedCountdown;

    static void Describe(Engine::Fields& fields);
    ~LocalAdsService() override;

    /// The service of the advertising object in play, or null.
    static LocalAdsService* Instance();

    void Initialise(Listener listener) override;
    void Load(AdKind kind, const std::string& unit) override;
    bool IsLoaded(AdKind kind) const override;
    void Show(AdKind kind) override;
    void HideBanner() override;
    void Destroy(AdKind kind) override;

    /// The banner view's height in the screens' reference units: the strip the game leaves the banner, which a
    /// banner fills from the bottom of the screen up whatever the screen's shape.
    void SetBannerHeight(float height);

    void SetNoFill(AdKind kind, bool noFill);

    /// The close buttons of the two full-screen views.
    void CloseFullscreen();
    void CloseRewarded();

private:
    struct Pending {
        double Due = 0; ///< the run's real time, in seconds
        AdKind Kind;
        AdEvent Event;
        bool LoadRequest = false; ///< answered Loaded or FailedToLoad by the fill setting when it is due
    };
    // What the worker thread shares with the main thread: everything here is guarded by `lock`.
    struct Worker {
        std::mutex lock;
        std::condition_variable wake;
        std::condition_variable handedOver; ///< the worker has given the listener every answer that is due
        std::deque<Pending> pending;
        Listener listener;
        bool stopping = false;
        bool delivering = false; ///< an answer is with the listener
        double now = 0;          ///< the run's real time, which the main thread hands on every frame
        std::array<bool, 3> loaded{};
        std::array<bool, 3> noFill{};
    };

    void OnWake() override;
    void OnFrame() override;
    void OnDestroy() override;
    void Raise(AdKind kind, AdEvent event, float delay, bool loadRequest = false);
    void Stop();
    static void RunWorker(std::shared_ptr<Worker> worker);
    static bool AnswerDue(const Worker& worker);

    std::shared_ptr<Worker> worker_ = std::make_shared<Worker>();
    std::thread thread_;
    bool rewardedShowing_ = false;
    bool rewardGiven_ = false;
    float rewardedTime_ = 0;
};

} // namespace Game
