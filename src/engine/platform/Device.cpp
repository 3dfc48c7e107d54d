#include "engine/platform/Device.h"

#include "engine/core/Log.h"
#include "engine/platform/EventQueue.h"
#include "engine/platform/SdlSubsystem.h"

#include <sys/utsname.h>

#include <fstream>

namespace Engine::Device {

namespace {

constexpr float FallbackDpi = 96.0f;

bool IsPlainLink(std::string_view url) {
    constexpr std::string_view schemes[] = {"https://", "http://", "mailto:"};
    bool known = false;
    for (std::string_view scheme : schemes) known = known || url.starts_with(scheme);
    if (!known) return false;
    // A link has no spaces or control characters; anything with them is not one, whatever reads it next.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    return true;
}

// A file that cannot be opened gives an empty string, because getline then leaves the line empty.
std::string ReadLine(const char* path) {
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    return line;
}

} // namespace

int MemoryMegabytes() { return SDL_GetSystemRAM(); }

IVec2 ScreenSize() {
    SdlSubsystem video(SDL_INIT_VIDEO);
    SDL_DisplayMode mode;
    if (!video.Up() || SDL_GetDesktopDisplayMode(0, &mode) != 0) return IVec2(0);
    return {mode.w, mode.h};
}

float ScreenDpi() {
    SdlSubsystem video(SDL_INIT_VIDEO);
    float diagonal = 0;
    // The checks run in order: SDL is asked only once video is up, and a density of zero or less
    // counts as unknown.
    if (!video.Up() || SDL_GetDisplayDPI(0, &diagonal, nullptr, nullptr) != 0 || diagonal <= 0) return FallbackDpi;
    return diagonal;
}

std::string Model() {
    std::string vendor = ReadLine("/sys/devices/virtual/dmi/id/sys_vendor");
    std::string product = ReadLine("/sys/devices/virtual/dmi/id/product_name");
    // The space goes in only when both parts exist, so a lone vendor or product has no stray
    // blank.
    std::string model = vendor.empty() ? product : product.empty() ? vendor : vendor + " " + product;
    return model.empty() ? "Unknown device" : model;
}

std::string SystemName() {
    utsname names;
    if (uname(&names) != 0) return SDL_GetPlatform();
    return std::string(SDL_GetPlatform()) + " " + names.release;
}

bool OpenLink(std::string_view url) {
    if (!IsPlainLink(url)) {
        Log::Warning("Refused to open \"{}\": not a web or mail link", url);
        return false;
    }
    // SDL starts the system's opener directly with the link as one argument; no shell sees it.
    std::string link(url);
    // The copy supplies the terminating zero that a string_view need not have.
    if (SDL_OpenURL(link.c_str()) != 0) {
        Log::Warning("The system could not open {}: {}", link, SDL_GetError());
        return false;
    }
    return true;
}

void RequestQuit(EventQueue& queue) { queue.Push(PlatformEvent::Of(PlatformEventKind::Quit)); }

void KeepScreenAwake() { SDL_DisableScreenSaver(); }

bool IsDevelopmentBuild() {
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

} // namespace Engine::Device
