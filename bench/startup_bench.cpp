// Start-up of the sales program on the large benchmark data set (BenchDataSet.h), two ways:
// - from outside, as the user waits for it: the real executable launched (offscreen) in a home of its own seeded
//   with the data set, timed from the launch to the moment the window reports itself idle and usable (the line
//   the program writes when VELMARIS_REPORT_IDLE=1, after its first activation and the events queued meanwhile).
//   The figures are beyond the first activation's deliberate one-second pause: warm (the files as the last start
//   left them in the page cache; target under 0.6 s) and cold (the data folder and the program folder dropped from
//   the page cache before each launch; target under 1 s). StartupPeakRss is the launched program's peak resident
//   memory up to that moment, StartupCpuWarm the processor time it used until then, pause included (medians over
//   the warm launches).
// - in this process: constructing the window, its load, showing it and its first activation with the pause
//   shortened to a millisecond, which leaves out the process start, Qt's and the fonts' start and the pause.
// Ends with one summary line per figure: medians over the repetitions, with the fastest and the slowest.
#include "BenchHome.h"
#include "FigureReporter.h"
#include "PageCache.h"

#include "platform/io/WinPath.h"
#include "platform/ui/Waits.h"
#include "window/Form1.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

using bench::BenchHome;

// The first activation's please-wait pause in the launched program.
constexpr double kPleaseWaitSeconds = 1.0;
constexpr int kIdleTimeoutMs = 60000;

// The home of the launched program: BenchHome's (whose environment the launch inherits), with the executable
// placed in its program folder beside the templates, as an installation has it.
class LaunchHome
{
public:
    LaunchHome()
    {
        const QString program = QDir(m_home.dataFolder()).filePath(QStringLiteral("../prog"));
        m_executable = QDir::cleanPath(QDir(program).filePath(QStringLiteral("VelmarisRerizu1")));
        // Another build of the program may be measured in its place (VELMARIS_BENCH_PROGRAM), to compare two.
        const QString chosen = qEnvironmentVariable("VELMARIS_BENCH_PROGRAM");
        if (!QFile::copy(chosen.isEmpty() ? QStringLiteral(VR_BIN_DIR "/VelmarisRerizu1") : chosen, m_executable))
            throw std::runtime_error("cannot copy the program; build VelmarisRerizu1 first");
        QFile::setPermissions(m_executable, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    const QString &executable() const { return m_executable; }

    // Every file of the data folder and the program folder.
    QStringList files() const
    {
        QStringList all;
        for (const QString &folder : {m_home.dataFolder(), QFileInfo(m_executable).path()}) {
            const QDir dir(folder);
            for (const QString &name : dir.entryList(QDir::Files))
                all << dir.filePath(name);
        }
        return all;
    }

private:
    BenchHome m_home;
    QString m_executable;
};

LaunchHome &launchHome()
{
    static LaunchHome home;
    return home;
}

struct Launch
{
    double seconds = 0;    // from the launch to the idle window
    long peakKib = 0;      // the program's peak resident memory until then
    double cpuSeconds = 0; // the processor time it took until then (user and system)
};

// Launches the program, waits for its idle line, ends it and reaps it.
Launch launchOnce(const QString &executable)
{
    int out[2];
    if (pipe(out) != 0)
        throw std::runtime_error("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    const std::string path = executable.toStdString();
    char *const argv[] = {const_cast<char *>(path.c_str()), nullptr};
    // This process's environment (the home's) with the idle line asked for.
    std::vector<std::string> variables;
    for (char **v = environ; *v; ++v)
        if (std::strncmp(*v, "VELMARIS_REPORT_IDLE=", 21) != 0)
            variables.emplace_back(*v);
    variables.emplace_back("VELMARIS_REPORT_IDLE=1");
    std::vector<char *> env;
    for (std::string &v : variables)
        env.push_back(v.data());
    env.push_back(nullptr);

    const auto started = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, env.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        throw std::runtime_error("cannot launch " + path);
    }

    std::string seen;
    bool idle = false;
    while (!idle) {
        pollfd watch{out[0], POLLIN, 0};
        if (poll(&watch, 1, kIdleTimeoutMs) <= 0)
            break;
        char buffer[256];
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0)
            break; // the program ended without an idle window
        seen.append(buffer, std::size_t(n));
        idle = seen.find("velmaris idle\n") != std::string::npos;
    }
    const auto reached = std::chrono::steady_clock::now();
    kill(pid, SIGKILL);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    close(out[0]);
    if (!idle)
        throw std::runtime_error("the program ended or hung before its window was idle");
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return {std::chrono::duration<double>(reached - started).count(), usage.ru_maxrss,
            seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

std::vector<long> g_warmPeaks;
std::vector<double> g_warmCpu;

void timeLaunches(benchmark::State &state, bool cold)
{
    LaunchHome &home = launchHome();
    static const bool settled = [&home] {
        // The first start of a home writes its settings and seeds what is missing; the figures are of the starts
        // after it.
        launchOnce(home.executable());
        return true;
    }();
    (void)settled;
    for (auto _ : state) {
        if (cold)
            bench::dropFromPageCache(home.files());
        Launch launch;
        try {
            launch = launchOnce(home.executable());
        } catch (const std::exception &error) {
            state.SkipWithError(error.what());
            break;
        }
        state.SetIterationTime(launch.seconds - kPleaseWaitSeconds);
        if (!cold) {
            g_warmPeaks.push_back(launch.peakKib);
            g_warmCpu.push_back(launch.cpuSeconds);
        }
    }
}

void BM_StartupFromOutsideWarm(benchmark::State &state)
{
    timeLaunches(state, false);
}
BENCHMARK(BM_StartupFromOutsideWarm)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(7)->UseManualTime();

void BM_StartupFromOutsideCold(benchmark::State &state)
{
    timeLaunches(state, true);
}
BENCHMARK(BM_StartupFromOutsideCold)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(5)->UseManualTime();

void BM_StartupToShownWindow(benchmark::State &state)
{
    static BenchHome home;
    for (auto _ : state) {
        window::Form1 window;
        if (window.Form_Load() != window::Form1::LoadResult::Loaded) {
            state.SkipWithError("the start-up failed");
            break;
        }
        window.show();
        QApplication::processEvents(); // paints the window and runs its first activation
        if (!window.Command3->isEnabled())
            state.SkipWithError("the first activation did not run");
        state.PauseTiming(); // closing the window is not part of the start-up
        window.Form_Unload();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToShownWindow)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    const bench::WindowBenchApp app(argc, argv);
    bench::FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printFigures();
    if (!g_warmPeaks.empty()) {
        std::sort(g_warmPeaks.begin(), g_warmPeaks.end());
        std::printf("figure StartupPeakRss: %.1f MiB, min %.1f MiB, max %.1f MiB\n",
                    double(g_warmPeaks[g_warmPeaks.size() / 2]) / 1024, double(g_warmPeaks.front()) / 1024,
                    double(g_warmPeaks.back()) / 1024);
        // The processor time is less at the mercy of other work on the machine than the time waited.
        std::sort(g_warmCpu.begin(), g_warmCpu.end());
        std::printf("figure StartupCpuWarm: %.3g s, min %.3g s, max %.3g s\n", g_warmCpu[g_warmCpu.size() / 2],
                    g_warmCpu.front(), g_warmCpu.back());
    }
    std::fflush(stdout);
    benchmark::Shutdown();
    return 0;
}
