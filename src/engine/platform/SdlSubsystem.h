#pragma once
// Holds one of SDL's subsystems up for as long as it lives. SDL counts these, so windows, pumps and
// device queries can each hold what they need and the last one out shuts it down. Main thread only.
// Included by this folder's sources only: nothing above the platform layer sees SDL.

#include <SDL.h>

#include <string>

namespace Engine {

class SdlSubsystem {
public:
    explicit SdlSubsystem(Uint32 flags) : flags_(flags) {
        if (SDL_InitSubSystem(flags) != 0) {
            error_ = SDL_GetError();
            flags_ = 0;
        }
    }
    ~SdlSubsystem() {
        if (flags_) SDL_QuitSubSystem(flags_);
    }
    SdlSubsystem(const SdlSubsystem&) = delete;
    SdlSubsystem& operator=(const SdlSubsystem&) = delete;

    bool Up() const { return flags_ != 0; }
    const std::string& Error() const { return error_; }

private:
    Uint32 flags_;
    std::string error_;
};

} // namespace Engine
