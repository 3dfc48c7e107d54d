#include "UiFixture.h"

#include "engine/ui/Button.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> counting{false};
std::atomic<size_t> allocations{0};
} // namespace

// Counts the allocations of this test program while a test asks for it. The standard library's own
// operator delete frees what malloc gave, so only new is replaced. The address sanitizer keeps its own
// allocator (and would take malloc against delete for a fault), so there nothing is replaced or counted.
#ifndef __SANITIZE_ADDRESS__
void* operator new(size_t size) {
    if (counting) ++allocations;
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}
#endif

using namespace Engine;
using namespace Engine::Ui;

namespace {

class SteadyFrameTest : public Testing::UiTest {};

// The address sanitizer keeps its own allocator, so allocations are counted only in the other builds.
#ifndef __SANITIZE_ADDRESS__
TEST_F(SteadyFrameTest, AShownScreenThatDoesNotChangeDrawsFramesWithoutAllocating) {
    Ui::SetKeyboardInUse(true);
    SceneObject* screen = Ui::OpenScreen("Showcase");
    ASSERT_NE(screen, nullptr);
    Seconds(0.5f); // eased in, every glyph rasterised
    Ui::Pointer(0, Ui::PointerPhase::Down, *Ui::FindControl("Back"));
    Frames(2);

    allocations = 0;
    counting = true;
    Frames(10);
    counting = false;
    EXPECT_EQ(allocations, 0u);
    Ui::Pointer(0, Ui::PointerPhase::Up, *Ui::FindControl("Back"));
}
#endif

} // namespace
