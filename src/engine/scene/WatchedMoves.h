#pragma once
// The watched transforms that moved, for a system that mirrors them (physics) to visit those alone instead of
// looking at each of its transforms. Kept beside Transform, whose header everything includes. Main thread only.

#include <cstddef>
#include <vector>

namespace Engine {

class Transform;

namespace WatchedMoves {

/// Past this many moves between two takes the list gives up and reads as overflowed.
inline constexpr size_t MostMoves = 8192;

/// Each watched transform whose version grew since the last Take, once or more, in no order. The pointers may
/// name transforms destroyed since: look them up among your own before using one.
const std::vector<const Transform*>& List();
/// True when more moved than the list holds: the watcher must look at everything.
bool Overflowed();
/// Empties the list for the moves to come.
void Take();

} // namespace WatchedMoves

} // namespace Engine
