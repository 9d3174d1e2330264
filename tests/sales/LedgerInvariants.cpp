/*
 * Checks that the account, stock, journal and serial number files still agree after postings. The
 * constructor reads every card's totals and movement sums as a baseline, so the object must be
 * created before the posting under test; expectHold() reads the files again and compares the
 * changes. It then tests rules that need no baseline: the figures derived on each card, and the
 * rows that share one identifier across the files. Nothing is cached besides the baseline, so
 * expectHold() can be called after each of several postings and measures from the same start.
 */
#include "LedgerInvariants.h"

#include "SqliteRows.h"

#include "core/base/CardRules.h"

#include <QSet>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Absolute tolerance for sums of doubles, where 0.1 + 0.2 already misses 0.3 by a tiny fraction.
constexpr double kCent = 1e-6;

double number(const QVariant &value)
{
    return value.isValid() ? value.toDouble() : 0.0;
}

} // namespace

// The members are initialised in the order the class declares them. m_folder has to stay first,
// because customers() and products() build their paths from it.
LedgerInvariants::LedgerInvariants(const QString &dataFolder)
    : m_folder(dataFolder), m_customers(customers()), m_products(products())
{
}

QString LedgerInvariants::file(const char *name) const
{
    return m_folder + QLatin1Char('/') + QString::fromLatin1(name);
}

QMap<QString, LedgerInvariants::Totals> LedgerInvariants::customers() const
{
    QMap<QString, Totals> totals;
    for (const QVariantList &row :
         sqliteRows(file("Cari.mdb"), QStringLiteral("SELECT CariKod, Borc, Alacak FROM CariKartlar")))
        totals[row.at(0).toString()] = {number(row.at(1)), number(row.at(2)), 0, 0};
    // SQLite's total() returns 0.0 where sum() would return null, so a customer with debits only
    // still gets a credit figure.
    for (const QVariantList &row :
         sqliteRows(file("Cari.mdb"), QStringLiteral("SELECT CariHarKod, total(Borc), "
                                                     "total(Alacak) FROM CariHareket GROUP BY CariHarKod"))) {
        // Movements whose code has no card create an entry with zero card totals, so a posting to
        // an unknown card shows up as a difference.
        Totals &t = totals[row.at(0).toString()];
        t.moved1 = number(row.at(1));
        t.moved2 = number(row.at(2));
    }
    return totals;
}

QMap<QString, LedgerInvariants::Totals> LedgerInvariants::products() const
{
    QMap<QString, Totals> totals;
    for (const QVariantList &row :
         sqliteRows(file("Stok.mdb"), QStringLiteral("SELECT StokKod, GirenMik, CikanMik FROM StokKartlar")))
        totals[row.at(0).toString()] = {number(row.at(1)), number(row.at(2)), 0, 0};
    // A CASE without ELSE yields null, which total() skips, so each sum takes only its own rows.
    // Movements of 5 Alış, 1 İade and 2 Satış give 6 received and 2 issued.
    for (const QVariantList &row :
         sqliteRows(file("Stok.mdb"),
                    QStringLiteral("SELECT StokHarKod, total(CASE WHEN GirisCikis<>'Satış' THEN Miktar END), "
                                   "total(CASE WHEN GirisCikis='Satış' THEN Miktar END) "
                                   "FROM StokHareket GROUP BY StokHarKod"))) {
        Totals &t = totals[row.at(0).toString()];
        t.moved1 = number(row.at(1));
        t.moved2 = number(row.at(2));
    }
    return totals;
}

void LedgerInvariants::expectHold() const
{
    // Compares changes, not absolute totals, so a card may carry an opening amount without
    // movements: 100 on the card against 40 moved, then 125 against 65, is 25 on both sides.
    const auto moved = [](const QMap<QString, Totals> &before, const QMap<QString, Totals> &after, const char *what) {
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            // A card added since the baseline is missing there and gets default zeros, so its
            // whole total must be explained by movements.
            const Totals was = before.value(it.key());
            const Totals &is = it.value();
            EXPECT_NEAR(is.card1 - was.card1, is.moved1 - was.moved1, kCent) << what << " " << it.key().toStdString();
            EXPECT_NEAR(is.card2 - was.card2, is.moved2 - was.moved2, kCent) << what << " " << it.key().toStdString();
        }
    };
    moved(m_customers, customers(), "customer");
    moved(m_products, products(), "product");

    // From here on the current state is checked by itself, on all cards and not just on those that
    // changed.
    for (const QVariantList &row :
         sqliteRows(file("Cari.mdb"), QStringLiteral("SELECT CariKod, Borc, Alacak, Bakiye, Hesap FROM CariKartlar"))) {
        const core::Balance b = core::balanceOf(number(row.at(1)), number(row.at(2)));
        EXPECT_NEAR(number(row.at(3)), b.bakiye, kCent) << "balance of " << row.at(0).toString().toStdString();
        EXPECT_EQ(row.at(4).toString(), b.hesap) << "side of " << row.at(0).toString().toStdString();
    }
    for (const QVariantList &row : sqliteRows(
             file("Stok.mdb"), QStringLiteral("SELECT StokKod, GirenMik, CikanMik, KalanB, KalanA FROM StokKartlar"))) {
        const core::StockLevel s = core::stockOf(number(row.at(1)), number(row.at(2)), true);
        EXPECT_NEAR(number(row.at(3)), s.kalanB, 1e-3) << "stock of " << row.at(0).toString().toStdString();
        EXPECT_NEAR(number(row.at(4)), s.kalanA, 1e-3) << "shortfall of " << row.at(0).toString().toStdString();
    }

    // The identifiers of each file's rows, counted: one posting's rows are found by it in every file.
    QMap<QString, int> stockMoves;
    for (const QVariantList &row :
         sqliteRows(file("Stok.mdb"), QStringLiteral("SELECT DigerId, count(*) FROM StokHareket GROUP BY DigerId")))
        stockMoves[row.at(0).toString()] = row.at(1).toInt();
    QMap<QString, QPair<int, double>> accountMoves; // count, debit less credit
    for (const QVariantList &row : sqliteRows(
             file("Cari.mdb"),
             QStringLiteral("SELECT DigerId, count(*), total(Borc)-total(Alacak) FROM CariHareket GROUP BY DigerId")))
        accountMoves[row.at(0).toString()] = {row.at(1).toInt(), number(row.at(2))};
    QSet<QString> journal;
    // Lines of other kinds, such as a cancelled one, have no movement rule here, but their
    // identifiers still enter the set used for the serial numbers.
    for (const QVariantList &row : sqliteRows(file("Tablet.mdb"), QStringLiteral("SELECT DigerId, Durum FROM Datam"))) {
        const QString id = row.at(0).toString();
        const QString kind = row.at(1).toString();
        journal.insert(id);
        if (kind == u"Satış" || kind == u"İade" || kind == u"Alış") {
            // value() gives 0 for an unknown identifier, so a missing movement fails just as a
            // doubled one does.
            EXPECT_EQ(stockMoves.value(id), 1) << "stock movements of " << id.toStdString();
            EXPECT_EQ(accountMoves.value(id).first, 1) << "account movements of " << id.toStdString();
        } else if (kind == u"Nakit" || kind == u"K.Kartı" || kind == u"Senet" || kind == u"Çek") {
            EXPECT_EQ(accountMoves.value(id).first, 2) << "legs of " << id.toStdString();
            // Two legs that cancel out, for example a debit of 50 and a credit of 50, leave 0.
            EXPECT_NEAR(accountMoves.value(id).second, 0, kCent) << "legs of " << id.toStdString();
        }
    }
    // Runs after the journal set is complete. The rule goes one way: a journal line without serial
    // numbers is fine.
    for (const QVariantList &row :
         sqliteRows(file("SeriNo.mdb"), QStringLiteral("SELECT DISTINCT DigerId FROM SeriNo")))
        EXPECT_TRUE(journal.contains(row.at(0).toString()))
            << "serial numbers of " << row.at(0).toString().toStdString();
}
