/*
 * Times a batch of pattern work on each fixed step after Init and turns the mean time into a
 * score. OnFixedStep runs the bursts and keeps the running figures until DetectingTime has passed,
 * then EndTesting reports through the base class. Rewriting goes to the shared thread pool, so a
 * step's time covers queuing that work, not waiting for it. Chunks and CountRegexes work on the
 * text they are given and touch none of the test's state.
 */
#include "game/framework/benchmark/CPUTest.h"

#include "engine/core/Log.h"
#include "engine/core/ThreadPool.h"
#include "engine/scene/Time.h"

#include <chrono>
#include <numeric>
#include <regex>

namespace Game {

static const bool cpuTestRegistered = Engine::Register<CPUTest>();

std::vector<std::string> Variants::variantsCopy() {
    return {"agggtaaa|tttaccct",         "[cgt]gggtaaa|tttaccc[acg]", "a[act]ggtaaa|tttacc[agt]t",
            "ag[act]gtaaa|tttac[agt]ct", "agg[act]taaa|ttta[agt]cct", "aggg[acg]aaa|ttt[cgt]ccct",
            "agggt[cgt]aa|tt[acg]accct", "agggta[cgt]a|t[acg]taccct", "agggtaa[cgt]|[acg]ttaccct"};
}

namespace {
// The rewrite a worker task does on its own copy of the text; its answer, the length, is not awaited. The shared
// pool finishes its queue when the process ends, after this file's statics are gone, so the patterns live for the
// whole process.
size_t Rewrite(std::string text) {
    using Replacement = std::pair<std::regex, const char*>;
    // The order matters: the first three rules leave bracketed marks, the fourth turns each mark
    // into a bar, and the fifth folds two bars and the text between them into a dash. So
    // tHaNxxtHaN is |xx| after the fourth rule and - after the fifth.
    static const auto& replacements = *new std::array<Replacement, 5>{{{std::regex("tHa[Nt]"), "<4>"},
                                                                       {std::regex("aND|caN|Ha[DS]|WaS"), "<3>"},
                                                                       {std::regex("a[NSt]|BY"), "<2>"},
                                                                       {std::regex("<[^>]*>"), "|"},
                                                                       {std::regex("\\|[^|][^|]*\\|"), "-"}}};
    for (const auto& [pattern, replacement] : replacements) text = std::regex_replace(text, pattern, replacement);
    return text.size();
}
} // namespace

void CPUTest::Describe(Engine::Fields& fields) {
    PerformanceTest::Describe(fields);
    fields.Add("count", &CPUTest::count);
}

void CPUTest::Init() {
    t_ = 0;
    absLeadTime_ = 0;
    maxLeadTime_ = 0;
    minLeadTime_ = 10000;
    timer_ = DetectingTime;
    isInit_ = true;
}

void CPUTest::OnFixedStep() {
    if (!isInit_) return;
    auto start = std::chrono::steady_clock::now();
    // A count of 100 gives 27 bursts a step; the cast drops any fraction.
    for (int i = 0; i < int(count * point); ++i) Burst();
    t_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    results_.push_back(t_);
    minLeadTime_ = std::min(minLeadTime_, t_);
    maxLeadTime_ = std::max(maxLeadTime_, t_);
    absLeadTime_ = std::accumulate(results_.begin(), results_.end(), 0.0) / double(results_.size());
    timer_ -= Engine::Time::Delta();
    if (timer_ <= 0) {
        // Cleared before the report, so later steps return at once until Init is called again.
        isInit_ = false;
        EndTesting();
    }
}

void CPUTest::Burst() {
    // The text to clean is empty: a game has no input stream of its own to read, and waiting on one would
    // hang the first start.
    static const std::regex headers(">.*\n|\n");
    std::string text = std::regex_replace(std::string(), headers, "");
    // The task owns its text, so Burst can return before a worker gets to it.
    Engine::ThreadPool::Shared().Queue([text = std::move(text)] { Rewrite(text); });
    std::vector<std::string> variants = Variants::variantsCopy();
    (void)variants;
}

void CPUTest::EndTesting() {
    // Each millisecond costs 2 points: a mean of 50 ms gives 0, and slower steps go below it.
    Result = float(100 - 2 * absLeadTime_);
    Engine::Log::Info("{}: mean {} ms a step, {} to {}; score {}", Owner().Name(), absLeadTime_, minLeadTime_,
                      maxLeadTime_, Result);
    CallEndTestingEvent(Result, *this);
}

std::vector<std::string_view> CPUTest::Chunks(std::string_view sequence) {
    std::vector<std::string_view> pieces;
    while (!sequence.empty()) {
        size_t end = std::min(ChunkSize, sequence.size());
        // The search starts at index 4096, so a first break at index 4100 gives a piece of 4101
        // characters. The pieces are views into the caller's text, which must outlive them.
        size_t lineEnd = sequence.find('\n', end);
        end = lineEnd == std::string_view::npos ? sequence.size() : lineEnd + 1;
        pieces.push_back(sequence.substr(0, end));
        sequence.remove_prefix(end);
    }
    return pieces;
}

std::array<int, 9> CPUTest::CountRegexes(std::string_view chunk) {
    std::array<int, 9> counts{};
    std::vector<std::string> variants = Variants::variantsCopy();
    for (size_t i = 0; i < counts.size(); ++i) {
        std::regex pattern(variants[i]);
        // Counts matches that do not overlap, in the slot of the variant's place in the table:
        // agggtaaa gives 1 in slot 0 and 0 in the other eight.
        counts[i] = int(std::distance(std::cregex_iterator(chunk.data(), chunk.data() + chunk.size(), pattern),
                                      std::cregex_iterator()));
    }
    return counts;
}

} // namespace Game
