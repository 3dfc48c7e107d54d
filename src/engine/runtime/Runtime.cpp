#include "engine/runtime/Runtime.h"

#include "engine/animation/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/assets/SceneLoading.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/FreedMemory.h"
#include "engine/core/JsonFull.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RunState.h"
#include "engine/core/ThreadPool.h"
#include "engine/input/Bindings.h"
#include "engine/input/InputFrame.h"
#include "engine/input/Pointers.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/EventQueue.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Ui.h"

#include <chrono>
#include <stdexcept>
#include <thread>

namespace Engine {

namespace {
Runtime* current = nullptr;

Bindings LoadBindings() {
    const Json* document = Assets::ReadJson("Config/Bindings");
    if (!document) return {};
    return Bindings::FromJson(*document, "Config/Bindings.json");
}

constexpr double FrameCap = 1.0 / 60.0; ///< seconds: frames are capped at 60 a second

/// The main camera's view, taken once a frame, for the animators that pose unseen bodies less often. A body
/// near the eye counts as seen whichever way the camera looks (its shadow may fall in view, and a quick turn
/// brings it in before the next frame's test); farther off, a box round it with room for its shadow must
/// touch the view.
struct RuntimeSight {
    static constexpr float NearMetres = 20;
    static constexpr float ShadowRoom = 3; ///< metres round the body's middle
    uint64_t Frame = ~uint64_t(0);
    bool Known = false;
    Frustum View;
    Vec3 Eye{0, 0, 0};
};

bool RuntimeMaySee(Vec3 position) {
    static RunStatic<RuntimeSight> sight;
    RuntimeSight& s = *sight;
    if (s.Frame != Time::FrameCount()) {
        s.Frame = Time::FrameCount();
        Camera* camera = Camera::Main();
        s.Known = camera != nullptr;
        if (camera) {
            s.View = camera->GetFrustum();
            s.Eye = camera->GetTransform().Position();
        }
    }
    if (!s.Known || Math::LengthSquared(position - s.Eye) < RuntimeSight::NearMetres * RuntimeSight::NearMetres)
        return true;
    return s.View.Intersects(Bounds::FromCenter(position + Vec3{0, 1, 0}, Vec3(2 * RuntimeSight::ShadowRoom)));
}
} // namespace

Opened<Runtime> Runtime::Start(const RuntimeOptions& options) {
    if (current) return Opened<Runtime>::Fail("the game is already running in this process");
    FreedMemory::GiveLargeBlocksPagesOfTheirOwn(); // before the first world's assets are read
    std::unique_ptr<Runtime> runtime(new Runtime());
    std::string error;
    if (!runtime->Boot(options, error)) return Opened<Runtime>::Fail(error);
    return Opened<Runtime>{std::move(runtime), {}};
}

Runtime* Runtime::Running() { return current; }

Runtime& Runtime::Current() {
    if (!current) throw std::logic_error("the game is not running");
    return *current;
}

bool Runtime::Boot(const RuntimeOptions& options, std::string& error) {
    options_ = options;
    auto folder = DataFolder::Open(options.DataDir);
    if (!folder) {
        error = folder.Error;
        return false;
    }
    folder_ = std::move(folder.Value);
    Log::OpenFile(folder_->Log().string());
    // An installed game and one run from its build folder read their content from different places; a log
    // sent with a report says which.
    Log::Info("Assets from {}, baked content from {}", Assets::Root().string(), Assets::BakeRoot().string());

    store_ = KeyValueStore::Open(folder_->Profile());
    profileProblem_ = store_->OpenProblem();
    if (!profileProblem_.empty()) Log::Warning("{}", profileProblem_);
    Prefs::Use(store_.get());

    events_ = std::make_unique<EventQueue>();
    if (options.OpenWindow) {
        WindowOptions windowOptions;
        windowOptions.Size = options.Size;
        windowOptions.Fullscreen = options.Fullscreen;
        auto window = Window::Open(windowOptions);
        if (!window) {
            error = window.Error;
            return false;
        }
        window_ = std::move(window.Value);
        // A game may be started again in this process (a relaunch of the soak or of a play test).
        window_->KeepDriverForTheProcess();
        window_->SetVsync(!options.Driven);
        pump_ = std::make_unique<EventPump>(*window_);
    }

    // Without a sound device the game plays silently: opening says so once, and sources keep their clocks.
    audio_ = AudioDevice::OpenDefault();

    current = this;
    world_ = std::make_unique<World>();
    if (options.Driven) world_->Clock().RealSource = nullptr;
    Random::SeedStreams(options.Seed);
    Assets::LoadLayerNames();
    SceneLoading::Install(*world_);
    Animator::SetSightTest(RuntimeMaySee);
    input_ = std::make_unique<InputFrame>(*events_, pump_.get(), LoadBindings());
    input_->Attach(*world_);
    input_->WindowEvent.Add([this](const PlatformEvent& event) {
        if (event.Kind == PlatformEventKind::WindowResized) SetScreenSize(event.Size);
        OnWindowEvent(int(event.Kind));
    });
    if (window_) {
        SetScreenSize(window_->DrawableSize());
        graphics_ = std::make_unique<Graphics>(*world_);
        graphics_->SetFramesDrawn(options.DrawFrames);
    }
    // Between the input's own two steps of the frame, so that controls the fingers work count this frame.
    world_->AddPhaseHook(Phase::BeginFrame, 0, [this] {
        Ui::SetKeyboardInUse(input_->KeyboardInUse());
        FeedInterface();
        for (const std::string& key : input_->UnboundKeyPresses()) Ui::PressKey(key);
        // A captured pointer turns the view; a free one scrolls the list under it.
        if (!window_ || !window_->PointerLocked())
            for (const InputFrame::WheelTurn& turn : input_->WheelTurns()) Ui::Scroll(turn.At, turn.Notches);
    });

    if (!options.FirstScene.empty()) SceneLoading::Load(options.FirstScene, LoadMode::Single);
    return true;
}

Runtime::~Runtime() {
    if (world_) world_->AnnounceQuit();
    input_.reset();
    // Drawing goes before the world it hooks into, and before the window's context.
    graphics_.reset();
    world_.reset();
    audio_.reset();
    pump_.reset();
    window_.reset();
    if (store_) store_->Save();
    Prefs::Use(nullptr);
    store_.reset();
    Log::CloseFile();
    folder_.reset();
    if (current == this) current = nullptr;
    FreedMemory::ReturnToSystem(); // a relaunch in this process starts as lean as a new process
}

void Runtime::SetScreenSize(IVec2 pixels) {
    Screen::SetSize(pixels.x, pixels.y);
    Ui::SetScreenSize(pixels);
    if (window_ && window_->Dpi() > 0)
        Ui::SetScreenDiagonal(std::sqrt(float(pixels.x * pixels.x + pixels.y * pixels.y)) / window_->Dpi());
}

void Runtime::FeedInterface() {
    for (const Finger& finger : Pointers::Current().Fingers()) {
        if (finger.Id < 0 || finger.Id > 9) continue;
        if (finger.PressedThisFrame) Ui::Pointer(finger.Id, Ui::PointerPhase::Down, finger.PressPosition);
        switch (finger.Phase) {
        case FingerPhase::Moved:
            Ui::Pointer(finger.Id, Ui::PointerPhase::Move, finger.Position);
            break;
        case FingerPhase::Ended:
            Ui::Pointer(finger.Id, Ui::PointerPhase::Up, finger.Position);
            break;
        case FingerPhase::Cancelled:
            Ui::Pointer(finger.Id, Ui::PointerPhase::Cancel, finger.Position);
            break;
        default:
            break;
        }
    }
}

void Runtime::OnWindowEvent(int kind) {
    switch (PlatformEventKind(kind)) {
    case PlatformEventKind::Quit:
        quit_ = true;
        break;
    case PlatformEventKind::EnteringBackground:
        if (!background_) {
            background_ = true;
            world_->AnnouncePause(true);
            store_->Save();
        }
        break;
    case PlatformEventKind::EnteredForeground:
        if (background_) {
            background_ = false;
            world_->AnnouncePause(false);
        }
        break;
    case PlatformEventKind::DeviceLost:
        // A new drawing system for the new context: what was on the old one is made again as it is drawn.
        if (graphics_) {
            bool drawn = graphics_->FramesDrawn();
            graphics_.reset();
            graphics_ = std::make_unique<Graphics>(*world_);
            graphics_->SetFramesDrawn(drawn);
        }
        break;
    default:
        break;
    }
}

void Runtime::Frame(float seconds) {
    world_->Frame(seconds);
    if (window_) window_->Swap();
    // A driven run is repeatable only when work handed to other threads is done before the next frame.
    if (options_.Driven) ThreadPool::Shared().WaitIdle();
}

int Runtime::Run() {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (!quit_) {
        auto now = Clock::now();
        double elapsed = std::chrono::duration<double>(now - last).count();
        if (elapsed < FrameCap) {
            std::this_thread::sleep_for(std::chrono::duration<double>(FrameCap - elapsed));
            continue;
        }
        last = now;
        Frame(float(elapsed));
    }
    return 0;
}

} // namespace Engine
