/*
 * Keeps one running allowance of logged errors, raised by declaration or by measurement.
 */
#include "support/TestSupport.h"

namespace Testing {
namespace {
size_t expected = 0;
}

void ExpectErrors(size_t count) { expected += count; }
size_t ExpectedErrors() { return expected; }
void ResetExpectedErrors() { expected = 0; }

size_t ErrorsLoggedBy(const std::function<void()>& action) {
    size_t before = Engine::Log::ErrorCount();
    action();
    size_t logged = Engine::Log::ErrorCount() - before;
    // Adding the measured count stops these errors from failing the test later.
    expected += logged;
    return logged;
}

} // namespace Testing
