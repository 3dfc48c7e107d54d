#pragma once
// Counts heap allocations made by this process, so that benches can show that a steady frame makes none.

#include <cstddef>

namespace DevTool {
size_t AllocationCount();
} // namespace DevTool
