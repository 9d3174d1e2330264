#include "transfer/routines/JournalDownload.h"

#include "core/base/FileNames.h"
#include "core/base/TableNames.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/io/RegularFile.h"
#include "transfer/routines/CentralCardsCopy.h"
#include "transfer/rows/FieldCopy.h"
#include "transfer/rows/RowChecks.h"
#include "transfer/walk/Handoff.h"
#include "transfer/walk/TransferSession.h"
#include "transfer/walk/TransferStep.h"

#include <QFileInfo>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace transfer {

namespace {

// Names the records of the rows this routine hands over (see Handoff).
const QString kRoutine = QStringLiteral("JournalDownload");

const QString &kJournal = core::files::kTablet;
using core::files::kCari;
using core::files::kStok;
using core::tables::kDatam;

// The central movements of an identifier, as the download marks them: payment pseudo-accounts left out.
QString centralMovementsOf(const QString &field, const QString &more = {})
{
    return QStringLiteral("Select * From CariHareket Where left(CariHarKod,1)<>'=' And [%1]=?%2").arg(field, more);
}

void clearNew(db::Recordset &row)
{
    row.Edit();
    row.setValue(QStringLiteral("Yeni"), 0);
    row.Update();
}

void setFields(db::Recordset &target, const db::Recordset &source, const QStringList &fields)
{
    for (const QString &field : fields)
        target.setValue(field, source.value(field));
}

// The shared rows that bring a line: neither a line deletion nor a correction (a row without either mark is one).
const QString kBringsALine = QStringLiteral(
    "(StokKod Is Null Or StokKod<>'Satır Sil') And (Durum Is Null Or Durum<>'Düzelt')");

// A shared row still waiting for the tablet (its delivery column) that brings the line of a DigerId. A deletion or a
// correction of that line waits for it: taken first, a correction would be used up before its line arrives, and a
// deleted line would come back. One whose line is not to come is taken as it is: it must not hold up the purge.
QString lineToCome(const QString &column)
{
    return QStringLiteral("Select DigerId From Datam Where DigerId=? And %1=1 And %2").arg(column, kBringsALine);
}

// The walk of the deletions or the corrections selected in `rows` of the shared journal: one whose line is still to
// come for this tablet (see lineToCome) waits for it, passed over; any other is taken by `take` (given its DigerId)
// and gets its delivery mark `column` 0. Returns how many were taken.
int takeOnceTheLineCame(TransferStep &step, db::Database &shared, const WrittenFiles &written, db::Recordset &rows,
                        const QString &column, const std::function<void(const QVariant &id)> &take)
{
    Finder coming(shared, lineToCome(column));
    int waiting = 0;
    step.undoneWithBatch(waiting);
    const int kept = step.walk(written, {}, [&] {
        const QVariant id = rows.value(QStringLiteral("DigerId"));
        if (coming.find(id)) {
            ++waiting;
            return;
        }
        take(id);
        rows.setValue(column, 0);
        rows.Update();
    });
    return kept - waiting;
}

} // namespace

JournalDownload::JournalDownload(TransferPaths paths, Terminal terminal, TransferProgress progress)
    : m_paths(std::move(paths)), m_terminal(std::move(terminal)), m_progress(std::move(progress))
{
}

void JournalDownload::run()
{
    bool shared = false;
    // A link there (even one leading nowhere) is the journal too, refused by name when opened, not a share without one.
    m_tally.phases(
        [&] { shared = !io::RegularFile(transferPath(PathKind::ExchangeFile, m_paths, kJournal)).missing(); });
    if (shared) {
        // Deletions and corrections change lines that the new rows may still bring, so they come after them, and
        // only once that phase ran to its end: one that stopped leaves its lines, and their changes, for the next
        // transfer.
        if (m_tally.phases([this] { newRows(); }))
            m_tally.phases({[this] { deletions(); }, [this] { corrections(); }});
        m_tally.phases([this] { purge(); });
    }
    m_tally.phases({[this] { centralMovements(); }, [this] { customers(); }, [this] { products(); }});
    m_phaseFailed = m_tally.phaseFailed();
}

void JournalDownload::deletions()
{
    TransferStep step(m_paths, m_progress, m_tally);
    db::Database shared = step.shared(kJournal);
    db::Database journal = step.tablet(kJournal);
    std::optional<db::Database> accounts = step.tabletIfThere(kCari);
    db::Recordset &rows = step.select(
        shared, QStringLiteral("Select * From Datam Where %1=1 And StokKod='Satır Sil'").arg(ownColumn()),
        RowRead::ThroughEdit);
    std::optional<Finder> movement;
    if (accounts)
        movement.emplace(*accounts, core::tables::kCariHareket, QStringLiteral("DigerId"));
    Finder line(journal, kDatam, QStringLiteral("DigerId"));
    // The shared row is claimed first: a deletion done twice would take a second movement of the same DigerId (a
    // collection has two).
    Claims &claims = step.claims(kRoutine, shared, journal, m_terminal, RowKind::LineDeletions,
                                 [&](const RowValues &row) {
                                     const QVariant id = row.value(QStringLiteral("DigerId"));
                                     if (movement && movement->find(id))
                                         movement->row().Delete();
                                     if (line.find(id))
                                         line.row().Delete();
                                 });
    WrittenFiles written{shared, journal};
    if (accounts)
        written.push_back(*accounts);
    m_deletions += takeOnceTheLineCame(step, shared, written, rows, ownColumn(), [&](const QVariant &id) {
        RowValues deletion;
        deletion.set(QStringLiteral("DigerId"), id);
        claims.take(deletion);
    });
}

void JournalDownload::newRows()
{
    // The company's files before the shared journal, in the order every routine takes them, and the tablet last.
    TransferStep step(m_paths, m_progress, m_tally);
    db::Database journal = step.tablet(kJournal);
    std::optional<db::Database> cari = step.centralIfThere(kCari);
    std::optional<db::Database> stok = step.centralIfThere(kStok);
    db::Database shared = step.shared(kJournal);
    db::Recordset &rows = step.select(
        shared, QStringLiteral("Select * From Datam Where %1=1 And %2").arg(ownColumn(), kBringsALine),
        RowRead::ThroughEdit);
    auto added = appender(journal, kDatam);
    // A shared journal of an earlier version, or one written without the number checks, may hold a text where the
    // tablet keeps a number: the row is said and left, never taken as 0.
    const NumberFields numbers(rows, *added);
    Finder present(journal, kDatam, QStringLiteral("DigerId"));
    std::optional<Finder> stockMovement;
    if (stok)
        stockMovement.emplace(*stok, core::tables::kStokHareket, QStringLiteral("DigerId"));
    std::optional<Finder> accountMovement;
    std::optional<Finder> linked; // the movements the central side wrote for a line
    if (cari) {
        accountMovement.emplace(*cari, centralMovementsOf(QStringLiteral("DigerId")));
        linked.emplace(*cari, centralMovementsOf(QStringLiteral("SeriNoDiger"), QStringLiteral(" And Yeni=1")));
    }
    // The row is claimed in the shared journal (with its values) after its central marks, and copied onto the
    // tablet last: a copy whose tablet commit never came is made from the claim by the next run, even after the
    // other tablets have taken and purged the row.
    Claims &claims = step.claims(
        kRoutine, shared, journal, m_terminal, RowKind::JournalLines, [&](const RowValues &row) {
            if (present.find(row.value(QStringLiteral("DigerId"))))
                return;
            added->AddNew();
            copyFields(row, *added);
            added->setValue(QStringLiteral("Yeni"), 0);
            if (added->fieldIndex(ownColumn()) >= 0)
                added->setValue(ownColumn(), 0);
            if (row.value(QStringLiteral("Durum")).toString() == QStringLiteral("Borç")) {
                added->setValue(QStringLiteral("Tutar"), row.value(QStringLiteral("Tahsilat")));
                added->setValue(QStringLiteral("Tahsilat"), 0);
            }
            added->setValue(QStringLiteral("Sube"), QStringLiteral("X"));
            added->Update();
        });
    WrittenFiles written;
    for (const std::optional<db::Database> &file : {std::cref(cari), std::cref(stok)})
        if (file)
            written.push_back(*file);
    written.push_back(shared);
    written.push_back(journal);
    m_rows += step.walk(written, {added.get()}, [&] {
        const QVariant id = rows.value(QStringLiteral("DigerId"));
        numbers.require(rows, id.toString());
        const bool copy = !present.find(id);
        if (accountMovement && accountMovement->find(id))
            clearNew(accountMovement->row());
        if (stockMovement && stockMovement->find(id))
            clearNew(stockMovement->row());
        if (copy && linked && linked->find(id)) {
            // Bounded by those there now.
            for (db::Recordset &movement = linked->row(); !movement.Eof(); movement.MoveNext())
                clearNew(movement);
        }
        claims.take(RowValues::of(rows));
        rows.setValue(ownColumn(), 0);
        rows.Update();
    });
}

void JournalDownload::corrections()
{
    TransferStep step(m_paths, m_progress, m_tally);
    db::Database shared = step.shared(kJournal);
    db::Database journal = step.tablet(kJournal);
    db::Recordset &rows = step.select(
        shared, QStringLiteral("Select * From Datam Where %1=1 And Durum='Düzelt'").arg(ownColumn()),
        RowRead::ThroughEdit);
    Finder line(journal, kDatam, QStringLiteral("DigerId"));
    const QString sharedWhere = whereOf(rows);
    // The correction is claimed in the shared journal first and taken off the tablet's line after it, from the
    // claim: each correction counts once, two alike included.
    Claims &claims = step.claims(
        kRoutine, shared, journal, m_terminal, RowKind::Corrections, [&](const RowValues &row) {
            if (!line.find(row.value(QStringLiteral("DigerId"))))
                return;
            db::Recordset &l = line.row();
            l.Edit();
            l.setValue(QStringLiteral("Tutar"),
                       amountOf(l, QStringLiteral("Tutar"))
                           - amountOf(row.value(QStringLiteral("Tutar")), sharedWhere, QStringLiteral("Tutar")));
            l.Update();
        });
    m_corrections += takeOnceTheLineCame(step, shared, {shared, journal}, rows, ownColumn(), [&](const QVariant &id) {
        RowValues correction;
        correction.set(QStringLiteral("DigerId"), id);
        correction.set(QStringLiteral("Tutar"), rows.value(QStringLiteral("Tutar")));
        claims.take(correction);
    });
}

void JournalDownload::purge()
{
    TransferStep step(m_paths, m_progress, m_tally);
    db::Database shared = step.shared(kJournal);
    db::Recordset &rows = step.select(shared, kDatam);
    // The terminals' columns the file has (older files have fewer).
    QStringList columns;
    for (int n = 1; n <= 10; ++n) {
        const QString column = QStringLiteral("Tablet%1").arg(n);
        if (rows.fieldIndex(column) >= 0)
            columns << column;
    }
    step.undoneWithBatch(m_purged);
    step.walk({shared}, {}, [&] {
        double sum = 0;
        for (const QString &column : std::as_const(columns))
            sum += amountOf(rows, column);
        if (float(sum) == 0.0f) {
            rows.Delete();
            ++m_purged;
        }
    });
}

void JournalDownload::centralMovements()
{
    // The shared journal is only read here, each look-up on its own: no lock of it is held with the company's.
    TransferStep step(m_paths, m_progress, m_tally);
    db::Database journal = step.tablet(kJournal);
    db::Database cari = step.central(kCari);
    std::optional<db::Database> shared = step.sharedIfThere(kJournal);
    db::Recordset &moves = step.select(
        cari, QStringLiteral("Select * From CariHareket Where Yeni=1 And Server=1 And CariHarKod<>'=100'"),
        RowRead::ThroughEdit);
    auto added = appender(journal, kDatam);
    std::optional<Finder> waiting;
    if (shared)
        waiting.emplace(*shared, QStringLiteral("Select DigerId From Datam Where DigerId=? And %1=1").arg(ownColumn()));
    // Only one tablet may take a movement: the company's file claims it for this tablet (its mark and the line's
    // values) in its own commit, and the line is written on the tablet after it, from the claim.
    Claims &claims = step.claims(kRoutine, cari, journal, m_terminal, RowKind::CustomerMovements,
                                 [&](const RowValues &line) {
                                     added->AddNew();
                                     copyFields(line, *added, CopyMode::Strict);
                                     added->Update();
                                 });
    int taken = 0;
    step.undoneWithBatch(taken);
    step.walk({cari, journal}, {added.get()},
              [&] {
                  // The walk passes over a movement another tablet took after the select.
                  // A movement that belongs to a shared row still waiting for this tablet is left for that row to
                  // mark when it arrives: taken now as well, its amount would reach the tablet twice.
                  const QVariant lineId = moves.value(QStringLiteral("SeriNoDiger"));
                  if (waiting && !lineId.toString().isEmpty() && waiting->find(lineId))
                      return;
                  const double alacak = amountOf(moves, QStringLiteral("Alacak"));
                  const bool collection = alacak != 0
                                          || moves.value(QStringLiteral("Bilgi2")).toString()
                                                 == QStringLiteral("Tahsilat");
                  RowValues line;
                  line.set(QStringLiteral("CariKod"), moves.value(QStringLiteral("CariHarKod")));
                  line.set(QStringLiteral("Tarih"), moves.value(QStringLiteral("Tarih")));
                  line.set(QStringLiteral("StokAd"), moves.value(QStringLiteral("Aciklama")));
                  line.set(QStringLiteral("CariAd"), moves.value(QStringLiteral("Unvan")));
                  if (collection)
                      line.set(QStringLiteral("Tahsilat"), alacak);
                  else
                      line.set(QStringLiteral("Tutar"), amountOf(moves, QStringLiteral("Borc")));
                  line.set(QStringLiteral("DigerId"),
                           QStringLiteral("T") + moves.value(QStringLiteral("DigerId")).toString());
                  line.set(QStringLiteral("Plasiyer"), QStringLiteral("Dorvika") + m_terminal.digit());
                  moves.setValue(QStringLiteral("Yeni"), 0);
                  moves.Update();
                  claims.take(line);
                  ++taken;
              },
              {.yields = false});
    m_movements += taken;
}

void JournalDownload::customers()
{
    copyCards(kCari, core::tables::kCariKartlar, QStringLiteral("CariKod"),
              QStringLiteral("Select * From CariKartlar Where HesKullan=False"),
              {QStringLiteral("CariKod"), QStringLiteral("Unvan"), QStringLiteral("Gurup"), QStringLiteral("KartNo")},
              {QStringLiteral("HesKullan"), QStringLiteral("Borc"), QStringLiteral("Alacak"), QStringLiteral("Hesap"),
               QStringLiteral("Bakiye"), QStringLiteral("dBorc"), QStringLiteral("dAlacak"), QStringLiteral("dBakiye"),
               QStringLiteral("eBorc"), QStringLiteral("eAlacak"), QStringLiteral("eBakiye")});
}

void JournalDownload::products()
{
    copyCards(kStok, core::tables::kStokKartlar, QStringLiteral("StokKod"),
              QStringLiteral("Select * From StokKartlar Where StokGizle=0"),
              {QStringLiteral("StokKod"), QStringLiteral("StokAdi"), QStringLiteral("Gurup"), QStringLiteral("Birim"),
               QStringLiteral("Kdv"), QStringLiteral("Barkod")},
              {QStringLiteral("Fiyat"), QStringLiteral("Fiyat2"), QStringLiteral("Fiyat3"), QStringLiteral("gFiyat"),
               QStringLiteral("GirenMik"), QStringLiteral("GirenTutar"), QStringLiteral("CikanMik"),
               QStringLiteral("CikanTutar"), QStringLiteral("KalanB"), QStringLiteral("KalanA")});
}

// A card the tablet lacks is added with the fields of a new card; every card then takes the fields always set.
void JournalDownload::copyCards(const QString &file, const QString &table, const QString &key, const QString &select,
                                const QStringList &newCard, const QStringList &always)
{
    TransferStep step(m_paths, m_progress, m_tally);
    const auto add = [&](const db::Recordset &cards, db::Recordset &added) {
        added.AddNew();
        setFields(added, cards, newCard);
        setFields(added, cards, always);
        added.Update();
    };
    const auto update = [&](const db::Recordset &cards, db::Recordset &card) {
        card.Edit();
        setFields(card, cards, always);
        card.Update();
    };
    // The central card is read through an edit that writes nothing: every write to the tablet makes the walk's
    // cache read the rows around it again.
    copyCentralCards(step,
                     {.file = file,
                      .table = table,
                      .key = key,
                      .select = select,
                      .read = RowRead::ThroughEdit,
                      .numbers = newCard + always},
                     {add, update});
}

} // namespace transfer
