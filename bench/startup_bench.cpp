// Start-up of the sales program's main window on the large benchmark data set (BenchDataSet.h): constructing the
// window, its load, showing it and its first activation, which is what the user waits for before the window is
// usable. The first activation's deliberate one-second please-wait pause is shortened to a millisecond, so the
// figure is the start-up's own work.
#include "platform/io/LocalTimeZone.h"
#include "platform/io/WinPath.h"
#include "platform/ui/Waits.h"
#include "shell/Form1.h"

#include "BenchDataSet.h"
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

using bench::kLargeFiles;
using bench::templateFile;

const QStringList kDataFiles = {"Cari.mdb", "Stok.mdb", "Index.mdb", "Tablet.mdb",
                                "SeriNo.mdb", "Fatura.mdb", "Temp.mdb", "DataStok.mdb"};

// A home of its own: the program folder with every template, and the data folder with the large files from the
// cache and the rest from the templates, so that the start-up finds all eight files in place.
class BenchHome
{
public:
    BenchHome()
    {
        const QString cache = bench::dataSet();
        const QString program = m_dir.filePath("prog");
        const QString data = m_dir.filePath("TabletData");
        QDir().mkpath(program);
        QDir().mkpath(data);
        QDir().mkpath(m_dir.filePath("runtime"));
        QFile::setPermissions(m_dir.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        for (const QString &name : kDataFiles + QStringList{"DataTemp.Mdb"})
            copy(templateFile(name), QDir(program).filePath(name));
        for (const QString &name : kDataFiles)
            copy(kLargeFiles.contains(name) ? QDir(cache).filePath(name) : templateFile(name),
                 QDir(data).filePath(name));

        qputenv("HOME", m_dir.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", m_dir.filePath("config").toUtf8());
        qputenv("XDG_DATA_HOME", m_dir.filePath("share").toUtf8());
        qputenv("XDG_RUNTIME_DIR", m_dir.filePath("runtime").toUtf8());
        qputenv("VELMARIS_UNC_ROOT", m_dir.filePath("unc").toUtf8());
        io::setProgramFolder(program);
        io::setExeName(QStringLiteral("VelmarisRerizu1"));
    }

private:
    static void copy(const QString &from, const QString &to)
    {
        if (!QFile::copy(from, to))
            throw std::runtime_error("cannot copy " + from.toStdString());
        QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
    }

    QTemporaryDir m_dir;
};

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
    io::pinLocalTimeZone();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::setWaitScale(0.001);
    return bench::runWithFigures(argc, argv);
}
