#include "platform/db/DbTestFolder.h"
#include "platform/db/database/Database.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/engine/Statement.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

QByteArray blobAt(const db::Statement &statement, int column)
{
    const void *bytes = sqlite3_column_blob(statement.handle(), column);
    return QByteArray(static_cast<const char *>(bytes), sqlite3_column_bytes(statement.handle(), column));
}

// A text reaches the file, and a function's text result comes back, in the bytes QString::toUtf8 gives it, a broken
// character written as '?' as it always was; a long text of wide characters is stored whole.
TEST(BoundText, ATextIsStoredAsItsUtf8AndAFunctionAnswersTheSame)
{
    DbTestFolder data;
    db::Database cari(data.createCari());
    db::Connection &connection = *cari.connection();

    struct Case
    {
        const char *name;
        QString text;
    };
    const Case cases[] = {
        {"plain", QStringLiteral("K0001")},
        {"Turkish", QStringLiteral("Işık Şeker Çay Ürün ğ")},
        {"empty", QString()},
        {"a pair", QString::fromUtf16(u"a\xD83D\xDE00z")},
        {"a lone high half at the end", QString::fromUtf16(u"son\xD800")},
        {"a lone low half inside", QString::fromUtf16(u"x\xDC00y")},
        {"long and wide", QString(5000, QChar(u'ş')) + QStringLiteral("end")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db::Statement statement = connection.prepare(
            QStringLiteral("SELECT CAST(?1 AS BLOB), CAST(jet_trim(?1) AS BLOB), typeof(?1), length(?1)"));
        statement.bind(1, c.text);
        ASSERT_TRUE(statement.next());
        EXPECT_EQ(blobAt(statement, 0), c.text.toUtf8());
        EXPECT_EQ(blobAt(statement, 1), c.text.toUtf8());
        EXPECT_EQ(statement.value(2).toString(), QStringLiteral("text"));
        EXPECT_EQ(statement.int64(3), QString::fromUtf8(c.text.toUtf8()).toUcs4().size());
    }
}

} // namespace
