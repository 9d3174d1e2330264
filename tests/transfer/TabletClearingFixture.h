/*
 * Sets up a tablet filled with known rows, together with a way to compare its tables before and
 * after clearing. The constructor fixes the program name and the clock, builds the company and
 * tablet files, fills them and stores a document number; the destructor undoes the two
 * process-wide settings. snapshot() walks the same table list for any folder, so two results are
 * equal only if every listed table holds the same rows.
 */
#pragma once

#include "TransferFixture.h"

#include "platform/io/Clock.h"
#include "platform/io/SettingsStore.h"
#include "platform/io/WinPath.h"

#include <QDir>
#include <QString>
#include <QStringList>

#include <utility>

// Every table the clearing deletes from or zeroes, and the groups it leaves alone.
inline const std::pair<const char *, const char *> kTables[] = {
    {"Cari.mdb", "CariHareket"},  {"Cari.mdb", "Cari"},         {"Cari.mdb", "VadeGün"},
    {"Cari.mdb", "CariKartlar"},  {"Cari.mdb", "Gurup"},        {"Stok.mdb", "StokHareket"},
    {"Stok.mdb", "StokKartlar"},  {"Tablet.mdb", "Datam"},      {"Fatura.mdb", "Faturalar"},
    {"Fatura.mdb", "FatHareket"}, {"Fatura.mdb", "GirenCikan"},
};

// A tablet with a period's worth of rows to clear, on a fixed day.
class TabletClearingTest : public TransferFixture
{
public:
    // Every table the clearing touches, as sorted rows.
    static QStringList snapshot(const QString &folder)
    {
        QStringList all;
        // Table names are read as UTF-8 because of VadeGün. The name in front of each row keeps
        // equal rows of different tables apart.
        for (const auto &[file, table] : kTables)
            for (const QString &row :
                 rowsOf(QDir(folder).filePath(QString::fromLatin1(file)), QString::fromUtf8(table)))
                all << QString::fromUtf8(table) + QLatin1Char(':') + row;
        return all;
    }

protected:
    // Runs before any SetUp(), so a derived fixture finds the rows in place. fill() comes after
    // seedTablet() because it inserts into the tablet's tables.
    TabletClearingTest()
    {
        io::setExeName(QStringLiteral("Tesvira"));
        io::Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(17, 30)));
        company();
        seedTablet();
        fill();
        // Kept as text, with its leading zeros.
        io::SaveSetting(QStringLiteral("Velmaris Tablet"), QStringLiteral("Size"), QStringLiteral("DökNo"),
                        QStringLiteral("000041"));
    }
    // The clock and the program name outlive the fixture, so a later test in the same process
    // would otherwise inherit them.
    ~TabletClearingTest() override
    {
        io::Clock::reset();
        io::setExeName({});
    }

    // A period's worth of rows in every table the clearing touches, apostrophes in the texts; a customer owing
    // 150.00 and a product with stock on hand.
    void fill() const
    {
        const auto cari = [&](const char *sql) { tablet(QStringLiteral("Cari.mdb"), QString::fromUtf8(sql)); };
        // Bakiye carries no sign; Hesap names the side. C1 owes 150 - 0 = 150 under Borç, and C2
        // below has 30 - 10 = 20 under Alacak.
        cari("INSERT INTO CariKartlar (CariKod, Unvan, Yeni, Borc, Alacak, Bakiye, Hesap) "
             "VALUES ('C1', 'O''Nal', 1, 150, 0, 150, 'Borç')");
        cari("INSERT INTO CariKartlar (CariKod, Unvan, Borc, Alacak, Bakiye, Hesap) "
             "VALUES ('C2', 'İki', 10, 30, 20, 'Alacak')");
        cari("INSERT INTO CariHareket (CariHarKod, Borc, Aciklama) VALUES ('C1', 150, 'it''s')");
        cari("INSERT INTO Cari (StokKod, CariKod) VALUES ('P1', 'C1')");
        cari("INSERT INTO VadeGün (CariKod, VadeTutari) VALUES ('C1', 150)");
        cari("INSERT INTO Gurup (Gurup) VALUES ('Bayi')");
        // The stock is consistent: 10 in less 3 out leaves KalanB 7 and KalanA 0. The movement and
        // the GirenCikan row below use the same quantities.
        tablet(QStringLiteral("Stok.mdb"), QStringLiteral("INSERT INTO StokKartlar (StokKod, GirenMik, CikanMik, "
                                                          "GirenTutar, CikanTutar, KalanB, KalanA) "
                                                          "VALUES ('P1', 10, 3, 100, 45, 7, 0)"));
        tablet(QStringLiteral("Stok.mdb"),
               QStringLiteral("INSERT INTO StokHareket (StokHarKod, Miktar) VALUES ('P1', 3)"));
        tablet(QStringLiteral("Tablet.mdb"),
               QStringLiteral("INSERT INTO Datam (DigerId, StokKod, Durum, Tutar) VALUES ('001', 'P1', 'Satış', 45)"));
        for (const char *sql : {"INSERT INTO Faturalar (FaturaNo) VALUES ('F1')",
                                "INSERT INTO FatHareket (FatHarNo, FatStok) VALUES ('F1', 'P1')",
                                "INSERT INTO GirenCikan (StokKod, Giren, Cikan) VALUES ('P1', 10, 3)"})
            tablet(QStringLiteral("Fatura.mdb"), QString::fromLatin1(sql));
    }
};
