/*
 * Sends each message under one lock to the console, an optional file and an optional callback, all
 * held in a single State. Warnings and errors first pass a table keyed by their text, which
 * silences a message that comes too often and reports how many were left out when it comes back
 * later. Until a file is open, lines go to the console and the callback alone.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <unordered_map>

namespace Engine::Log {
namespace {

// A message that repeats more than this many times within the window is counted, not written.
constexpr int RepeatsBeforeSilence = 5;
constexpr auto RepeatWindow = std::chrono::seconds(10);

struct Repeat {
    int Count = 0;
    std::chrono::steady_clock::time_point WindowStart;
};

struct State {
    std::mutex Lock;
    std::shared_ptr<spdlog::logger> Console;
    std::shared_ptr<spdlog::logger> File;
    std::unordered_map<std::string, Repeat> Repeats;
    std::string LastError;
    Sink UserSink = nullptr;
    void* UserContext = nullptr;
    // Atomic because Write raises the counters before it takes the lock and the getters read them
    // without it.
    std::atomic<size_t> Errors{0};
    std::atomic<size_t> Warnings{0};

    State() {
        Console = spdlog::stderr_color_mt("meridian");
        Console->set_pattern("%^[%L]%$ %v");
        Console->set_level(spdlog::level::info);
    }
};

State& Get() {
    static State state;
    return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return spdlog::level::debug;
    case LogLevel::Info:
        return spdlog::level::info;
    case LogLevel::Warning:
        return spdlog::level::warn;
    case LogLevel::Error:
        return spdlog::level::err;
    }
    return spdlog::level::info;
}

} // namespace

void Write(LogLevel level, std::string_view message) {
    State& state = Get();
    if (level == LogLevel::Error) ++state.Errors;
    if (level == LogLevel::Warning) ++state.Warnings;
    std::lock_guard lock(state.Lock);
    if (level == LogLevel::Error) state.LastError = std::string(message);
    if (level >= LogLevel::Warning) {
        auto now = std::chrono::steady_clock::now();
        // Texts with changing numbers in them would grow the table without end. Clearing it also
        // forgets the repeats counted so far.
        if (state.Repeats.size() > 4096) state.Repeats.clear();
        Repeat& repeat = state.Repeats[std::string(message)];
        // The window starts at the first message and does not slide. Of 8 equal errors within 10
        // seconds, 5 are written and 3 only counted; the next one after the window writes the
        // summary with 3 and starts again from 1.
        if (repeat.Count == 0 || now - repeat.WindowStart > RepeatWindow) {
            if (repeat.Count > RepeatsBeforeSilence) {
                std::string summary =
                    fmt::format("(the next message was repeated {} more times)", repeat.Count - RepeatsBeforeSilence);
                state.Console->log(ToSpd(level), summary);
                if (state.File) state.File->log(ToSpd(level), summary);
            }
            repeat.Count = 0;
            repeat.WindowStart = now;
        }
        if (++repeat.Count > RepeatsBeforeSilence) return;
    }
    state.Console->log(ToSpd(level), message);
    if (state.File) state.File->log(ToSpd(level), message);
    if (state.UserSink) state.UserSink(level, message, state.UserContext);
}

void OpenFile(const std::string& path) {
    State& state = Get();
    std::lock_guard lock(state.Lock);
    try {
        // True empties an existing file. A file that cannot be opened throws here, before File is
        // assigned, so an earlier log file stays in use.
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, true);
        state.File = std::make_shared<spdlog::logger>("meridian-file", sink);
        state.File->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
        state.File->set_level(spdlog::level::info);
        state.File->flush_on(spdlog::level::warn);
    } catch (const spdlog::spdlog_ex& error) {
        state.Console->warn("cannot write the log file {}: {}", path, error.what());
    }
}

void CloseFile() {
    State& state = Get();
    std::lock_guard lock(state.Lock);
    if (state.File) state.File->flush();
    state.File.reset();
}

void SetConsoleLevel(LogLevel level) { Get().Console->set_level(ToSpd(level)); }
size_t ErrorCount() { return Get().Errors; }
size_t WarningCount() { return Get().Warnings; }
std::string LastError() {
    std::lock_guard lock(Get().Lock);
    return Get().LastError;
}
void SetSink(Sink sink, void* context) {
    // Function and context change under one lock, so Write cannot pair a new one with an old one.
    // The sink must not log itself, as Write would lock the same mutex twice.
    std::lock_guard lock(Get().Lock);
    Get().UserSink = sink;
    Get().UserContext = context;
}

} // namespace Engine::Log
