#include "DbTestFolder.h"

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"

#include <gtest/gtest.h>

// The journal's writes are gathered in memory and handed on in pieces: a transaction whose journal runs to many
// pieces must still commit, and roll back (a savepoint alone, or the whole) to exactly the rows it started from.
namespace {

class JournalPieces : public ::testing::Test
{
protected:
    DbTestFolder data;
    QString cariFile = data.createCari();
    db::Database cari{cariFile};

    // Read through the transaction's own connection, which sees its uncommitted rows.
    QString contents()
    {
        const auto rows = cari.OpenRecordset("Select Count(*) As n, Sum(Tutar) As t, Sum(Len(CariKod)) As l "
                                             "From CariHareket");
        return rows->value(0).toString() + ':' + rows->value(1).toString() + ':' + rows->value(2).toString();
    }
    // Rewrites every row with a long code: some 4,000 pages journaled, far beyond one piece.
    void rewriteAll(int round)
    {
        cari.Execute("Update CariHareket Set CariKod = ?, Tutar = Tutar + 1", {QString(600 + round, QChar(u'ş'))});
    }
};

TEST_F(JournalPieces, LargeTransactionsRollBackAndCommitWhole)
{
    {
        db::Transaction fill(cari);
        for (int i = 0; i < 20000; ++i)
            cari.Execute("Insert Into CariHareket (CariKod, Tutar) Values (?, ?)", {QStringLiteral("C%1").arg(i), i});
        fill.commit();
    }
    const QString before = contents();

    {
        db::Transaction outer(cari);
        rewriteAll(1);
        const QString rewritten = contents();
        {
            db::Transaction inner(cari);
            rewriteAll(2);
            cari.Execute("Delete From CariHareket Where Tutar > 5000");
        } // rolled back alone
        EXPECT_EQ(contents(), rewritten);
    } // rolled back whole
    EXPECT_EQ(contents(), before);

    db::Transaction kept(cari);
    rewriteAll(3);
    const QString rewritten = contents();
    kept.commit();
    EXPECT_EQ(contents(), rewritten);
    cari.Close();
    EXPECT_EQ(DbTestFolder::scalar(cariFile, "PRAGMA integrity_check").toString(), QStringLiteral("ok"));
    EXPECT_NE(rewritten, before);
}

} // namespace
