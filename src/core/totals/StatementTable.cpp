/*
 * Rebuilds one customer's account statement in a work table from the ledger. rebuild() sums
 * everything before the start day into an opening debit and credit, carries both through the
 * listed movements and writes each row with the balance reached. The two date criteria share one
 * day literal, so the opening sum and the list meet at midnight without gap or overlap.
 */
#include "core/totals/StatementTable.h"

#include "platform/db/database/Database.h"
#include "platform/db/database/Transaction.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/vb/Math.h"

#include <QDateTime>
#include <QFileInfo>

namespace reports {

namespace {

// Jet reads a date between # signs month first, so 5 March 2024 has to become #03/05/2024
// 00:00:00#.
QString dayLiteral(const QDate &day)
{
    return QLatin1Char('#') + day.toString(QStringLiteral("MM/dd/yyyy")) + QStringLiteral(" 00:00:00#");
}

// A Sum over no rows is Null, which makes a customer without earlier movements open at 0.
double number(const QVariant &value)
{
    return value.isNull() ? 0.0 : value.toDouble();
}

} // namespace

QString StatementTable::fromCriterion(const QDate &day)
{
    return QStringLiteral("Tarih>=") + dayLiteral(day);
}

QString StatementTable::beforeCriterion(const QDate &day)
{
    return QStringLiteral("Tarih<") + dayLiteral(day);
}

// A Null debit is left out as well, since Null<>0 is not true. The running balance depends on the
// order by date.
QString StatementTable::listedMovementsSql(const QDate &day)
{
    return QStringLiteral("Select * From CariHareket Where CariHarKod=? And Borc<>0 And ") + fromCriterion(day)
           + QStringLiteral(" Order By Tarih");
}

int StatementTable::rebuild(const QString &workFile, const QString &ledgerFile, const QString &cariKod,
                            const QDate &from)
{
    try {
        db::Database ledger(ledgerFile);
        double debit = 0;
        double credit = 0;
        {
            auto opening = ledger.OpenRecordset(
                QStringLiteral("Select Sum(Borc), Sum(Alacak) From CariHareket Where CariHarKod=? And ")
                    + beforeCriterion(from),
                {cariKod});
            if (!opening->Eof()) {
                debit = number(opening->value(0));
                credit = number(opening->value(1));
            }
        }
        auto listed = ledger.OpenRecordset(listedMovementsSql(from), {cariKod});

        if (!QFileInfo::exists(workFile))
            throw StatementError("the statement work file is missing: " + workFile.toStdString());
        // A connection of its own: the work table's name is the ledger's, and an unqualified delete must never
        // find the ledger on a shared connection.
        auto connection = std::make_shared<db::Connection>(QFileInfo(workFile).absolutePath());
        db::Database work(workFile, connection);
        db::Transaction transaction(work);
        work.Execute(QStringLiteral("Delete From CariHareket"));
        int rows = 0;
        for (; !listed->Eof(); listed->MoveNext()) {
            const double rowDebit = number(listed->value(QStringLiteral("Borc")));
            const double rowCredit = number(listed->value(QStringLiteral("Alacak")));
            debit += rowDebit;
            credit += rowCredit;
            // A debit of 100 against a credit of 130 gives 30 on the side "Alacak"; swapping the
            // subtraction keeps the figure from going negative.
            const bool inCredit = credit > debit;
            // Only the stored figure is rounded. The running totals keep their full value, so
            // rounding differences do not add up from row to row.
            const double balance = vb::Round(inCredit ? credit - debit : debit - credit, 2);
            work.Execute(QStringLiteral("Insert Into CariHareket (Tarih, Aciklama, Borc, Alacak, Bakiye, Hesap) "
                                        "Values (?, ?, ?, ?, ?, ?)"),
                         {listed->value(QStringLiteral("Tarih")),
                          listed->value(QStringLiteral("Aciklama")).toString().left(50), rowDebit, rowCredit, balance,
                          inCredit ? QStringLiteral("Alacak") : QStringLiteral("Borç")});
            ++rows;
        }
        transaction.commit();
        return rows;
    } catch (const StatementError &) {
        // Passed on as it is, while other exceptions are wrapped below, so a caller has a single
        // type to catch.
        throw;
    } catch (const std::exception &error) {
        throw StatementError(error.what());
    }
}

} // namespace reports
