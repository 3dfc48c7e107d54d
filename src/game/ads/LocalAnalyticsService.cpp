/*
 * Appends event names to a size-bounded text file and tests on a separate thread whether that file
 * can be opened for writing. One mutex covers the test, the trimming and the appending, so they
 * never overlap within a service. The run's shared instance is created on first use.
 */
#include "game/ads/LocalAnalyticsService.h"

#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/platform/DataFolder.h"
#include "engine/runtime/Runtime.h"

#include <fstream>
#include <memory>
#include <sstream>

namespace Game {

namespace {
std::unique_ptr<LocalAnalyticsService>& CurrentAnalyticsService() {
    static Engine::RunStatic<std::unique_ptr<LocalAnalyticsService>> current;
    return *current;
}
} // namespace

LocalAnalyticsService& LocalAnalyticsService::Shared() {
    if (!CurrentAnalyticsService())
        CurrentAnalyticsService() =
            std::make_unique<LocalAnalyticsService>(Engine::Runtime::Current().Folder().Path() / FileName);
    return *CurrentAnalyticsService();
}

LocalAnalyticsService::LocalAnalyticsService(std::filesystem::path file, size_t maxBytes)
    : file_(std::move(file)), maxBytes_(maxBytes) {}

LocalAnalyticsService::~LocalAnalyticsService() {
    // The check uses this object's lock and path, so it has to finish before they are destroyed.
    if (check_.joinable()) check_.join();
}

void LocalAnalyticsService::CheckDependencies(std::function<void(bool)> done) {
    // Assigning over a joinable thread would end the process. A second call therefore blocks until
    // the earlier callback returns, and the callback must not start a check itself.
    if (check_.joinable()) check_.join();
    check_ = std::thread([this, done = std::move(done)] {
        bool writable = false;
        {
            std::lock_guard guard(lock_);
            writable = bool(std::ofstream(file_, std::ios::app));
        }
        // Called after the lock is released, so the callback may log events.
        done(writable);
    });
}

void LocalAnalyticsService::LogEvent(std::string_view name) {
    std::lock_guard guard(lock_);
    std::error_code error;
    uintmax_t size = std::filesystem::file_size(file_, error);
    // The extra 1 is the newline. A file that does not exist yet sets the error and skips the
    // trimming.
    if (!error && size + name.size() + 1 > maxBytes_) {
        // Keep the newer half, from the start of a whole line.
        std::ifstream in(file_);
        std::stringstream all;
        all << in.rdbuf();
        std::string text = all.str();
        // With a bound of 65536 and 65530 bytes of text, the cut falls at 32762 and moves on past
        // the next newline. If no newline follows, nothing is kept.
        size_t cut = text.size() > maxBytes_ / 2 ? text.size() - maxBytes_ / 2 : 0;
        size_t line = text.find('\n', cut);
        text = line == std::string::npos ? std::string() : text.substr(line + 1);
        std::ofstream(file_, std::ios::trunc) << text;
    }
    std::ofstream out(file_, std::ios::app);
    if (!out) {
        Engine::Log::Warning("the analytics file {} cannot be written", file_.string());
        return;
    }
    out << name << '\n';
}

} // namespace Game
