#include "engine/core/FreedMemory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A scene's objects are many small blocks; a few of them (shared assets, the next scene's first objects) stay
// behind among the freed ones and keep the allocator from shrinking on its own.
TEST(FreedMemoryTest, PagesLeftFreeAmongKeptBlocksGoBackToTheSystem) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's own allocator keeps freed blocks in quarantine";
#endif
    constexpr size_t Blocks = 160 * 1024, Size = 1024, KeptEvery = 256;
    std::vector<std::unique_ptr<char[]>> blocks(Blocks), kept;
    for (auto& block : blocks) {
        block = std::make_unique<char[]>(Size);
        block[0] = block[Size - 1] = 1; // touched, so resident
    }
    for (size_t i = 0; i < Blocks; i += KeptEvery) kept.push_back(std::move(blocks[i]));
    blocks.clear();
    double held = ResidentMegabytes();
    Engine::FreedMemory::ReturnToSystem();
    double after = ResidentMegabytes();
    // 160 MB were freed between blocks kept 256 KB apart: nearly all of it is whole free pages.
    EXPECT_LT(after, held - 100) << "resident " << held << " MB before, " << after << " MB after";
    EXPECT_EQ(kept.size(), Blocks / KeptEvery);
}

} // namespace
