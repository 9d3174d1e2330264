#include "platform/db/DbTestFolder.h"
#include "platform/db/database/Database.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/engine/Statement.h"

#include <QString>

#include <gtest/gtest.h>

#include <array>

namespace {

qint64 firstValue(db::Connection &connection, const QString &sql)
{
    db::Statement statement = connection.prepare(sql);
    EXPECT_TRUE(statement.next());
    return statement.int64(0);
}

// The cache knows a text it was asked for lately by where its characters lie. A text changed in place since, or
// characters another text now holds at the same place, must find their own statement, never the earlier one.
TEST(StatementCache, ATextChangedSinceItWasAskedForGetsItsOwnStatement)
{
    DbTestFolder data;
    db::Database cari(data.createCari());
    db::Connection &connection = *cari.connection();

    // The caller's own text, changed after its statement was cached and let go.
    QString own = QStringLiteral("SELECT 1");
    own.detach();
    EXPECT_EQ(firstValue(connection, own), 1);
    own[7] = u'2';
    EXPECT_EQ(firstValue(connection, own), 2);

    // Characters the text only borrows, written over at the same place.
    std::array<char16_t, 9> buffer{u'S', u'E', u'L', u'E', u'C', u'T', u' ', u'3', u'\0'};
    const auto borrowed = [&] { return QString::fromRawData(reinterpret_cast<const QChar *>(buffer.data()), 8); };
    EXPECT_EQ(firstValue(connection, borrowed()), 3);
    EXPECT_EQ(firstValue(connection, borrowed()), 3);
    buffer[7] = u'4';
    EXPECT_EQ(firstValue(connection, borrowed()), 4);

    // The same text twice at once: the second user gets a statement of its own, and the first goes back to the
    // cache when let go.
    const QString kept = QStringLiteral("SELECT 5 UNION ALL SELECT 6");
    {
        db::Statement first = connection.prepare(kept);
        ASSERT_TRUE(first.next());
        db::Statement second = connection.prepare(kept);
        EXPECT_NE(first.handle(), second.handle());
        ASSERT_TRUE(second.next());
        EXPECT_EQ(second.int64(0), 5);
        ASSERT_TRUE(first.next());
        EXPECT_EQ(first.int64(0), 6);
    }
    EXPECT_EQ(firstValue(connection, kept), 5);
}

} // namespace
