/*
 * Lets a test run the salesman download for terminal 1 in one call. A test puts central rows in
 * through company(), writes the tablet's own rows with the insert helpers, calls run() and reads
 * the outcome back as joined strings or counts. These steps meet in the database files, so rows
 * have to be written before run() and read after it. Customer figures are stored as given, so a
 * card may start with a balance that disagrees with its totals.
 */
#pragma once

#include "TransferFixture.h"

#include "transfer/routines/SalesmanDownload.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// Company 01 and a seeded tablet for the salesman download, with the tablet's cards, movements and journal rows
// written and read as the tests name them.
class SalesmanDownloadTest : public TransferFixture
{
protected:
    void SetUp() override
    {
        company();
        seedTablet();
    }
    // Each call builds a new download, so a second run() works from what the first one left in the
    // files and shows whether anything is taken twice.
    void run() const { transfer::SalesmanDownload(paths(), transfer::Terminal(QStringLiteral("1"))).run(); }
    QString cari() const { return tabletFile(QStringLiteral("Cari.mdb")); }
    QString stok() const { return tabletFile(QStringLiteral("Stok.mdb")); }
    QString journal() const { return tabletFile(QStringLiteral("Tablet.mdb")); }

    void tabletCustomer(const QString &code, const QVariant &borc, const QVariant &alacak, const QVariant &bakiye,
                        const QString &title = QStringLiteral("Tablet")) const
    {
        tablet(QStringLiteral("Cari.mdb"),
               QStringLiteral("INSERT INTO CariKartlar (CariKod, Unvan, Borc, Alacak, "
                              "Bakiye) VALUES (?, ?, ?, ?, ?)"),
               {code, title, borc, alacak, bakiye});
    }
    // KalanB is derived as stock in minus stock out and held at 0 when nothing is left: 10 in and
    // 3 out give 7, 3 in and 10 out give 0. kalanA is stored as passed, so it can contradict the
    // stock.
    void tabletProduct(const QString &code, double girenMik, double cikanMik, double kalanA = 0) const
    {
        tablet(QStringLiteral("Stok.mdb"),
               QStringLiteral("INSERT INTO StokKartlar (StokKod, GirenMik, CikanMik, "
                              "KalanA, KalanB) VALUES (?, ?, ?, ?, ?)"),
               {code, girenMik, cikanMik, kalanA, girenMik > cikanMik ? girenMik - cikanMik : 0.0});
    }
    void movement(const QString &code, double borc, double alacak, const QString &id) const
    {
        tablet(QStringLiteral("Cari.mdb"),
               QStringLiteral("INSERT INTO CariHareket (CariHarKod, Borc, Alacak, DigerId) "
                              "VALUES (?, ?, ?, ?)"),
               {code, borc, alacak, id});
    }
    // "Borc|Alacak|Bakiye|Hesap" of a tablet card.
    QString card(const QString &code) const
    {
        return valueOf(cari(),
                       QStringLiteral("Select Borc & '|' & Alacak & '|' & Bakiye & '|' & Hesap "
                                      "From CariKartlar Where CariKod=?"),
                       {code})
            .toString();
    }
    // "GirenMik|GirenTutar|CikanMik|CikanTutar|KalanB|KalanA" of a tablet product.
    QString product(const QString &code) const
    {
        return valueOf(stok(),
                       QStringLiteral("Select GirenMik & '|' & GirenTutar & '|' & CikanMik & '|' & "
                                      "CikanTutar & '|' & KalanB & '|' & KalanA From StokKartlar "
                                      "Where StokKod=?"),
                       {code})
            .toString();
    }
    // The where text is appended right after From, so it must start with the table name; values
    // for its ? marks go in params.
    qint64 count(const QString &file, const QString &where, const QVariantList &params = {}) const
    {
        return valueOf(file, QStringLiteral("Select Count(*) From ") + where, params).toLongLong();
    }
    void salesmanRow(const QVariantMap &fields, int tablet = 1) const
    {
        CentralCompany::addSalesmanRow(journal(), tablet, fields);
    }
};
