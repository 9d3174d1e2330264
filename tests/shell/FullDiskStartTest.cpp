// A start on a full disk: every file that was there stays whole, the file that could not be written is named in
// one message, and the start-up ends. Run on a small tmpfs that the test fills where it may mount one, and with the
// writer's fault hook everywhere.
#include "StartupFixture.h"

#include "platform/io/AtomicFile.h"
#include "platform/io/WinPath.h"
#include "support/CaseName.h"
#include "support/SmallDisk.h"
#include "window/Form1.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <map>

namespace {

struct FullDisk
{
    const char *name;
    // The folder that is full, below the fixture's home.
    QString (*folder)(StartupFixture &);
    // Puts into the folder what must survive, before the disk fills.
    std::function<void(StartupFixture &, const QString &folder)> prepare;
    // The file the start-up fails to write.
    QString failingFile;
};

void PrintTo(const FullDisk &c, std::ostream *out)
{
    *out << c.name;
}

std::map<QString, QByteArray> contentsBelow(const QString &folder)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.fileName().endsWith("/filler"))
            continue;
        file.open(QIODevice::ReadOnly);
        files[file.fileName()] = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    }
    return files;
}

class FullDiskStart : public StartupFixture, public ::testing::WithParamInterface<FullDisk>
{
protected:
    void startAndExpectTheFailureNamed(const QString &folder)
    {
        const auto before = contentsBelow(folder);
        messages().answer(ui::vbOK);
        EXPECT_EQ(form().Form_Load(), window::Form1::LoadResult::Failed);
        ASSERT_EQ(messages().shown().size(), 1);
        EXPECT_EQ(messages().shown()[0].icon(), ui::vbCritical);
        EXPECT_TRUE(messages().shown()[0].prompt.contains(GetParam().failingFile))
            << messages().shown()[0].prompt.toStdString();
        EXPECT_EQ(contentsBelow(folder), before);
    }
};

TEST_P(FullDiskStart, OnAFullTmpfs)
{
    const QString folder = GetParam().folder(*this);
    SmallDisk disk(folder, 2048);
    if (!disk.mounted())
        GTEST_SKIP() << disk.why().toStdString() << " (WithTheFaultHook covers the same)";
    GetParam().prepare(*this, folder);
    disk.fill();
    startAndExpectTheFailureNamed(folder);
}

TEST_P(FullDiskStart, WithTheFaultHook)
{
    const QString folder = GetParam().folder(*this);
    QDir().mkpath(folder);
    GetParam().prepare(*this, folder);
    const QString failing = GetParam().failingFile;
    const io::AtomicFile::FaultHookForTests full(
        [failing](const QString &path) { return path.endsWith(failing) ? ENOSPC : 0; });
    startAndExpectTheFailureNamed(folder);
}

INSTANTIATE_TEST_SUITE_P(Files, FullDiskStart,
                         ::testing::Values(
                             // The settings file of the terminal number, with many keys, is rewritten at every start.
                             FullDisk{"Settings", [](StartupFixture &f) { return f.home().file("config"); },
                                      [](StartupFixture &, const QString &folder) {
                                          QDir().mkpath(folder + "/VelmarisSettings");
                                          QFile file(folder + "/VelmarisSettings/Terminal.ini");
                                          ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                                          file.write("[Trm]\nNo=7\n[Eski]\n");
                                          for (int i = 0; i < 123; ++i)
                                              file.write("Anahtar" + QByteArray::number(i) + "=Değer\n");
                                      },
                                      "Terminal.ini"},
                             // The two text files beside the program are made at the first start.
                             FullDisk{"TextFiles", [](StartupFixture &f) { return f.home().file("fullprog"); },
                                      [](StartupFixture &f, const QString &folder) {
                                          for (const QString &name : QDir(f.programFolder()).entryList(QDir::Files))
                                              QFile::copy(f.programFolder() + "/" + name, folder + "/" + name);
                                          io::setProgramFolder(folder);
                                      },
                                      "Firmam.txt"},
                             // A missing database is seeded next to one that holds earlier work.
                             FullDisk{"Seeding", [](StartupFixture &f) { return f.dataFolder(); },
                                      [](StartupFixture &f, const QString &folder) {
                                          f.copyTemplate("Cari.mdb", folder + "/Cari.mdb");
                                          StartupFixture::sql(
                                              folder + "/Cari.mdb",
                                              "INSERT INTO CariKartlar (CariKod, Unvan) VALUES ('K1', 'Eski Müşteri')");
                                      },
                                      "Stok.mdb"}),
                         support::CaseNamed());

} // namespace
