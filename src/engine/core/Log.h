#pragma once
// The game's log: one file per run plus the console. Thread-safe. Repeats of one message are
// summarised instead of flooding the file.

#include <fmt/format.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace Engine {

enum class LogLevel { Debug, Info, Warning, Error };

namespace Log {

void Write(LogLevel level, std::string_view message);

template <class... A>
void Debug(fmt::format_string<A...> format, A&&... args) {
    Write(LogLevel::Debug, fmt::format(format, std::forward<A>(args)...));
}
template <class... A>
void Info(fmt::format_string<A...> format, A&&... args) {
    Write(LogLevel::Info, fmt::format(format, std::forward<A>(args)...));
}
template <class... A>
void Warning(fmt::format_string<A...> format, A&&... args) {
    Write(LogLevel::Warning, fmt::format(format, std::forward<A>(args)...));
}
template <class... A>
void Error(fmt::format_string<A...> format, A&&... args) {
    Write(LogLevel::Error, fmt::format(format, std::forward<A>(args)...));
}

/// Sends the log to a file as well as the console (the data folder's meridian.log).
void OpenFile(const std::string& path);
void CloseFile();
/// Console output at and above this level; the file gets everything from Info.
void SetConsoleLevel(LogLevel level);

/// Errors logged since start-up; tests fail when it grows.
size_t ErrorCount();
size_t WarningCount();
/// The last error's text, for test failure messages.
std::string LastError();

/// Receives every line; used by the developer overlay and tests. Called with the log's lock held.
using Sink = void (*)(LogLevel, std::string_view, void* context);
void SetSink(Sink sink, void* context);

} // namespace Log
} // namespace Engine
