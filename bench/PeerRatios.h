#pragma once

#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace bench {

// The console report, then each of our benchmarks against its peer from the
// same run: wall time per iteration (or a counter of theirs), the ratio and
// its goal. With repetitions the medians are compared. Benchmarks are named
// by their function, then "/ARG" when there is one.
class PeerRatioReporter final : public benchmark::ConsoleReporter {
public:
    struct Pair {
        std::string ours;
        std::string peer;
        double goal;               // at most this ratio
        std::string counter = {};  // compared instead of the time, when named
    };

    explicit PeerRatioReporter(std::vector<Pair> pairs)
        : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular),
          pairs_(std::move(pairs)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type != Run::RT_Iteration && !median)
                continue;
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty())
                name += "/" + run.run_name.args;
            Figures& figures = figures_[name];
            if (median || !figures.median) {
                figures.seconds =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
                for (const auto& [counter, value] : run.counters)
                    figures.counters[counter] = value.value;
                figures.median = median;
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::ostream& out = GetOutputStream();
        out << "\nagainst the peers:\n";
        for (const Pair& pair : pairs_) {
            const double ours = figure(pair.ours, pair.counter);
            const double peer = figure(pair.peer, pair.counter);
            if (ours <= 0 || peer <= 0) {
                out << "  " << pair.ours << " / " << pair.peer << ": not both measured\n";
                continue;
            }
            const bool time = pair.counter.empty();
            const double ratio = ours / peer;
            char line[300];
            // Times in microseconds with one decimal; counters as they come.
            const auto shown = [time](double value) {
                char text[40];
                if (time)
                    std::snprintf(text, sizeof text, "%.1f", value * 1e6);
                else
                    std::snprintf(text, sizeof text, "%.4g", value);
                return std::string(text);
            };
            const std::string ourFigure = shown(ours);
            const std::string peerFigure = shown(peer);
            const char* const unit = time ? "us" : pair.counter.c_str();
            std::snprintf(
                line, sizeof line, "  %s / %s: %s %s / %s %s = %.3fx  (goal <= %.2fx: %s)\n",
                pair.ours.c_str(), pair.peer.c_str(), ourFigure.c_str(), unit, peerFigure.c_str(),
                unit, ratio, pair.goal, ratio <= pair.goal ? "met" : "missed");
            out << line;
        }
    }

private:
    struct Figures {
        double seconds = 0;
        std::map<std::string, double> counters;
        bool median = false;
    };

    // Seconds per iteration, or the counter's value; 0 when not measured.
    double figure(const std::string& benchmark, const std::string& counter) const {
        const auto found = figures_.find(benchmark);
        if (found == figures_.end())
            return 0;
        if (counter.empty())
            return found->second.seconds;
        const auto value = found->second.counters.find(counter);
        return value == found->second.counters.end() ? 0 : value->second;
    }

    std::vector<Pair> pairs_;
    std::map<std::string, Figures> figures_;
};

// A benchmark program's main with the peer report.
inline int runWithPeerRatios(int argc, char** argv, std::vector<PeerRatioReporter::Pair> pairs) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    PeerRatioReporter reporter(std::move(pairs));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
