#pragma once
// Keeps what the video system loads loaded for the rest of the process. A graphics driver holds memory that
// only its own globals point to; unloaded when the last window closes, it would lose that memory, and the
// next window would load it afresh. So the libraries that appear while a window is being made stay.
// Main thread only.

#include <set>
#include <string>

namespace Engine {

/// The shared libraries loaded now, by path.
std::set<std::string> LoadedLibraries();

class KeptLibraries {
public:
    /// Notes what is loaded now.
    KeptLibraries();
    /// Keeps every library loaded since.
    ~KeptLibraries();
    KeptLibraries(const KeptLibraries&) = delete;
    KeptLibraries& operator=(const KeptLibraries&) = delete;

private:
    std::set<std::string> before_;
};

} // namespace Engine
