#pragma once
// Times a burst of text-pattern work each fixed step: cleaning a text with a pattern, handing it to a worker
// task that rewrites it, and building the table of search variants. A mean of 10 ms a step scores 80.

#include "game/framework/benchmark/PerformanceTest.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace Game {

/// The nine search patterns of the processor test.
struct Variants {
    static std::vector<std::string> variantsCopy();
};

class CPUTest : public PerformanceTest {
public:
    static constexpr float point = 0.27f; ///< bursts per step, as a share of `count`
    static constexpr size_t ChunkSize = 4096;

    float count = 100;

    static void Describe(Engine::Fields& fields);

    void Init() override;

    /// The text in pieces of about ChunkSize characters, each ending at a line break where there is one.
    static std::vector<std::string_view> Chunks(std::string_view sequence);
    /// How often each of the nine variants matches in one piece.
    static std::array<int, 9> CountRegexes(std::string_view chunk);

private:
    void OnFixedStep() override;
    void EndTesting() override;
    void Burst();

    double t_ = 0; ///< milliseconds of the last step
    double absLeadTime_ = 0, minLeadTime_ = 10000, maxLeadTime_ = 0;
    bool isInit_ = false;
    float timer_ = 0;
    std::vector<double> results_;
};

} // namespace Game
