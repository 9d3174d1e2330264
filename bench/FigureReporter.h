#pragma once

// Prints the console table as usual and, at the end, one summary line per figure:
//   figure <name>: <value> <unit>, raw <value> <unit>, ratio <project/raw>, min <v> <unit>, max <v> <unit>,
//   raw min <v> <unit>, raw max <v> <unit>
// A figure is a benchmark BM_<Name>_<Side>; its raw baseline is BM_<Name>_RawSqlite when there is one. With
// repetitions the value is the median, and min and max are the fastest and the slowest repetition (each the mean of
// its iterations); a single run is its own min and max.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace bench {

class FigureReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred)
                continue;
            Figure &figure = m_figures[run.run_name.function_name];
            const double value = run.GetAdjustedRealTime();
            if (run.run_type == Run::RT_Iteration) {
                figure.unit = benchmark::GetTimeUnitString(run.time_unit);
                figure.min = figure.repetitions == 0 ? value : std::min(figure.min, value);
                figure.max = figure.repetitions == 0 ? value : std::max(figure.max, value);
                ++figure.repetitions;
                if (run.repetitions <= 1)
                    figure.value = value;
            } else if (run.aggregate_name == "median") {
                figure.value = value;
            }
        }
    }

    void printFigures()
    {
        // The console table resets its colour after each line's end, so the reset would open the next line: a
        // line of its own takes it, and every summary line starts with "figure".
        if (output_options_ & OO_Color)
            GetOutputStream() << '\n';
        GetOutputStream().flush();
        static const std::string kRaw = "_RawSqlite";
        for (const auto &[name, figure] : m_figures) {
            if (figure.repetitions == 0)
                continue;
            const std::string bare = name.rfind("BM_", 0) == 0 ? name.substr(3) : name;
            const std::size_t side = bare.rfind('_');
            if (side != std::string::npos && bare.compare(side, std::string::npos, kRaw) == 0)
                continue;
            // BM_<Name>_<Side> has a baseline BM_<Name>_RawSqlite; BM_<Name> stands alone.
            const std::string label = side == std::string::npos ? bare : bare.substr(0, side);
            const auto raw = side == std::string::npos ? m_figures.end() : m_figures.find("BM_" + label + kRaw);
            const char *unit = figure.unit.c_str();
            if (raw == m_figures.end() || raw->second.repetitions == 0) {
                std::printf("figure %s: %.3g %s, min %.3g %s, max %.3g %s\n", label.c_str(), figure.value, unit,
                            figure.min, unit, figure.max, unit);
                continue;
            }
            const Figure &base = raw->second;
            const char *rawUnit = base.unit.c_str();
            const double ratio = figure.value * scale(figure.unit) / (base.value * scale(base.unit));
            std::printf("figure %s: %.3g %s, raw %.3g %s, ratio %.2f, min %.3g %s, max %.3g %s, raw min %.3g %s, "
                        "raw max %.3g %s\n",
                        label.c_str(), figure.value, unit, base.value, rawUnit, ratio, figure.min, unit, figure.max,
                        unit, base.min, rawUnit, base.max, rawUnit);
        }
    }

private:
    struct Figure
    {
        double value = 0;
        double min = 0;
        double max = 0;
        int repetitions = 0;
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
