#pragma once
// Counting triangles against a budget, part by part, so that a generator can say where its triangles went.

#include "art/kit/Types.h"

#include <string>
#include <string_view>

namespace Art {

class TriangleBudget {
public:
    explicit TriangleBudget(size_t limit) : limit_(limit) {}

    void Add(std::string_view part, const MeshData& mesh);
    size_t Total() const { return total_; }
    size_t Limit() const { return limit_; }
    bool Within() const { return total_ <= limit_; }
    /// One line per part, largest first, then the total against the limit.
    std::string Report() const;

private:
    struct Part {
        std::string Name;
        size_t Triangles;
    };
    std::vector<Part> parts_;
    size_t total_ = 0;
    size_t limit_;
};

} // namespace Art
