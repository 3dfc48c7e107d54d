/*
 * Sums triangles by part name beside a running total, and formats both as a table.
 */
#include "art/kit/Budget.h"

#include <fmt/format.h>

#include <algorithm>

namespace Art {

void TriangleBudget::Add(std::string_view part, const MeshData& mesh) {
    // A repeated name adds to its existing entry, so each name gets one line.
    for (Part& existing : parts_)
        if (existing.Name == part) {
            existing.Triangles += mesh.TriangleCount();
            total_ += mesh.TriangleCount();
            return;
        }
    parts_.push_back({std::string(part), mesh.TriangleCount()});
    total_ += mesh.TriangleCount();
}

std::string TriangleBudget::Report() const {
    std::vector<Part> sorted = parts_;
    // Sorts a copy; equal counts keep the order in which they were first added.
    std::stable_sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.Triangles > b.Triangles; });
    std::string out;
    for (auto& part : sorted) out += fmt::format("{:<16} {:>6}\n", part.Name, part.Triangles);
    out += fmt::format("{:<16} {:>6} of {}{}\n", "total", total_, limit_, Within() ? "" : " (over)");
    return out;
}

} // namespace Art
