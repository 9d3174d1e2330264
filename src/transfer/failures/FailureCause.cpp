/*
 * Turns an exception caught during a transfer into words for the operator and into decisions for
 * the code. failureCause picks the sentence, stopKind sorts the error into busy, unreachable or
 * damaged, and fileUnusable and endsBatch answer narrower questions from the error code. All of
 * them recognise the error by its dynamic type, so it must be caught by reference. Some answers
 * inspect the file on disk again, so they describe it as it is when asked, not as it was when the
 * error arose.
 */
#include "transfer/failures/FailureCause.h"

#include "platform/db/base/DatabaseError.h"
#include "platform/db/files/DatabaseFileCheck.h"
#include "platform/db/files/OpenFileNames.h"
#include "platform/io/WinPath.h"

#include <QFileInfo>

namespace transfer {

// The QString is kept beside the runtime_error text so that why() can return it without converting
// back from UTF-8.
MalformedRow::MalformedRow(const QString &why) : std::runtime_error(why.toStdString()), m_why(why)
{
}

TabletFileError::TabletFileError(const QString &file, const QString &reason)
    : std::runtime_error(QStringLiteral("%1: %2").arg(file, reason).toStdString()),
      m_words(QStringLiteral("%1 Tablette Kullanılamadı (%2)").arg(QFileInfo(file).fileName(), reason))
{
}

TransferRefused::TransferRefused(const QString &why) : std::runtime_error(why.toStdString()), m_why(why)
{
}

namespace {

QString fileWords(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    // There is no default, so a compiler that warns about unhandled enum values can point out a
    // new FileState here.
    switch (db::inspectDatabaseFile(path)) {
    case db::FileState::Missing:
        return QStringLiteral("%1 Bulunamadı").arg(name);
    case db::FileState::Folder:
        return QStringLiteral("%1 Bir Klasör, Veritabanı Değil").arg(name);
    case db::FileState::Empty:
        return QStringLiteral("%1 Boş Dosya, Veritabanı Değil").arg(name);
    case db::FileState::NotADatabase:
        return QStringLiteral("%1 Veritabanı Değil").arg(name);
    case db::FileState::Truncated:
        return QStringLiteral("%1 Bozuk, Eksik Dosya").arg(name);
    case db::FileState::NotAFile:
        return QStringLiteral("%1 Bir Dosya Değil, Veritabanı Değil").arg(name);
    case db::FileState::Link:
        return QStringLiteral("%1 Bir Bağlantı, Kullanılmadı").arg(name);
    case db::FileState::WalMode:
        return QStringLiteral("%1 WAL Kipinde, Kullanılmadı").arg(name);
    // Usable ends here too: the database reported an error even though this inspection finds
    // nothing wrong, so the file is still called damaged.
    case db::FileState::Damaged:
    case db::FileState::Usable:
        break;
    }
    return QStringLiteral("%1 Bozuk").arg(name);
}

// A file the programs would not use as it is, or whose work passed a bound (see DatabaseError Refused, Interrupted,
// TooBig and OutOfMemory).
QString refusedWords(const db::DatabaseError &error)
{
    const QString name = QFileInfo(error.file()).fileName();
    switch (error.code()) {
    case db::DatabaseError::Code::Refused:
        return QStringLiteral("%1 Programın Çalıştırmadığı Tanımlar İçeriyor, Kullanılmadı").arg(name);
    case db::DatabaseError::Code::TooBig:
        return QStringLiteral("%1 Dosyasında Bir Değer Boyut Sınırını Aştı, Durduruldu").arg(name);
    case db::DatabaseError::Code::OutOfMemory:
        return QStringLiteral("%1 Dosyasında Bir İşlem Bellek Sınırını Aştı, Durduruldu").arg(name);
    // Stands for Interrupted, the one code left, since failureCause comes here only after
    // passedABound.
    default:
        return QStringLiteral("%1 Dosyasında Bir İşlem Süre Sınırını Aştı, Durduruldu").arg(name);
    }
}

bool passedABound(db::DatabaseError::Code code)
{
    using Code = db::DatabaseError::Code;
    return code == Code::Refused || code == Code::Interrupted || code == Code::TooBig || code == Code::OutOfMemory;
}

bool unusable(db::DatabaseError::Code code)
{
    return code == db::DatabaseError::Code::NotADatabase;
}

// The pointer form of the cast gives null for any other exception, which callers take as "not a
// database error".
const db::DatabaseError *databaseError(const std::exception &error)
{
    return dynamic_cast<const db::DatabaseError *>(&error);
}

} // namespace

QString filesInUseMessage()
{
    return QStringLiteral("KontaroData Dosyaları Başka Bir Tablet Tarafından Kullanılıyor");
}

StopKind stopKind(const std::exception &error)
{
    // Tested ahead of the database codes, because this error says by its type alone that the file
    // cannot be used.
    if (dynamic_cast<const TabletFileError *>(&error))
        return StopKind::Damaged;
    const auto *database = databaseError(error);
    if (!database)
        return StopKind::Unreachable;
    if (database->code() == db::DatabaseError::Code::Busy)
        return StopKind::Busy;
    // A missing file may only be out of reach, but a folder lying under the file's name is not
    // cured by waiting, so it falls through to Damaged.
    if (database->code() == db::DatabaseError::Code::FileNotFound
        && db::inspectDatabaseFile(database->file()) != db::FileState::Folder)
        return StopKind::Unreachable;
    // Every code not named above ends here, ReadOnly and the passed bounds included.
    return StopKind::Damaged;
}

// The order of the tests matters: the first that fits gives the sentence, so the special cases
// stand ahead of the general ones and the plain "could not be written" comes last.
QString failureCause(const std::exception &error)
{
    // These three types bring finished wording of their own, which is passed on unchanged.
    if (const auto *row = dynamic_cast<const MalformedRow *>(&error))
        return row->why();
    if (const auto *own = dynamic_cast<const TabletFileError *>(&error))
        return own->words();
    if (const auto *refused = dynamic_cast<const TransferRefused *>(&error))
        return refused->why();
    const auto *database = databaseError(error);
    if (!database)
        return QStringLiteral("Beklenmeyen Hata (%1)").arg(QString::fromUtf8(error.what()));
    QString message = database->message();
    const QString fileSuffix = QStringLiteral(" [") + database->file() + QLatin1Char(']');
    // The sentences below name the file themselves. With file /a/Stok.db, "disk full [/a/Stok.db]"
    // becomes "disk full"; a message without that ending stays whole.
    if (!database->file().isEmpty() && message.endsWith(fileSuffix))
        message.chop(fileSuffix.size());
    using Code = db::DatabaseError::Code;
    if (database->code() == Code::Busy)
        return filesInUseMessage();
    // The operator must learn that earlier rows of the batch were undone as well, not just the
    // current one. "Dosya" fills in when the error names no file.
    if (database->code() == Code::RolledBack) {
        const QString name = QFileInfo(database->file()).fileName();
        return QStringLiteral("%1 Yazılamadı, Bu Partide Yazılanlar Geri Alındı (%2)")
            .arg(name.isEmpty() ? QStringLiteral("Dosya") : name, message);
    }
    if (passedABound(database->code()))
        return refusedWords(*database);
    // The one refusal known by its words: the layer gives another name of an open file no code of its own.
    if (message.startsWith(QLatin1String(db::OpenFileNames::kRefusal)))
        return QStringLiteral("%1 Açık Olan Başka Bir Dosyanın Kendisi, Kullanılmadı")
            .arg(QFileInfo(database->file()).fileName());
    // Asks about the folder part of the path. It stands ahead of the read-only and missing-file
    // cases, so a file behind a link is reported as such whichever of those codes the error has.
    if (!database->file().isEmpty() && !io::linkInsideShare(QFileInfo(database->file()).path()).isEmpty())
        return QStringLiteral("%1 Bir Bağlantının Ardında, Kullanılmadı").arg(QFileInfo(database->file()).fileName());
    if (database->code() == Code::ReadOnly) {
        const QString name = QFileInfo(database->file()).fileName();
        return name.isEmpty() ? QStringLiteral("Salt Okunur Dosya, Yazılamadı")
                              : QStringLiteral("%1 Salt Okunur, Yazılamadı").arg(name);
    }
    // These two codes say little by themselves, so the file is inspected to tell a missing one
    // from a folder, an empty or a truncated one.
    if (!database->file().isEmpty()
        && (database->code() == Code::FileNotFound || database->code() == Code::NotADatabase))
        return fileWords(database->file());
    // Reached only when the error names no file, so there is nothing to inspect and the database's
    // own message is shown.
    if (database->code() == Code::NotADatabase)
        return QStringLiteral("Bozuk Dosya (%1)").arg(message);
    const QString name = QFileInfo(database->file()).fileName();
    return name.isEmpty() ? QStringLiteral("Kayıt Yazılamadı (%1)").arg(message)
                          : QStringLiteral("%1: Kayıt Yazılamadı (%2)").arg(name, message);
}

bool fileUnusable(const std::exception &error)
{
    const auto *database = databaseError(error);
    return database && unusable(database->code());
}

// True for an unusable file and for a passed bound. Busy, ReadOnly, RolledBack and errors that are
// not the database's give false.
bool endsBatch(const std::exception &error)
{
    const auto *database = databaseError(error);
    return database && (unusable(database->code()) || passedABound(database->code()));
}

} // namespace transfer
