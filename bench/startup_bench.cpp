// Start-up of the sales program's main window on the large benchmark data set (BenchDataSet.h): constructing the
// window, its load, showing it and its first activation, which is what the user waits for before the window is
// usable. The first activation's deliberate one-second please-wait pause is shortened to a millisecond, so the
// figure is the start-up's own work.
#include "platform/io/WinPath.h"
#include "platform/ui/Waits.h"
#include "shell/Form1.h"

#include "BenchHome.h"
#include "FigureReporter.h"

#include <QApplication>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

namespace {

using bench::BenchHome;

void BM_StartupToShownWindow(benchmark::State &state)
{
    static BenchHome home;
    for (auto _ : state) {
        shell::Form1 window;
        if (window.Form_Load() != shell::Form1::LoadResult::Loaded) {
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
BENCHMARK(BM_StartupToShownWindow)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    const bench::WindowBenchApp app(argc, argv);
    return bench::runFigures();
}
