#include "engine/physics/internal/PhysicsScene.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

using ChangeList = PhysicsScene::StillChangeList;

PhysicsScene::StillChange Change(btVector3 at, float half, const ColliderState* switched = nullptr) {
    PhysicsScene::StillChange change;
    change.Min = at - btVector3(half, half, half);
    change.Max = at + btVector3(half, half, half);
    change.Switched = switched;
    return change;
}

bool Covered(const ChangeList& list, const PhysicsScene::StillChange& change) {
    for (const auto& box : list.Boxes())
        if (box.Min.x() <= change.Min.x() && box.Min.y() <= change.Min.y() && box.Min.z() <= change.Min.z() &&
            box.Max.x() >= change.Max.x() && box.Max.y() >= change.Max.y() && box.Max.z() >= change.Max.z())
            return true;
    return false;
}

// A block streamed in changes its thousand colliders in one step, all in a few squares of the ground. They are
// kept as a box for each square, every change inside one of them, so that triggers elsewhere are left alone;
// only changes spread over more squares than can be kept ask for everything to be looked at again.
TEST(StillChangesTest, ManyChangesAreKeptAsABoxForEachSquareAndOnlyTooManySquaresAreLost) {
    ChangeList list;
    std::vector<PhysicsScene::StillChange> made;
    const ColliderState* trigger = reinterpret_cast<const ColliderState*>(&list);
    made.push_back(Change({500, 2, 500}, 1, trigger)); // a lone trigger switched, in a square of its own
    for (int i = 0; i < 1000; ++i)
        made.push_back(Change({float(i % 100) * 0.6f, float(i % 7), float(i / 100) * 0.6f}, 0.4f)); // two squares
    for (const auto& change : made) ASSERT_TRUE(list.Add(change));
    EXPECT_LE(list.Boxes().size(), 3u);
    for (const auto& change : made) EXPECT_TRUE(Covered(list, change));
    bool loneKept = false;
    for (const auto& box : list.Boxes()) loneKept |= box.Switched == trigger;
    EXPECT_TRUE(loneKept) << "the trigger's own box, alone in its square, says nothing new of it";
    for (const auto& box : list.Boxes()) {
        if (box.Min.x() < 100) {
            EXPECT_EQ(box.Switched, nullptr) << "a joined box no longer stands for one trigger";
        }
    }

    bool lost = false;
    for (int i = 0; i < int(ChangeList::MostChanges) + 1 && !lost; ++i)
        lost = !list.Add(Change({1000.f + float(i) * ChangeList::Square, 0, 0}, 0.5f));
    EXPECT_TRUE(lost) << "changes in more squares than can be kept";
    list.Clear();
    EXPECT_TRUE(list.Boxes().empty());
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(list.Add(Change({float(i) * 3, 0, 0}, 0.5f)));
    EXPECT_EQ(list.Boxes().size(), 10u) << "a few changes are kept one by one again after a clear";
}

} // namespace
