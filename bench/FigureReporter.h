#pragma once

// Prints the console table as usual and, at the end, one summary line per figure:
//   figure <name>: <value> <unit>, raw <value> <unit>, ratio <project/raw>
// A figure is a benchmark BM_<Name>_<Side>; its raw baseline is BM_<Name>_RawSqlite when there is one. With
// repetitions the median is taken.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

class FigureReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (!median && !single)
                continue;
            m_figures[run.run_name.function_name] = {run.GetAdjustedRealTime(),
                                                     benchmark::GetTimeUnitString(run.time_unit)};
        }
    }

    void printFigures() const
    {
        static const std::string kRaw = "_RawSqlite";
        for (const auto &[name, figure] : m_figures) {
            const std::string bare = name.rfind("BM_", 0) == 0 ? name.substr(3) : name;
            const std::size_t side = bare.rfind('_');
            if (side != std::string::npos && bare.compare(side, std::string::npos, kRaw) == 0)
                continue;
            // BM_<Name>_<Side> has a baseline BM_<Name>_RawSqlite; BM_<Name> stands alone.
            const std::string label = side == std::string::npos ? bare : bare.substr(0, side);
            const auto raw = side == std::string::npos ? m_figures.end() : m_figures.find("BM_" + label + kRaw);
            if (raw == m_figures.end()) {
                std::printf("figure %s: %.3g %s\n", label.c_str(), figure.value, figure.unit.c_str());
                continue;
            }
            const double ratio = figure.value * scale(figure.unit) / (raw->second.value * scale(raw->second.unit));
            std::printf("figure %s: %.3g %s, raw %.3g %s, ratio %.2f\n", label.c_str(), figure.value,
                        figure.unit.c_str(), raw->second.value, raw->second.unit.c_str(), ratio);
        }
    }

private:
    struct Figure {
        double value = 0;
        std::string unit;
    };
    static double scale(const std::string &unit)
    {
        return unit == "s" ? 1e9 : unit == "ms" ? 1e6 : unit == "us" ? 1e3 : 1;
    }
    std::map<std::string, Figure> m_figures;
};

// Runs the benchmarks chosen on the command line (benchmark::Initialize has run) and prints the summary lines.
inline int runFigures()
{
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printFigures();
    std::fflush(stdout);
    benchmark::Shutdown();
    return 0;
}

inline int runWithFigures(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    return runFigures();
}

} // namespace bench
