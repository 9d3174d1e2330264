#include "transfer/routines/JournalUpload.h"

#include "core/base/FileNames.h"
#include "core/base/TableNames.h"
#include "core/base/UploadsInFlight.h"
#include "platform/db/base/SqlIdentifier.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/files/DatabaseCopy.h"
#include "platform/db/files/DatabaseFileCheck.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/io/RegularFile.h"
#include "transfer/failures/FailureCause.h"
#include "transfer/rows/FieldCopy.h"
#include "transfer/rows/RowChecks.h"
#include "transfer/share/FilePlacement.h"
#include "transfer/share/ShareTemporary.h"
#include "transfer/walk/Handoff.h"
#include "transfer/walk/TransferSession.h"
#include "transfer/walk/TransferStep.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>
#include <stdexcept>

namespace transfer {

namespace {

// Names the records of the rows this routine hands over (see Handoff).
const QString kRoutine = QStringLiteral("JournalUpload");

const QString &kJournal = core::files::kTablet;
const QString kSuffix = QStringLiteral("new");

} // namespace

void JournalUpload::removeStaleTemporaries(const QString &sharedJournal)
{
    ShareTemporary::removeDead(sharedJournal, kSuffix);
}

JournalUpload::JournalUpload(TransferPaths paths, Terminal terminal, TransferProgress progress)
    : m_paths(std::move(paths)), m_terminal(std::move(terminal)), m_progress(std::move(progress))
{
}

void JournalUpload::ensureSharedJournal(const QString &tabletJournal, const QString &sharedJournal)
{
    // What a killed run left is cleared on every run, whether or not another run placed the journal since.
    removeStaleTemporaries(sharedJournal);
    // Whatever stands under the name is the journal (a link, even one leading nowhere, is refused by name when it is
    // opened); only where nothing does is one placed.
    if (!io::RegularFile(sharedJournal).missing())
        return;
    // The copy's source is the tablet's own journal: its failure is the tablet's, not the central folder's.
    if (const db::FileState own = db::inspectDatabaseFile(tabletJournal); own != db::FileState::Usable)
        throw TabletFileError(tabletJournal, own == db::FileState::Missing
                                                 ? QStringLiteral("Bulunamadı")
                                                 : QStringLiteral("Veritabanı Olarak Açılamadı"));
    const QString temporary = ShareTemporary::nameFor(sharedJournal, kSuffix);
    try {
        // Emptied while nobody else can see it, its journal in memory: a kill leaves this one file, which the
        // next run removes.
        QStringList emptying{QStringLiteral("DELETE FROM Datam")};
        // The tablet's records of the rows it took in are its own.
        for (const QString &own : {QString::fromLatin1(SentKeys::kTable), QString::fromLatin1(Claims::kTable),
                                   core::UploadsInFlight::kTable})
            emptying << QStringLiteral("DROP TABLE IF EXISTS ") + own;
        db::DatabaseCopy::prepare(tabletJournal, temporary, emptying);
    } catch (...) {
        QFile::remove(temporary);
        throw;
    }
    // A journal another tablet placed meanwhile is used instead of this one.
    if (!placeWithoutReplacing(temporary, sharedJournal) && !QFileInfo::exists(sharedJournal))
        throw std::runtime_error("the shared journal could not be placed");
}

bool JournalUpload::run()
{
    const QString ownColumn = m_terminal.journalColumn();
    try {
        const QString tabletJournal = transferPath(PathKind::LocalFile, m_paths, kJournal);
        const QString sharedJournal = transferPath(PathKind::ExchangeFile, m_paths, kJournal);
        ensureSharedJournal(tabletJournal, sharedJournal);

        TransferStep step(m_paths, m_progress, m_tally);
        db::Database tablet = step.tablet(kJournal);
        db::Database shared = step.shared(kJournal);
        db::Recordset &lines = step.select(
            tablet, QStringLiteral("Select * From Datam Where Yeni=1 And Durum<>'Iptal'"), RowRead::ThroughEdit);
        SentKeys &sent = step.sentKeys(kRoutine, shared, tablet, m_terminal, RowKind::JournalLines,
                                       postingKeys::kSharedJournal);
        auto added = appender(shared, core::tables::kDatam);
        const NumberFields numbers(lines, *added);
        m_progress.doEvents();
        step.undoneWithBatch(m_copied);
        m_marked = step.walk({shared, tablet}, {added.get()}, [&] {
            numbers.require(lines, lines.value(QStringLiteral("DigerId")).toString());
            // Kept until this line's mark is done, whether this run or another copied the row: a purge of the
            // shared row meanwhile must not make a rerun send it again.
            const bool copied = sent.send(rowIdentity(lines, {"DigerId"}), {lines}, *added, [&] {
                added->AddNew();
                copyFields(lines, *added);
                added->setValue(QStringLiteral("Yeni"), 0);
                for (int n = 1; n <= 5; ++n) {
                    const int column = added->fieldIndex(QStringLiteral("Tablet%1").arg(n));
                    if (column < 0)
                        break;
                    added->setValue(column, 1);
                }
                const int own = added->fieldIndex(ownColumn);
                if (own >= 0)
                    added->setValue(own, 0);
                added->Update();
            });
            lines.setValue(QStringLiteral("Yeni"), 0);
            lines.setValue(QStringLiteral("Sube"), QStringLiteral("X"));
            lines.Update();
            m_copied += copied ? 1 : 0;
        });
        return true;
    } catch (const std::exception &error) {
        m_tally.stopped(error);
        m_stop = stopKind(error);
        return false;
    }
}

} // namespace transfer
