#pragma once
// The advertising service as the controller sees it: three kinds of advertisement that are loaded, shown and
// closed, and that report what happened through one listener. A service may call the listener on any thread.

#include <functional>
#include <string>

namespace Game {

enum class AdKind { Banner = 0, Fullscreen = 1, Rewarded = 2 };
enum class AdEvent { Loaded, FailedToLoad, Opening, Closed, RewardEarned, FailedToShow };

class IAdsService {
public:
    using Listener = std::function<void(AdKind, AdEvent)>;

    virtual ~IAdsService() = default;
    /// Starts the service once the player has consented; `listener` may be called from any thread.
    virtual void Initialise(Listener listener) = 0;
    virtual void Load(AdKind kind, const std::string& unit) = 0;
    virtual bool IsLoaded(AdKind kind) const = 0;
    /// Shows a loaded full-screen kind, or shows or hides a loaded banner. Main thread.
    virtual void Show(AdKind kind) = 0;
    virtual void HideBanner() = 0;
    /// Forgets what was loaded of that kind.
    virtual void Destroy(AdKind kind) = 0;
};

} // namespace Game
