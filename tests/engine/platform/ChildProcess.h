#pragma once
// Runs part of a test in a forked child, for what must happen in another process: a second copy of the game,
// a writer that is killed, a process without the right to write. The child reports through its exit code
// and a line of text; gtest's assertions stay in the parent.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

namespace Testing {

struct ChildResult {
    int ExitCode = -1; ///< -1 when the child died of a signal
    std::string Said;
};

/// `body` returns the exit code and may fill its message; it must not use gtest.
inline ChildResult RunInChild(const std::function<int(std::string& say)>& body) {
    int channel[2];
    if (pipe(channel) != 0) return {};
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        std::string said;
        int code = body(said);
        ssize_t written = write(channel[1], said.data(), said.size());
        (void)written;
        _exit(code);
    }
    close(channel[1]);
    ChildResult result;
    char buffer[512];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;) result.Said.append(buffer, size_t(n));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

/// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TemporaryFolder {
public:
    TemporaryFolder() {
        char name[] = "/tmp/meridian-test-XXXXXX";
        path_ = mkdtemp(name);
    }
    ~TemporaryFolder() {
        std::string command = "rm -rf '" + path_ + "'";
        if (std::system(command.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", path_.c_str());
    }
    const std::string& Path() const { return path_; }
    std::string File(const char* name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

} // namespace Testing
