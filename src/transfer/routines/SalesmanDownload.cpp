#include "transfer/routines/SalesmanDownload.h"

#include "core/base/CardRules.h"
#include "core/base/FileNames.h"
#include "core/base/JournalKinds.h"
#include "core/base/TableNames.h"
#include "platform/db/recordsets/Recordset.h"
#include "transfer/routines/CentralCardsCopy.h"
#include "transfer/rows/FieldCopy.h"
#include "transfer/rows/RowChecks.h"
#include "transfer/walk/Handoff.h"
#include "transfer/walk/TransferSession.h"
#include "transfer/walk/TransferStep.h"

#include <stdexcept>

namespace transfer {

namespace {

// Names the records of the rows this routine hands over (see Handoff).
const QString kRoutine = QStringLiteral("SalesmanDownload");

const QString &kJournal = core::files::kTablet;
using core::files::kCari;
using core::files::kStok;
using core::tables::kDatam;
const QString &kCards = core::tables::kCariKartlar;
const QString &kMoves = core::tables::kCariHareket;
const QString &kProducts = core::tables::kStokKartlar;
using core::kinds::kSale;
const QString kLineDeletion = QStringLiteral("Satır Sil");

// Group names that belong to the central side's own staff and customers, never to a salesman's tablet: a name
// that is any piece of this text stays off the tablet.
const QString kSalesmanGroups = QStringLiteral("PlasiyerElemanToptanPersonel");

// The cards' balances are stored as the totals give them (see core::BalanceRounding).
constexpr auto kBalance = core::BalanceRounding::AsTheTotalsGive;

// Posts a line onto its product card when the tablet has one: a sale is issued stock, any other kind received.
void postProduct(Finder &product, const QVariant &code, bool sale, double miktar, double tutar)
{
    if (!product.find(code))
        return;
    db::Recordset &p = product.row();
    p.Edit();
    const QString side = sale ? QStringLiteral("Cikan") : QStringLiteral("Giren");
    p.setValue(side + QStringLiteral("Mik"), amountOf(p, side + QStringLiteral("Mik")) + miktar);
    p.setValue(side + QStringLiteral("Tutar"), amountOf(p, side + QStringLiteral("Tutar")) + tutar);
    core::applyStock(p, false);
    p.Update();
}

// Takes a movement off its account's card (and `extraBorc` more off the card's Borc), then deletes it.
// False when the tablet has no movement of that identifier. The finders are the loop's: movements by DigerId,
// cards by CariKod.
bool reverseMovement(Finder &movement, Finder &card, const QVariant &id, double extraBorc)
{
    if (!movement.find(id))
        return false;
    db::Recordset &m = movement.row();
    if (card.find(m.value(QStringLiteral("CariHarKod")))) {
        db::Recordset &c = card.row();
        c.Edit();
        const double borc = amountOf(c, QStringLiteral("Borc")) - amountOf(m, QStringLiteral("Borc")) - extraBorc;
        const double alacak = amountOf(c, QStringLiteral("Alacak")) - amountOf(m, QStringLiteral("Alacak"));
        c.setValue(QStringLiteral("Borc"), borc);
        c.setValue(QStringLiteral("Alacak"), alacak);
        core::setBalance(c, borc, alacak, kBalance);
        c.Update();
    }
    m.Delete();
    return true;
}

// The payment pseudo-account a collection text names, tested in this order and case-sensitively; "" for none.
QString paymentAccount(const QString &stokAd)
{
    if (stokAd.contains(QStringLiteral("Kredi Kartı")))
        return QStringLiteral("=150");
    if (stokAd.contains(QStringLiteral("Senet")))
        return QStringLiteral("=500");
    if (stokAd.contains(QStringLiteral("Çek")))
        return QStringLiteral("=600");
    return {};
}

} // namespace

SalesmanDownload::SalesmanDownload(TransferPaths paths, Terminal terminal, TransferProgress progress)
    : m_paths(std::move(paths)), m_terminal(std::move(terminal)), m_progress(std::move(progress))
{
}

void SalesmanDownload::run()
{
    // The staged rows post onto customer cards that the first phase brings: after one that stopped they wait for the
    // next download, rather than being taken without a card they belong on.
    const bool cards = m_tally.phases([this] { customers(); });
    m_tally.phases([this] { customerGroups(); });
    if (cards)
        m_tally.phases([this] { stagedRows(); });
    m_tally.phases(
        {[this] { deletions(); }, [this] { journalRows(); }, [this] { products(); }, [this] { productGroups(); }});
}

void SalesmanDownload::customers()
{
    TransferStep step(m_paths, m_progress, m_tally);
    const auto add = [](const db::Recordset &cards, db::Recordset &added) {
        added.AddNew();
        copyFields(cards, added);
        added.setValue(QStringLiteral("Yeni"), 0);
        added.Update();
    };
    const auto update = [](const db::Recordset &cards, db::Recordset &card) {
        // Only a card the tablet shows as settled takes the central totals, and only when the central side has
        // an open balance for it; an empty balance on either side is no balance to compare.
        const QVariant ownBalance = card.value(QStringLiteral("Bakiye"));
        const QVariant centralBalance = cards.value(QStringLiteral("Bakiye"));
        if (ownBalance.isNull() || centralBalance.isNull() || ownBalance.toDouble() != 0
            || !(centralBalance.toDouble() > 0))
            return;
        const double borc = amountOf(cards, QStringLiteral("Borc"));
        const double alacak = amountOf(cards, QStringLiteral("Alacak"));
        card.Edit();
        card.setValue(QStringLiteral("Borc"), borc);
        card.setValue(QStringLiteral("Alacak"), alacak);
        core::setBalance(card, borc, alacak, kBalance);
        card.Update();
    };
    copyCentralCards(step, {.file = kCari, .table = kCards, .key = QStringLiteral("CariKod"), .select = kCards},
                     {add, update});
}

void SalesmanDownload::customerGroups()
{
    copyGroups(kCari, true);
}

void SalesmanDownload::productGroups()
{
    copyGroups(kStok, false);
}

void SalesmanDownload::copyGroups(const QString &file, bool excludeSalesmanGroups)
{
    // Only the tablet's file is written; the company's is read, each read on its own.
    TransferStep step(m_paths, m_progress, m_tally);
    db::Database tablet = step.tablet(file);
    db::Database central = step.central(file);
    db::Recordset &groups = step.select(central, core::tables::kGurup);
    auto added = appender(tablet, core::tables::kGurup);
    Finder present(tablet, core::tables::kGurup, QStringLiteral("Gurup"));
    step.walk({tablet}, {added.get()}, [&] {
        const QVariant name = groups.value(QStringLiteral("Gurup"));
        // A missing name matches no row: added, it would come again with every download.
        if (name.isNull())
            return;
        if (excludeSalesmanGroups && kSalesmanGroups.contains(name.toString()))
            return;
        if (present.find(name))
            return;
        added->AddNew();
        added->setValue(QStringLiteral("Gurup"), name);
        added->Update();
    });
}

void SalesmanDownload::stagedRows()
{
    TransferStep step(m_paths, m_progress, m_tally);
    db::Database staging = step.central(core::files::kPlasiyer);
    db::Database cari = step.tablet(kCari);
    db::Database stok = step.tablet(kStok);
    db::Recordset &rows = step.select(staging, QStringLiteral("Select * From Plasiyer Where Yeni=1 And Plasiyer=?"),
                                      {QStringLiteral("Plasiyer") + m_terminal.digit()}, RowRead::ThroughEdit);
    Finder customer(cari, kCards, QStringLiteral("CariKod"));
    Finder product(stok, kProducts, QStringLiteral("StokKod"));
    const QString stagingWhere = whereOf(rows);
    // The staged row is claimed first (its mark and its values, in the staging file's commit) and posted onto the
    // tablet's cards after it, from the claim: a posting whose tablet commit never came is made by the next run,
    // and none is made twice.
    Claims &claims = step.claims(kRoutine, staging, cari, m_terminal, RowKind::StagedLines, [&](const RowValues &row) {
        const bool sale = row.value(QStringLiteral("durum")).toString() == kSale;
        const double tutar = amountOf(row.value(QStringLiteral("Tutar")), stagingWhere, QStringLiteral("Tutar"));
        if (customer.find(row.value(QStringLiteral("CariHarKod")))) {
            db::Recordset &c = customer.row();
            c.Edit();
            double borc = amountOf(c, QStringLiteral("Borc"));
            double alacak = amountOf(c, QStringLiteral("Alacak"));
            (sale ? borc : alacak) += tutar;
            c.setValue(sale ? QStringLiteral("Borc") : QStringLiteral("Alacak"), sale ? borc : alacak);
            core::setBalance(c, borc, alacak, kBalance);
            c.Update();
        }
        postProduct(product, row.value(QStringLiteral("StokHarKod")), sale,
                    amountOf(row.value(QStringLiteral("Miktar")), stagingWhere, QStringLiteral("Miktar")), tutar);
    });
    m_staged += step.walk({staging, cari, stok}, {}, [&] {
        RowValues staged;
        for (const char *field : {"durum", "Tutar", "Miktar", "CariHarKod", "StokHarKod"})
            staged.set(QString::fromLatin1(field), rows.value(QString::fromLatin1(field)));
        claims.take(staged);
        rows.setValue(QStringLiteral("Yeni"), 0);
        rows.Update();
    });
}

void SalesmanDownload::deletions()
{
    TransferStep step(m_paths, m_progress, m_tally);
    db::Database journal = step.tablet(kJournal);
    db::Database cari = step.tablet(kCari);
    db::Recordset &rows = step.select(
        journal, QStringLiteral("Select * From Datam Where %1=1 And StokKod='Satır Sil'").arg(ownColumn()),
        RowRead::ThroughEdit);
    // The line a deletion names: never the deletion row itself nor another deletion of the same line.
    Finder line(journal, QStringLiteral("Select * From Datam Where DigerId=? And (StokKod Is Null Or StokKod<>'%1')")
                             .arg(kLineDeletion));
    Finder movement(cari, kMoves, QStringLiteral("DigerId"));
    Finder card(cari, kCards, QStringLiteral("CariKod"));
    m_deletions += step.walkTablet({}, [&] {
        const QVariant id = rows.value(QStringLiteral("DigerId"));
        if (line.find(id))
            line.row().Delete();
        // A posting wrote at most two movements (a collection: the customer and the payment account).
        if (reverseMovement(movement, card, id, 0))
            reverseMovement(movement, card, id, amountOf(rows, QStringLiteral("Tutar")));
        rows.setValue(ownColumn(), 0);
        rows.Update();
    });
}

void SalesmanDownload::journalRows()
{
    TransferStep step(m_paths, m_progress, m_tally);
    db::Database journal = step.tablet(kJournal);
    db::Database cari = step.tablet(kCari);
    db::Database stok = step.tablet(kStok);
    db::Recordset &rows = step.select(journal,
                                      QStringLiteral("Select * From Datam Where %1=1 "
                                                     "And (StokKod Is Null Or StokKod<>'Satır Sil')")
                                          .arg(ownColumn()),
                                      RowRead::ThroughEdit);
    auto lines = appender(journal, kDatam);
    auto moves = appender(cari, kMoves);
    Finder customer(cari, kCards, QStringLiteral("CariKod"));
    Finder product(stok, kProducts, QStringLiteral("StokKod"));
    // The names live for the whole walk, so each row's look-up by name finds them at once.
    const QString own = ownColumn();
    // clang-format off
    const NamedFields lineFields = { // copied as they are
        {QStringLiteral("CariKod"), QStringLiteral("CariKod")}, {QStringLiteral("StokKod"), QStringLiteral("StokKod")},
        {QStringLiteral("CariAd"), QStringLiteral("CariAd")}, {QStringLiteral("StokAd"), QStringLiteral("StokAd")},
        {QStringLiteral("Tarih"), QStringLiteral("Tarih")}, {QStringLiteral("Fiyat"), QStringLiteral("Fiyat")},
        {QStringLiteral("Durum"), QStringLiteral("Durum")}, {QStringLiteral("DigerId"), QStringLiteral("DigerId")},
        {QStringLiteral("Birim"), QStringLiteral("Birim")}};
    const NamedFields moveFields = {
        {QStringLiteral("CariKod"), QStringLiteral("CariHarKod")}, {QStringLiteral("StokKod"), QStringLiteral("Bilgi1")},
        {QStringLiteral("CariAd"), QStringLiteral("Unvan")}, {QStringLiteral("StokAd"), QStringLiteral("Bilgi2")},
        {QStringLiteral("Tarih"), QStringLiteral("Tarih")}, {QStringLiteral("Fiyat"), QStringLiteral("Fiyat")}};
    // clang-format on
    // A text in a number column is said as the amounts are, never half-copied.
    const NumberFields numbers(rows, *lines);
    m_rows += step.walkTablet({lines.get(), moves.get()}, [&] {
        numbers.require(rows, rows.value(QStringLiteral("DigerId")).toString());
        const QString kind = rows.value(QStringLiteral("Durum")).toString();
        const bool collection = kind == core::kinds::kCollection;
        const bool sale = kind == kSale;
        const double tutar = amountOf(rows, QStringLiteral("Tutar"));
        const double tahsilat = amountOf(rows, QStringLiteral("Tahsilat"));
        const double miktar = amountOf(rows, QStringLiteral("Miktar"));
        const QVariant code = rows.value(QStringLiteral("CariKod"));
        const QVariant stockCode = rows.value(QStringLiteral("StokKod"));

        lines->AddNew();
        copyNamed(rows, *lines, lineFields);
        lines->setValue(QStringLiteral("Miktar"), miktar);
        lines->setValue(collection ? QStringLiteral("Tahsilat") : QStringLiteral("Tutar"),
                        collection ? tahsilat : tutar);
        lines->Update();

        moves->AddNew();
        copyNamed(rows, *moves, moveFields);
        moves->setValue(QStringLiteral("Miktar"), miktar);
        moves->setValue(collection ? QStringLiteral("Alacak") : QStringLiteral("Borc"), collection ? tahsilat : tutar);
        moves->setValue(QStringLiteral("DigerId"), rows.value(QStringLiteral("DigerId")));
        moves->setValue(QStringLiteral("Birim"), rows.value(QStringLiteral("Birim")));
        moves->Update();

        // The customer's totals are the central side's: only its balance is brought in line with them.
        if (customer.find(code)) {
            db::Recordset &c = customer.row();
            c.Edit();
            core::setBalance(c, amountOf(c, QStringLiteral("Borc")), amountOf(c, QStringLiteral("Alacak")), kBalance);
            c.Update();
        }

        if (!stockCode.toString().isEmpty())
            postProduct(product, stockCode, sale, miktar, tutar);

        const QString account = paymentAccount(rows.value(QStringLiteral("StokAd")).toString());
        if (!account.isEmpty()) {
            // The customer's finder, its customer done with.
            if (customer.find(account)) {
                db::Recordset &c = customer.row();
                c.Edit();
                moves->AddNew();
                moves->setValue(QStringLiteral("CariHarKod"), c.value(QStringLiteral("CariKod")));
                moves->setValue(QStringLiteral("Unvan"), c.value(QStringLiteral("Unvan")));
                moves->setValue(QStringLiteral("Bilgi2"), rows.value(QStringLiteral("StokAd")));
                moves->setValue(QStringLiteral("Tarih"), rows.value(QStringLiteral("Tarih")));
                moves->setValue(QStringLiteral("Alacak"), tutar);
                moves->setValue(QStringLiteral("DigerId"), rows.value(QStringLiteral("DigerId")));
                moves->Update();
                const double alacak = amountOf(c, QStringLiteral("Alacak")) + tutar;
                c.setValue(QStringLiteral("Alacak"), alacak);
                core::setBalance(c, amountOf(c, QStringLiteral("Borc")), alacak, kBalance);
                c.Update();
            }
        }

        rows.setValue(own, 0);
        rows.setValue(QStringLiteral("Yeni"), 0);
        rows.Update();
    });
}

void SalesmanDownload::products()
{
    TransferStep step(m_paths, m_progress, m_tally);
    const auto add = [](const db::Recordset &cards, db::Recordset &added) {
        added.AddNew();
        copyFields(cards, added);
        added.Update();
    };
    const auto update = [](const db::Recordset &cards, db::Recordset &card) {
        // The tablet keeps its own quantities and amounts.
        card.Edit();
        for (const char *name : {"StokAdi", "Fiyat", "Fiyat2", "Fiyat3", "Gurup"})
            card.setValue(QString::fromLatin1(name), cards.value(QString::fromLatin1(name)));
        card.Update();
    };
    copyCentralCards(step, {.file = kStok, .table = kProducts, .key = QStringLiteral("StokKod"), .select = kProducts},
                     {add, update});
}

} // namespace transfer
