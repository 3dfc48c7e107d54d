#pragma once
// The analytics service that ships with the game: event names appended, one a line, to a file in the data
// folder that never grows past its bound (the older half goes when it would). Nothing leaves the machine.
// Getting ready (the file can be written) is checked on a worker thread. Any thread may log.

#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace Game {

class LocalAnalyticsService {
public:
    static constexpr const char* FileName = "analytics.log";
    static constexpr size_t MaxBytes = 64 * 1024;

    /// The service of the run, writing into the run's data folder.
    static LocalAnalyticsService& Shared();
    explicit LocalAnalyticsService(std::filesystem::path file, size_t maxBytes = MaxBytes);
    ~LocalAnalyticsService();

    /// Checks on a worker thread that the file can be written and tells `done` (on that thread) whether so.
    void CheckDependencies(std::function<void(bool)> done);
    void LogEvent(std::string_view name);
    const std::filesystem::path& File() const { return file_; }

private:
    std::filesystem::path file_;
    std::thread check_;
    size_t maxBytes_;
    std::mutex lock_;
};

} // namespace Game
