#include "transfer/JournalDownload.h"

#include "core/base/FileNames.h"
#include "core/base/TableNames.h"
#include "platform/db/Recordset.h"
#include "transfer/FieldCopy.h"
#include "transfer/ReceivedKeys.h"
#include "transfer/RowChecks.h"
#include "transfer/TransferSession.h"
#include "transfer/TransferStep.h"

#include <QFileInfo>

#include <memory>
#include <optional>
#include <stdexcept>

namespace transfer {

namespace {

const QString &kJournal = common::files::kTablet;
using common::files::kCari;
using common::files::kStok;
using common::tables::kDatam;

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

} // namespace

JournalDownload::JournalDownload(TransferPaths paths, QString terminal, TransferProgress progress)
    : m_paths(std::move(paths)), m_terminal(std::move(terminal)), m_progress(std::move(progress))
{
}

void JournalDownload::run()
{
    requireTerminalDigit(m_terminal);
    bool shared = false;
    m_tally.phases([&] { shared = QFileInfo::exists(transferPath(PathKind::ExchangeFile, m_paths, kJournal)); });
    if (shared)
        m_tally.phases(
            {[this] { deletions(); }, [this] { newRows(); }, [this] { corrections(); }, [this] { purge(); }});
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
        shared, QStringLiteral("Select * From Datam Where %1=1 And StokKod='Satır Sil'").arg(ownColumn()));
    std::optional<Finder> movement;
    if (accounts)
        movement.emplace(*accounts, common::tables::kCariHareket, QStringLiteral("DigerId"));
    Finder line(journal, kDatam, QStringLiteral("DigerId"));
    // The tablet's deletions commit first; done again after a death before the shared mark, they find nothing.
    WrittenFiles written{journal};
    if (accounts)
        written.push_back(*accounts);
    written.push_back(shared);
    m_deletions += step.walk(written, {}, [&] {
        rows.Edit(); // the row is read through its edit (see TransferStep::walk)
        const QVariant id = rows.value(QStringLiteral("DigerId"));
        if (movement && movement->find(id))
            movement->row().Delete();
        if (line.find(id))
            line.row().Delete();
        rows.setValue(ownColumn(), 0);
        rows.Update();
    });
}

void JournalDownload::newRows()
{
    // The company's files before the shared journal, in the order every routine takes them.
    TransferStep step(m_paths, m_progress, m_tally);
    db::Database journal = step.tablet(kJournal);
    std::optional<db::Database> cari = step.centralIfThere(kCari);
    std::optional<db::Database> stok = step.centralIfThere(kStok);
    db::Database shared = step.shared(kJournal);
    db::Recordset &rows = step.select(shared, QStringLiteral("Select * From Datam Where %1=1 "
                                                             "And (StokKod Is Null Or StokKod<>'Satır Sil') "
                                                             "And (Durum Is Null Or Durum<>'Düzelt')")
                                                  .arg(ownColumn()));
    // The tablet's copy commits first and the central marks after it. A row copied by a run that died before its
    // marks is known on the rerun by the tablet's record of it, so that its movements are still marked (taken
    // on their own as well, their amounts would reach the tablet twice).
    const ReceivedKeys copied(journal);
    const auto keyOf = [&] { return waitingKey(kDatam, rows); };
    copied.keepOnly(kDatam, keysOf(rows, keyOf));
    auto added = appender(journal, kDatam);
    Finder present(journal, kDatam, QStringLiteral("DigerId"));
    std::optional<Finder> stockMovement;
    if (stok)
        stockMovement.emplace(*stok, common::tables::kStokHareket, QStringLiteral("DigerId"));
    std::optional<Finder> accountMovement;
    std::optional<Finder> linked; // the movements the central side wrote for a line
    if (cari) {
        accountMovement.emplace(*cari, centralMovementsOf(QStringLiteral("DigerId")));
        linked.emplace(*cari, centralMovementsOf(QStringLiteral("SeriNoDiger"), QStringLiteral(" And Yeni=1")));
    }
    WrittenFiles written{journal};
    for (const std::optional<db::Database> &file : {std::cref(cari), std::cref(stok)})
        if (file)
            written.push_back(*file);
    written.push_back(shared);
    m_rows += step.walk(written, {added.get()}, [&] {
        rows.Edit(); // the row is read through its edit (see TransferStep::walk)
        const QVariant id = rows.value(QStringLiteral("DigerId"));
        const QString key = keyOf();
        const bool copy = !present.find(id);
        if (copy) {
            added->AddNew();
            copyFields(rows, *added);
            added->setValue(QStringLiteral("Yeni"), 0);
            if (added->fieldIndex(ownColumn()) >= 0)
                added->setValue(ownColumn(), 0);
            if (rows.value(QStringLiteral("Durum")).toString() == QStringLiteral("Borç")) {
                added->setValue(QStringLiteral("Tutar"), rows.value(QStringLiteral("Tahsilat")));
                added->setValue(QStringLiteral("Tahsilat"), 0);
            }
            added->setValue(QStringLiteral("Sube"), QStringLiteral("X"));
            added->Update();
            copied.add(key);
        }
        if (accountMovement && accountMovement->find(id))
            clearNew(accountMovement->row());
        if (stockMovement && stockMovement->find(id))
            clearNew(stockMovement->row());
        if ((copy || copied.contains(key)) && linked && linked->find(id)) {
            // Bounded by those there now.
            for (db::Recordset &movement = linked->row(); !movement.Eof(); movement.MoveNext())
                clearNew(movement);
        }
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
        shared, QStringLiteral("Select * From Datam Where %1=1 And Durum='Düzelt'").arg(ownColumn()));
    // The amount is taken off the tablet's line first and the row marked in the shared journal after it: the
    // tablet records the corrections it applied, so that a rerun after a death between the two takes none off
    // twice.
    const ReceivedKeys applied(journal);
    const auto keyOf = [&] { return waitingKey(QStringLiteral("Düzelt"), rows); };
    applied.keepOnly(QStringLiteral("Düzelt"), keysOf(rows, keyOf));
    Finder line(journal, kDatam, QStringLiteral("DigerId"));
    m_corrections += step.walk({journal, shared}, {}, [&] {
        rows.Edit(); // the row is read through its edit (see TransferStep::walk)
        const QString key = keyOf();
        if (!applied.contains(key) && line.find(rows.value(QStringLiteral("DigerId")))) {
            db::Recordset &l = line.row();
            l.Edit();
            l.setValue(QStringLiteral("Tutar"),
                       amountOf(l.value(QStringLiteral("Tutar"))) - amountOf(rows.value(QStringLiteral("Tutar"))));
            l.Update();
            applied.add(key);
        }
        rows.setValue(ownColumn(), 0);
        rows.Update();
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
    step.walk({shared}, {}, [&] {
        double sum = 0;
        for (const QString &column : std::as_const(columns))
            sum += amountOf(rows.value(column));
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
        cari, QStringLiteral("Select * From CariHareket Where Yeni=1 And Server=1 And CariHarKod<>'=100'"));
    // The tablet's line commits first and the movement's mark after it: the tablet records the movements it took,
    // so that a rerun after a death between the two does not take one twice.
    const ReceivedKeys arrived(journal);
    const auto keyOf = [&] { return waitingKey(common::tables::kCariHareket, moves); };
    arrived.keepOnly(common::tables::kCariHareket, keysOf(moves, keyOf));
    auto added = appender(journal, kDatam);
    std::optional<Finder> waiting;
    if (shared)
        waiting.emplace(*shared, QStringLiteral("Select DigerId From Datam Where DigerId=? And %1=1").arg(ownColumn()));
    int taken = 0;
    step.walk({journal, cari}, {added.get()},
              [&] {
                  // A movement that belongs to a shared row still waiting for this tablet (its take failed above) is
                  // left for that row to mark when it arrives: taken now as well, its amount would reach the tablet
                  // twice.
                  moves.Edit(); // the movement is read through its edit (see TransferStep::walk)
                  // Listed when the walk began; another tablet may have taken it since, before this batch's write lock.
                  if (amountOf(moves.value(QStringLiteral("Yeni"))) != 1) {
                      moves.CancelUpdate();
                      return;
                  }
                  const QVariant line = moves.value(QStringLiteral("SeriNoDiger"));
                  if (waiting && !line.toString().isEmpty() && waiting->find(line)) {
                      moves.CancelUpdate();
                      return;
                  }
                  const QString key = keyOf();
                  if (arrived.contains(key)) {
                      moves.setValue(QStringLiteral("Yeni"), 0);
                      moves.Update();
                      ++taken;
                      return;
                  }
                  const QVariant alacak = moves.value(QStringLiteral("Alacak"));
                  const bool collection = amountOf(alacak) != 0
                                          || moves.value(QStringLiteral("Bilgi2")).toString()
                                                 == QStringLiteral("Tahsilat");
                  added->AddNew();
                  added->setValue(QStringLiteral("CariKod"), moves.value(QStringLiteral("CariHarKod")));
                  added->setValue(QStringLiteral("Tarih"), moves.value(QStringLiteral("Tarih")));
                  added->setValue(QStringLiteral("StokAd"), moves.value(QStringLiteral("Aciklama")));
                  added->setValue(QStringLiteral("CariAd"), moves.value(QStringLiteral("Unvan")));
                  if (collection)
                      added->setValue(QStringLiteral("Tahsilat"), amountOf(alacak));
                  else
                      added->setValue(QStringLiteral("Tutar"), amountOf(moves.value(QStringLiteral("Borc"))));
                  added->setValue(QStringLiteral("DigerId"),
                                  QStringLiteral("T") + moves.value(QStringLiteral("DigerId")).toString());
                  added->setValue(QStringLiteral("Plasiyer"), QStringLiteral("Dorvika") + m_terminal);
                  added->Update();
                  arrived.add(key);
                  moves.setValue(QStringLiteral("Yeni"), 0);
                  moves.Update();
                  ++taken;
              },
              {.yields = false});
    m_movements += taken;
}

void JournalDownload::customers()
{
    m_customers += copyCards(
        kCari, common::tables::kCariKartlar, QStringLiteral("CariKod"),
        QStringLiteral("Select * From CariKartlar Where HesKullan=False"),
        {QStringLiteral("CariKod"), QStringLiteral("Unvan"), QStringLiteral("Gurup"), QStringLiteral("KartNo")},
        {QStringLiteral("HesKullan"), QStringLiteral("Borc"), QStringLiteral("Alacak"), QStringLiteral("Hesap"),
         QStringLiteral("Bakiye"), QStringLiteral("dBorc"), QStringLiteral("dAlacak"), QStringLiteral("dBakiye"),
         QStringLiteral("eBorc"), QStringLiteral("eAlacak"), QStringLiteral("eBakiye")});
}

void JournalDownload::products()
{
    m_products += copyCards(kStok, common::tables::kStokKartlar, QStringLiteral("StokKod"),
                            QStringLiteral("Select * From StokKartlar Where StokGizle=0"),
                            {QStringLiteral("StokKod"), QStringLiteral("StokAdi"), QStringLiteral("Gurup"),
                             QStringLiteral("Birim"), QStringLiteral("Kdv"), QStringLiteral("Barkod")},
                            {QStringLiteral("Fiyat"), QStringLiteral("Fiyat2"), QStringLiteral("Fiyat3"),
                             QStringLiteral("gFiyat"), QStringLiteral("GirenMik"), QStringLiteral("GirenTutar"),
                             QStringLiteral("CikanMik"), QStringLiteral("CikanTutar"), QStringLiteral("KalanB"),
                             QStringLiteral("KalanA")});
}

// A card the tablet lacks is added with the fields of a new card; every card then takes the fields always set.
int JournalDownload::copyCards(const QString &file, const QString &table, const QString &key, const QString &select,
                               const QStringList &newCard, const QStringList &always)
{
    // Only the tablet's file is written; the company's is read, each read on its own.
    TransferStep step(m_paths, m_progress, m_tally);
    db::Database tablet = step.tablet(file);
    db::Database central = step.central(file);
    db::Recordset &cards = step.select(central, select);
    auto added = appender(tablet, table);
    Finder own(tablet, table, key);
    const QString where = step.centralTable(file, table);
    CodeClaims claims(where);
    const int copied = step.walk({tablet}, {added.get()}, [&] {
        // The central card is read through an edit that writes nothing (see TransferStep::walk): every write to the
        // tablet makes the walk's cache read the rows around it again.
        cards.Edit();
        const QString code = requireCode(cards, key, where);
        claims.claim(code);
        requireNumbers(cards, *added, newCard + always, where, code);
        const bool known = own.find(code);
        db::Recordset &card = known ? own.row() : *added;
        if (known) {
            card.Edit();
        } else {
            card.AddNew();
            setFields(card, cards, newCard);
        }
        setFields(card, cards, always);
        card.Update();
        cards.CancelUpdate();
    });
    return copied;
}

} // namespace transfer
