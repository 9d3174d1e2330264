#include "transfer/routines/TabletClearing.h"

#include "core/base/FileNames.h"
#include "core/base/TableNames.h"
#include "platform/db/database/Database.h"
#include "platform/db/database/Transaction.h"
#include "platform/db/files/DatabaseCopy.h"
#include "transfer/walk/TransferSession.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <filesystem>
#include <system_error>
#include <vector>

namespace transfer {

namespace {

QStringList databasesIn(const QDir &folder)
{
    // The folder's own database files: a link under such a name is refused as a data file, and is not copied.
    return folder.entryList({QStringLiteral("*.mdb")}, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
}

void moveOver(const QString &from, const QString &to)
{
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString(), error);
    if (error)
        throw TabletClearing::CopyError(
            QStringLiteral("%1: %2").arg(to, QString::fromLocal8Bit(error.message().c_str())).toStdString());
}

// The statements of the clearing, by file, in the order they run.
enum File { Cari, Stok, Journal, Fatura };
const QString kFiles[] = {core::files::kCari, core::files::kStok, core::files::kTablet, core::files::kFatura};
struct Deletion
{
    File file;
    const char *table;
};
// clang-format off
constexpr Deletion kDeletions[] = {
    {Cari, "CariHareket"}, {Cari, "Cari"},          {Cari, "VadeGün"},      {Stok, "StokHareket"},
    {Journal, "Datam"},    {Fatura, "Faturalar"}, {Fatura, "FatHareket"}, {Fatura, "GirenCikan"},
};
// clang-format on

} // namespace

TabletClearing::TabletClearing(const QString &tabletFolder, TransferProgress progress)
    : m_folder(QDir(tabletFolder).absolutePath()), m_progress(std::move(progress))
{
}

QString TabletClearing::dayFolderName(const QDate &date)
{
    return QStringLiteral("Ydk ") + date.toString(QStringLiteral("dd-MM-yyyy"));
}

void TabletClearing::copyTo(const QString &dayFolder) const
{
    const QFileInfo day(dayFolder);
    if (day.exists() && !day.isDir())
        throw CopyError(QStringLiteral("%1 bir klasör değil").arg(dayFolder).toStdString());
    const QString parent = day.absolutePath();
    if (!QFileInfo(parent).isDir() && !QDir().mkpath(parent))
        throw CopyError(QStringLiteral("%1 oluşturulamadı").arg(parent).toStdString());

    QTemporaryDir scratch(parent + QStringLiteral("/.") + day.fileName() + QStringLiteral("-XXXXXX"));
    if (!scratch.isValid())
        throw CopyError(scratch.errorString().toStdString());
    const QStringList names = databasesIn(QDir(m_folder));
    try {
        for (const QString &name : names)
            db::DatabaseCopy::createFrom(QDir(m_folder).filePath(name), scratch.filePath(name), 0600);
    } catch (const std::exception &error) {
        throw CopyError(error.what());
    }

    if (!day.exists()) {
        moveOver(scratch.path(), day.absoluteFilePath());
        scratch.setAutoRemove(false);
        return;
    }
    // A second clearing the same day: the new copies replace the old, and an old copy of a file the tablet no
    // longer has goes, so the folder holds the state before this clearing only.
    const QSet<QString> fresh(names.cbegin(), names.cend());
    for (const QString &name : names)
        moveOver(scratch.filePath(name), QDir(dayFolder).filePath(name));
    for (const QString &old : databasesIn(QDir(dayFolder)))
        if (!fresh.contains(old))
            QFile::remove(QDir(dayFolder).filePath(old));
}

void TabletClearing::clear() const
{
    const TransferSession session(m_folder);
    // Every file is attached before the transaction begins: the engine attaches nothing inside one.
    std::vector<db::Database> files;
    for (const QString &name : kFiles)
        files.push_back(session.open(QDir(m_folder).filePath(name)));

    db::Transaction all(*session.connection(), db::Transaction::Mode::Immediate);
    for (const Deletion &d : kDeletions)
        files[d.file].Execute(QStringLiteral("DELETE FROM [%1]").arg(QString::fromUtf8(d.table)));
    m_progress.doEvents();

    const auto zero = [&](db::Database &db, const QString &table, const QString &assignments,
                          const QVariantList &values) {
        const int rows = int(db.Execute(QStringLiteral("UPDATE [%1] SET %2").arg(table, assignments), values));
        m_progress.setRange(0, rows + 1);
        m_progress.setValue(rows);
        m_progress.doEvents();
    };
    zero(files[Cari], core::tables::kCariKartlar, QStringLiteral("Yeni=0, Borc=0, Alacak=0, Bakiye=0, Hesap=?"),
         {QStringLiteral("Borç")});
    zero(files[Stok], core::tables::kStokKartlar,
         QStringLiteral("GirenMik=0, CikanMik=0, GirenTutar=0, CikanTutar=0, KalanB=0, KalanA=0"), {});
    all.commit();
}

} // namespace transfer
