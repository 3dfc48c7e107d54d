// The main of every test program: a test fails when it logs an error that it did not expect.

#include "support/TestSupport.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

size_t errorsBefore = 0;
bool unexpectedErrors = false;

size_t Unexpected() {
    size_t logged = Engine::Log::ErrorCount() - errorsBefore;
    size_t expected = Testing::ExpectedErrors();
    return logged > expected ? logged - expected : 0;
}

class FailOnLoggedError : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        errorsBefore = Engine::Log::ErrorCount();
        Testing::ResetExpectedErrors();
    }
    void OnTestEnd(const testing::TestInfo& info) override {
        if (size_t n = Unexpected()) {
            std::fprintf(stderr, "FAILED: %s.%s logged %zu unexpected error(s); the last: %s\n", info.test_suite_name(),
                         info.name(), n, Engine::Log::LastError().c_str());
            unexpectedErrors = true;
        }
    }
};

} // namespace

namespace Testing {
void CheckLoggedErrors() {
    if (size_t n = Unexpected()) {
        ADD_FAILURE() << n << " unexpected error(s) logged; the last: " << Engine::Log::LastError();
        errorsBefore = Engine::Log::ErrorCount() - ExpectedErrors();
    }
}
} // namespace Testing

#if defined(__SANITIZE_ADDRESS__)
// The graphics driver's compiler library is loaded with the first window, and its thread-local block on the main
// thread is an ordinary allocation. The sanitizer's hook on thread-local lookups takes the 16 bytes before any
// such block that starts 16 bytes into a page for a header that only very old C libraries wrote there; here they
// are the allocator's own bookkeeping, so the leak check at exit was handed a range from address 0x3cc6 and its
// tracer died reading it, whenever the allocations fell that way. Without the hook no such range is recorded:
// the leak check only loses those blocks as places to find pointers, so it can report more, never less.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif

int main(int argc, char** argv) {
    // Test programs run side by side, one per core; a software rasteriser that took every core in each of them
    // would only make them wait on each other.
    setenv("LP_NUM_THREADS", "2", 0);
    testing::InitGoogleTest(&argc, argv);
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Warning);
    testing::UnitTest::GetInstance()->listeners().Append(new FailOnLoggedError);
    int result = RUN_ALL_TESTS();
    return result != 0 || unexpectedErrors ? 1 : 0;
}
