#pragma once
// Brings the engine up for one run and drives its frames: the data folder and its lock, the log, the profile
// store, the window, the world with its systems, and the first scene. The game, the developer tool and the
// play tests all start the engine through it. Main thread only.

#include "engine/core/Math.h"
#include "engine/platform/Opened.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace Engine {

class AudioDevice;
class DataFolder;
class EventPump;
class EventQueue;
class Graphics;
class InputFrame;
class KeyValueStore;
class Window;
class World;

struct RuntimeOptions {
    std::optional<std::filesystem::path> DataDir; ///< the system's folder for the game when empty
    IVec2 Size{1280, 720};
    bool Fullscreen = false;
    bool OpenWindow = true; ///< false: no window and no drawing (tools, simulation-only tests)
    bool Driven = false;    ///< frames are given their time; real time equals unscaled time
    bool DrawFrames = true; ///< false: frames are laid out but not drawn, and only captures draw
    uint64_t Seed = 1;      ///< the run's random stream
    std::string FirstScene; ///< loaded when the run starts; none when empty
};

class Runtime {
public:
    /// Starts a run; on failure, one plain sentence saying why (no display, a folder in use...).
    static Opened<Runtime> Start(const RuntimeOptions& options);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// The run in progress; throws when there is none.
    static Runtime& Current();
    /// The run in progress, or null (a bare world in a test, a tool without a run).
    static Runtime* Running();

    /// One frame of `seconds` (the time since the last frame), drawn and shown when there is a window.
    void Frame(float seconds);
    /// Frames at up to 60 a second on the real clock until the game quits; returns the exit status.
    int Run();
    bool QuitRequested() const { return quit_; }
    void RequestQuit() { quit_ = true; }

    World& GetWorld() { return *world_; }
    EventQueue& Events() { return *events_; }
    KeyValueStore& Store() { return *store_; }
    Window* GetWindow() { return window_.get(); }
    /// The drawing system; null without a window.
    Graphics* GetGraphics() { return graphics_.get(); }
    const DataFolder& Folder() const { return *folder_; }
    /// What went wrong opening the profile, for the game to tell the player; empty when nothing did.
    const std::string& ProfileProblem() const { return profileProblem_; }

private:
    Runtime() = default;
    bool Boot(const RuntimeOptions& options, std::string& error);
    void OnWindowEvent(int kind);
    void SetScreenSize(IVec2 pixels);
    /// Hands the frame's fingers to the interface.
    static void FeedInterface();

    RuntimeOptions options_;
    std::unique_ptr<DataFolder> folder_;
    std::unique_ptr<KeyValueStore> store_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<AudioDevice> audio_;
    std::unique_ptr<EventQueue> events_;
    std::unique_ptr<EventPump> pump_;
    std::unique_ptr<World> world_;
    std::unique_ptr<InputFrame> input_;
    std::unique_ptr<Graphics> graphics_;
    std::string profileProblem_;
    bool quit_ = false;
    bool background_ = false;
};

} // namespace Engine
