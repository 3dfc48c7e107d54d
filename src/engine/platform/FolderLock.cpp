#include "engine/platform/FolderLock.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace Engine {

namespace {

// The holder writes its process id into the file, so that the refusal can say who holds it.
std::string Holder(int descriptor) {
    char text[32] = {};
    ssize_t length = pread(descriptor, text, sizeof text - 1, 0);
    if (length <= 0) return {};
    std::string id(text, size_t(length));
    while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
    return id;
}

} // namespace

Opened<FolderLock> FolderLock::Take(const std::filesystem::path& folder) {
    std::string path = (folder / FileName).string();
    // Not truncated on open: the holder's id must still be readable by the copy that is refused.
    int descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return Opened<FolderLock>::Fail(
            fmt::format("The data folder {} cannot be used: {}.", folder.string(), std::strerror(errno)));
    // flock rather than fcntl: its locks belong to the open file, so a second open in this very process is
    // refused too, and nothing else in the process can drop the lock by closing another descriptor.
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        int reason = errno;
        std::string holder = Holder(descriptor);
        close(descriptor);
        if (reason == EWOULDBLOCK)
            return Opened<FolderLock>::Fail(
                fmt::format("Another copy of the game is already running on the data folder {}{}.", folder.string(),
                            holder.empty() ? "" : " (process " + holder + ")"));
        return Opened<FolderLock>::Fail(
            fmt::format("The data folder {} cannot be locked: {}.", folder.string(), std::strerror(reason)));
    }
    std::string id = std::to_string(getpid()) + "\n";
    // Without the id the lock still holds; only another copy's refusal says less.
    if (ftruncate(descriptor, 0) == 0) {
        ssize_t written = pwrite(descriptor, id.data(), id.size(), 0);
        (void)written;
    }
    return Opened<FolderLock>{std::unique_ptr<FolderLock>(new FolderLock(descriptor)), {}};
}

FolderLock::~FolderLock() { close(descriptor_); }

} // namespace Engine
