#pragma once
// Flood fill over any graph given as a node count and a way to visit a node's neighbours.

#include <cstddef>
#include <vector>

namespace Art::City {

/// Marks with `label` every node reachable from `start` that is still unlabelled (-1); returns how many.
/// `forEachNeighbour(node, visit)` calls visit(neighbour) for each neighbour.
template <class ForEachNeighbour>
size_t FloodFill(size_t start, int label, std::vector<int>& labels, ForEachNeighbour forEachNeighbour) {
    if (labels[start] >= 0) return 0;
    std::vector<size_t> stack{start};
    labels[start] = label;
    size_t count = 0;
    while (!stack.empty()) {
        size_t node = stack.back();
        stack.pop_back();
        ++count;
        forEachNeighbour(node, [&](size_t next) {
            if (labels[next] >= 0) return;
            labels[next] = label;
            stack.push_back(next);
        });
    }
    return count;
}

/// True when every one of `count` nodes is reachable from the first.
template <class ForEachNeighbour>
bool AllConnected(size_t count, ForEachNeighbour forEachNeighbour) {
    if (count == 0) return true;
    std::vector<int> labels(count, -1);
    return FloodFill(0, 0, labels, forEachNeighbour) == count;
}

} // namespace Art::City
