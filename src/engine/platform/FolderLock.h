#pragma once
// Keeps a second copy of the game off a data folder that one copy is using: an advisory lock on a file in
// the folder, held until this object goes. The system drops the lock when the process dies, however it
// dies, so a crash never leaves the folder locked. Main thread only.

#include "engine/platform/Opened.h"

#include <filesystem>

namespace Engine {

class FolderLock {
public:
    static constexpr const char* FileName = "meridian.lock";

    /// Locks `folder`; fails, saying so plainly, when another copy of the game holds it.
    static Opened<FolderLock> Take(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    explicit FolderLock(int descriptor) : descriptor_(descriptor) {}
    int descriptor_;
};

} // namespace Engine
