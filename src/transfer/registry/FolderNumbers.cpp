/*
 * Gathers the yearly numbers already used under a terminal's digit in the share's files, then
 * raises the counters in the tablet's Index.mdb past them. A fixed list names the files, tables
 * and columns to scan, and every value found goes into one UsedYearlyNumbers, which writes the
 * counters at the end. No counter is touched until all sources have been read, so an error while
 * reading the share leaves them as they were.
 */
#include "transfer/registry/FolderNumbers.h"

#include "core/base/FileNames.h"
#include "core/base/TableNames.h"
#include "core/base/UsedYearlyNumbers.h"
#include "platform/db/base/SqlIdentifier.h"
#include "platform/db/database/Transaction.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/engine/Statement.h"
#include "platform/db/files/DatabaseFileCheck.h"
#include "transfer/failures/FailureCause.h"
#include "transfer/walk/TransferSession.h"

#include <QDate>
#include <QStringList>

namespace transfer {

namespace {

// Where identifiers of a tablet's postings end up on the share.
struct Source
{
    PathKind kind;
    QString file;
    QString table;
    QStringList columns;
};

const QList<Source> &sources()
{
    namespace files = core::files;
    namespace tables = core::tables;
    // A further table that stores these identifiers has to be listed here, or the numbers it holds
    // could be drawn a second time. The Fatura file stands twice because each entry names one
    // table; it is opened once for each.
    static const QList<Source> all = {
        {PathKind::CompanyFile,
         files::kCari,
         tables::kCariHareket,
         {QStringLiteral("DigerId"), QStringLiteral("SeriNoDiger")}},
        {PathKind::CompanyFile, files::kStok, tables::kStokHareket, {QStringLiteral("DigerId")}},
        {PathKind::CompanyFile, files::kFatura, tables::kFaturalar, {QStringLiteral("DigerId")}},
        {PathKind::CompanyFile,
         files::kFatura,
         tables::kFatHareket,
         {QStringLiteral("DigerId"), QStringLiteral("SeriNoDiger")}},
        {PathKind::CompanyFile, files::kSeriNo, tables::kSeriNo, {QStringLiteral("DigerId")}},
        {PathKind::CompanyFile, files::kPlasiyer, tables::kPlasiyer, {QStringLiteral("Diger")}},
        {PathKind::ExchangeFile, files::kTablet, tables::kDatam, {QStringLiteral("DigerId")}},
    };
    return all;
}

// The columns of a table of the file, as the engine names them, matched without regard to case (none when the
// table is missing).
QStringList columnsOf(const db::Database &file, const QString &table)
{
    db::Statement info = file.connection()->prepare(
        QStringLiteral("PRAGMA %1.table_info(%2)").arg(db::quoteIdentifier(file.alias()), db::quoteIdentifier(table)),
        false);
    QStringList columns;
    // Field 1 of a table_info row is the column's name. It is stored as its identifierKey, so a
    // lookup has to pass its own name through the same function.
    while (info.next())
        columns << db::identifierKey(info.value(1).toString());
    return columns;
}

void noteFrom(const db::Database &file, const Source &source, core::UsedYearlyNumbers &used)
{
    const QStringList present = columnsOf(file, source.table);
    for (const QString &column : source.columns) {
        // Skipped before the SELECT is built, so a file that lacks one column, such as
        // SeriNoDiger, still gives the values of its others.
        if (!present.contains(db::identifierKey(column)))
            continue;
        // Only what begins with the terminal's digit comes out of the file: the rest is no number of its.
        db::Statement values = file.connection()->prepare(
            QStringLiteral("SELECT %1 FROM %2.%3 WHERE %1 GLOB ?")
                .arg(db::quoteIdentifier(column), db::quoteIdentifier(file.alias()), db::quoteIdentifier(source.table)),
            false);
        // GLOB matches the whole value from its start. For the digit 3 the pattern is 3[0-9]*, a
        // 3, one more digit and then anything: 3240017 comes out, while 13240 and 3A7 do not.
        values.bind(1, used.digit() + QStringLiteral("[0-9]*"));
        while (values.next())
            used.note(values.value(0).toString());
    }
}

} // namespace

void FolderNumbers::continuePastShare(const TransferPaths &paths, const Terminal &terminal,
                                      const TransferProgress &progress)
{
    const QString folder = transferPath(PathKind::LocalFile, paths);
    const QString index = transferPath(PathKind::LocalFile, paths, core::files::kIndex);
    // Asked before the share is read, so a folder without its counters is refused without waiting
    // on any far file.
    if (db::inspectDatabaseFile(index) == db::FileState::Missing)
        throw TabletFileError(index, QStringLiteral("Bulunamadı"));

    core::UsedYearlyNumbers used(terminal.digit());
    for (const Source &source : sources()) {
        const QString path = transferPath(source.kind, paths, source.file);
        if (db::inspectDatabaseFile(path) == db::FileState::Missing)
            continue;
        // The session lasts for one pass of the loop, so each source is read in a session of its
        // own and none of them is left when the counters are raised.
        const TransferSession session(folder, progress);
        noteFrom(session.open(path), source, used);
    }

    const TransferSession tablet(folder, progress);
    const db::Database counters = tablet.open(index);
    db::Transaction raise(db::Transaction::Lock::WrittenFiles, {counters});
    // The year is taken from the tablet's own clock. The raise counts only with the commit that
    // follows.
    used.continueIn(counters, QDate::currentDate().year());
    raise.commit();
}

} // namespace transfer
