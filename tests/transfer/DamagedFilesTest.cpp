#include "transfer/failures/DamagedFiles.h"

#include "platform/db/base/DatabaseError.h"
#include "transfer/failures/FailureCause.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using db::DatabaseError;

// Saying why a file failed records nothing: only the code that caught the error notes the file, and only an error
// that says the file is unusable does.
TEST(DamagedFiles, AFileIsNotedWhereItsErrorIsCaughtNeverWhenItsCauseIsSaid)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("01Cari.mdb"));
    QFile garbage(file);
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(4096, 'x'));
    garbage.close();
    const DatabaseError damaged(DatabaseError::Code::NotADatabase, QStringLiteral("file is not a database"), {}, file);

    EXPECT_EQ(transfer::failureCause(damaged), QStringLiteral("01Cari.mdb Veritabanı Değil"));
    EXPECT_FALSE(transfer::foundDamaged(file));

    transfer::noteDamaged(DatabaseError(DatabaseError::Code::Sql, QStringLiteral("no such table"), {}, file));
    transfer::noteDamaged(DatabaseError(DatabaseError::Code::Busy, QStringLiteral("database is locked"), {}, file));
    EXPECT_FALSE(transfer::foundDamaged(file));

    transfer::noteDamaged(damaged);
    EXPECT_TRUE(transfer::foundDamaged(file));
}

} // namespace
