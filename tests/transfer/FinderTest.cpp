#include "platform/db/base/DatabaseError.h"
#include "platform/db/database/Database.h"
#include "platform/db/database/Transaction.h"
#include "platform/db/recordsets/Recordset.h"
#include "transfer/walk/TransferSession.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

// One find reused through a loop answers each value as a fresh look-up would: only rows of that value, found or
// not found, and a failed find leaves no row to write to.

namespace {

TEST(Finder, EachFindAnswersForItsOwnValueOnly)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Cari.mdb"));
    sqlite3 *raw = nullptr;
    sqlite3_open(QFile::encodeName(file).constData(), &raw);
    sqlite3_exec(raw,
                 "CREATE TABLE CariKartlar (CariKod TEXT, Bakiye REAL);"
                 "INSERT INTO CariKartlar VALUES ('A''B', 1), ('O''NEIL', 2), ('ab', 3), ('C', 4), ('C', 5);",
                 nullptr, nullptr, nullptr);
    sqlite3_close(raw);

    transfer::TransferSession session(dir.path());
    db::Database cari = session.open(file);
    transfer::Finder card(cari, QStringLiteral("CariKartlar"), QStringLiteral("CariKod"));
    EXPECT_FALSE(card.found()) << "nothing looked up yet";
    struct Case
    {
        const char *code;
        double bakiye; // of the first row found, 0 when none
    };
    // Apostrophes match only themselves; letter case is ignored; of two rows the first; a miss after a hit.
    for (const Case &c : {Case{"A'B", 1}, Case{"O'NEIL", 2}, Case{"AB", 3}, Case{"C", 4}, Case{"A", 0},
                          Case{"' OR ''='", 0}, Case{"C", 4}}) {
        SCOPED_TRACE(c.code);
        const bool found = card.find(QString::fromUtf8(c.code));
        EXPECT_EQ(found, c.bakiye != 0);
        EXPECT_EQ(card.found(), found);
        if (found) {
            EXPECT_EQ(card.row().value(QStringLiteral("Bakiye")).toDouble(), c.bakiye);
        } else {
            EXPECT_THROW(card.row().Edit(), db::DatabaseError);
        }
    }

    // Written through, inside one write transaction as a batch does, then found again with the new values.
    {
        db::Transaction batch(*session.connection(), db::Transaction::Mode::Immediate);
        for (const char *code : {"C", "A'B", "C"}) {
            ASSERT_TRUE(card.find(QString::fromUtf8(code)));
            card.row().Edit();
            card.row().setValue(QStringLiteral("Bakiye"), card.row().value(QStringLiteral("Bakiye")).toDouble() + 10);
            card.row().Update();
        }
        batch.commit();
    }
    ASSERT_TRUE(card.find(QStringLiteral("C")));
    EXPECT_EQ(card.row().value(QStringLiteral("Bakiye")).toDouble(), 24.0);
    ASSERT_TRUE(card.find(QStringLiteral("a'b")));
    EXPECT_EQ(card.row().value(QStringLiteral("Bakiye")).toDouble(), 11.0);
}

} // namespace
