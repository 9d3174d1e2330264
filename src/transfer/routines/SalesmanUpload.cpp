#include "transfer/routines/SalesmanUpload.h"

#include "core/base/FileNames.h"
#include "core/base/JournalKinds.h"
#include "core/base/TableNames.h"
#include "platform/db/recordsets/Recordset.h"
#include "transfer/rows/FieldCopy.h"
#include "transfer/rows/RowChecks.h"
#include "transfer/walk/Handoff.h"
#include "transfer/walk/TransferSession.h"
#include "transfer/walk/TransferStep.h"

namespace transfer {

namespace {

// Names the records of the rows this routine hands over (see Handoff).
const QString kRoutine = QStringLiteral("SalesmanUpload");

using core::files::kCari;
const QString &kStaging = core::files::kPlasiyer;

} // namespace

SalesmanUpload::SalesmanUpload(TransferPaths paths, Terminal terminal, TransferProgress progress)
    : m_paths(std::move(paths)), m_terminal(std::move(terminal)), m_progress(std::move(progress))
{
}

QVariant SalesmanUpload::stagedKind(const QVariant &durum)
{
    if (durum.isNull())
        return durum;
    // The payment kinds are looked for as a part of one text, as the central side has always read them; an empty
    // kind is part of any text.
    static const QString payments = QStringLiteral("NakitSenetÇekK.Kartı");
    if (payments.contains(durum.toString(), Qt::CaseSensitive))
        return core::kinds::kSale;
    return durum;
}

QString SalesmanUpload::pendingSelect()
{
    return QStringLiteral("Select * From Plasiyer Where Plasiyer=? And Guncel=''");
}

void SalesmanUpload::sendCards()
{
    TransferStep step(m_paths, m_progress, m_tally);
    db::Database tablet = step.tablet(kCari);
    db::Database central = step.central(kCari);
    // The central card commits before the tablet's mark: the file keeps the cards it took in, by this tablet and
    // code, for a rerun after a failure between the two.
    SentKeys &taken = step.sentKeys(kRoutine, central, tablet, m_terminal, RowKind::CustomerCards,
                                    postingKeys::kSalesmanCards);
    db::Recordset &cards = step.select(tablet, QStringLiteral("Select * From CariKartlar Where Yeni=1"),
                                       RowRead::ThroughEdit);
    auto added = appender(central, core::tables::kCariKartlar);
    const NumberFields numbers(cards, *added);
    m_cards += step.walk({central, tablet}, {added.get()}, [&] {
        numbers.require(cards, cards.value(QStringLiteral("CariKod")).toString());
        taken.send(rowIdentity(cards, {"CariKod"}), {cards}, *added, [&] {
            added->AddNew();
            copyFields(cards, *added);
            added->setValue(QStringLiteral("Yeni"), 0);
            added->setValue(QStringLiteral("Hesap"), QStringLiteral("Borç"));
            added->setValue(QStringLiteral("Borc"), 0.0);
            added->setValue(QStringLiteral("Alacak"), 0.0);
            added->setValue(QStringLiteral("Bakiye"), 0.0);
            added->Update();
        });
        cards.setValue(QStringLiteral("Yeni"), 0);
        cards.Update();
    });
}

void SalesmanUpload::stageLines()
{
    TransferStep step(m_paths, m_progress, m_tally);
    db::Database journal = step.tablet(core::files::kTablet);
    db::Database staging = step.central(kStaging);
    // Staged before the line is marked: the staging file keeps the lines it took in, by their DigerId.
    SentKeys &taken = step.sentKeys(kRoutine, staging, journal, m_terminal, RowKind::JournalLines,
                                    postingKeys::kStagedLines);
    db::Recordset &lines = step.select(journal, QStringLiteral("Select * From Datam Where Yeni=1"),
                                       RowRead::ThroughEdit);
    auto staged = appender(staging, core::tables::kPlasiyer);
    const QString code = salesmanCode(m_terminal);
    // The journal field and the staged field it goes to, in the order the central side expects them written (a
    // field either table lacks fails each line, as before).
    // clang-format off
    const NamedFields copied = {
        {QStringLiteral("CariKod"), QStringLiteral("CariHarKod")}, {QStringLiteral("StokKod"), QStringLiteral("StokHarKod")},
        {QStringLiteral("CariAd"), QStringLiteral("Unvan")}, {QStringLiteral("StokAd"), QStringLiteral("StokAd")},
        {QStringLiteral("Fiyat"), QStringLiteral("Fiyat")}, {QStringLiteral("Miktar"), QStringLiteral("Miktar")},
        {QStringLiteral("Tutar"), QStringLiteral("Tutar")}, {QStringLiteral("Tarih"), QStringLiteral("Tarih")},
        {QStringLiteral("DigerId"), QStringLiteral("Diger")}, {QStringLiteral("Durum"), QStringLiteral("durum")},
        {QStringLiteral("Tahsilat"), QStringLiteral("Tahsilat")}, {QStringLiteral("Birim"), QStringLiteral("Birim")},
    };
    // clang-format on
    const NumberFields numbers(lines, *staged);
    m_lines += step.walk({staging, journal}, {staged.get()}, [&] {
        numbers.require(lines, lines.value(QStringLiteral("DigerId")).toString());
        // The staged row as the copy below writes it, for the look-up by its key.
        FarValues written{lines, {}};
        for (const auto &[from, to] : copied)
            written.set.append({to, lines.value(from)});
        written.set.append({QStringLiteral("durum"), stagedKind(lines.value(QStringLiteral("Durum")))});
        written.set.append({QStringLiteral("Aciklama"), lines.value(QStringLiteral("StokAd"))});
        taken.send(rowIdentity(lines, {"DigerId"}), written, *staged, [&] {
            staged->AddNew();
            copyNamed(lines, *staged, copied);
            staged->setValue(QStringLiteral("Yeni"), 1);
            staged->setValue(QStringLiteral("Plasiyer"), code);
            staged->setValue(QStringLiteral("durum"), stagedKind(lines.value(QStringLiteral("Durum"))));
            staged->setValue(QStringLiteral("Aciklama"), lines.value(QStringLiteral("StokAd")));
            staged->setValue(QStringLiteral("Kar"), lines.value(QStringLiteral("Kar")));
            staged->Update();
        });
        lines.setValue(QStringLiteral("Yeni"), 0);
        lines.Update();
    });
}

} // namespace transfer
