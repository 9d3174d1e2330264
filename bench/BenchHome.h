#pragma once

// A home of its own for the benchmarks that start the sales program's window on the large data set: the program
// folder with every template, and the data folder with the large files from the cache and the rest from the
// templates, so that the start-up finds all eight files in place.
#include "BenchDataSet.h"

#include "platform/io/LocalTimeZone.h"
#include "platform/io/WinPath.h"
#include "platform/ui/Waits.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace bench {

inline const QStringList kDataFiles = {"Cari.mdb",   "Stok.mdb",   "Index.mdb", "Tablet.mdb",
                                       "SeriNo.mdb", "Fatura.mdb", "Temp.mdb",  "DataStok.mdb"};

class BenchHome
{
public:
    BenchHome()
    {
        const QString cache = dataSet();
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

    QString dataFolder() const { return m_dir.filePath("TabletData"); }

private:
    static void copy(const QString &from, const QString &to)
    {
        if (!QFile::copy(from, to))
            throw std::runtime_error("cannot copy " + from.toStdString());
        QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
    }

    QTemporaryDir m_dir;
};

// The application of a window benchmark: offscreen unless a platform is chosen, the deliberate pauses shortened
// to a thousandth, the benchmark library initialised with the command line.
class WindowBenchApp
{
public:
    WindowBenchApp(int &argc, char **argv)
    {
        io::pinLocalTimeZone();
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        m_app = std::make_unique<QApplication>(argc, argv);
        ui::setWaitScale(0.001);
        benchmark::Initialize(&argc, argv);
    }

private:
    std::unique_ptr<QApplication> m_app;
};

} // namespace bench
