#include "shell/FirstActivation.h"

#include "common/BusyStates.h"
#include "common/DataRefresh.h"
#include "core/base/ResumeNext.h"
#include "platform/db/controls/DataControl.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/io/Clock.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/FontDialogs.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Waits.h"
#include "platform/vb/Conversion.h"
#include "shell/BarcodeReaderLink.h"
#include "shell/ComboBox.h"
#include "shell/ConnectionCheck.h"
#include "shell/GridFonts.h"
#include "shell/GridLayouts.h"
#include "shell/IdleReport.h"
#include "shell/InvoicePrintFlags.h"
#include "shell/Label.h"
#include "shell/MonthPurge.h"
#include "shell/NumberFormats.h"
#include "shell/PriceColumn.h"
#include "shell/ProgramState.h"
#include "shell/Screen.h"
#include "shell/TextBox.h"
#include "shell/WalkInCustomer.h"
#include "shell/WindowHints.h"

#include <QAction>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QScopeGuard>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace shell {

namespace {

const QString kSize = QStringLiteral("Size");
// The please-wait frame stays this long before the screen is readied; the pause is deliberate and blocks the
// window, so that the frame is seen while the data settles.
constexpr int kPleaseWaitMs = 1000;
constexpr int kConnectionPollMs = 500;

} // namespace

FirstActivation::FirstActivation(Screen &form, BarcodeEntry &barcodes)
    : m_form(form), m_barcodes(barcodes), m_connected(CheckInternetConnection)
{
}

void FirstActivation::Form_Activate()
{
    if (m_form.Command3->isEnabled() || m_running || m_done)
        return;
    m_running = true;
    m_done = true;
    const auto done = qScopeGuard([this] { m_running = false; });
    Screen &f = m_form;

    core::ResumeNext({
        [&] { RemoveSystemMenuItems(f); },
        // Centred on the window's outer size, as the resize handler centres the print panel.
        [&] {
            const QSize outer = f.frameGeometry().size();
            f.Frame5->move((outer.width() - f.Frame5->width()) / 2, (outer.height() - f.Frame5->height()) / 2);
        },
        [&] { QThread::msleep(qRound(kPleaseWaitMs * ui::waitScale())); },
        [&] {
            restoreSwitches({f.AySil, f.FiyatSabit, f.Fiyat2});
        },
        [&] { f.Text2.at(0)->setEnabled(!f.FiyatSabit->isChecked()); },
        [&] {
            restoreSwitches({f.Stoklu, f.A5, f.Efatura80cm});
        },
        [&] { takeGridFontsFromSettings(); },
        [&] { purgeOldRows(); },
        // Qt's fonts are Unicode: the hidden keyboard box needs no Turkish character set.
        [&] { waitForConnection(); },
    });
    // The window was closed while it waited: the program ends, and nothing more is readied for it.
    if (f.isUnloaded())
        return;
    core::ResumeNext({
        [&] { restoreSwitches({f.SecimTamam}); },
        [&] { restorePrintSettings(); },
        [&] { restoreTurnoverChoice(); },
        [&] {
            restoreSwitches({f.AraVer, f.Silme, f.BarkodOku});
        },
        [&] {
            if (!f.BarkodOku->isChecked())
                return;
            // The tick shows a reader at work: without one (the port is not there) the item is shown unticked,
            // while the stored choice stays, so that the next start that finds the port opens the reader again.
            f.BarkodOku->setChecked(false);
            f.BarScanner = createBarcodeReader(f, m_barcodes);
            f.BarkodOku->setChecked(f.BarScanner != nullptr);
        },
        [&] { restoreNumberFormats(); },
        [&] { ApplyNumberFormats(f); },
        // The product-group combo's handler sees the exit button still disabled and leaves the list alone.
        [&] { f.GrpCombo->setListIndex(0); },
        [&] { f.Command3->setEnabled(true); },
        [&] { showCurrentCustomer(); },
        [&] { LoadGridLayout(f, *f.CariGrid); },
        [&] { LoadGridLayout(f, *f.StokGrid); },
        [&] { LoadGridLayout(f, *f.HareketGrid); },
        [&] { LoadGridLayout(f, *f.FatGrid); },
        [&] { LoadGridLayout(f, *f.CariDBGrid); },
        [&] { allowColumnSizing(); },
        [&] { ApplySavedFonts(f); },
        [&] { f.FatDTPicker->setValue(io::Clock::today()); },
        [&] { fillCustomerGroups(); },
        [&] { bindPriceColumn(); },
        [&] { f.ComboCmd->setEnabled(true); },
        [&] {
            if (const std::optional<float> limit = m_settings.number(kSize, QStringLiteral("SatırSay"),
                                                                     QStringLiteral("15")))
                f.InvoiceLineLimit = *limit;
        },
        [&] {
            f.MnPop.at(13)->setText(QStringLiteral("Kdv ")
                                    + m_settings.text(kSize, QStringLiteral("Kdv"), QStringLiteral("Hariç")));
        },
        [&] { f.BusyState = common::busy::kIdle; },
        [&] { f.CariGrid->setFocus(); },
        [&] { placeProductFrame(); },
        [&] { ensureWalkInCustomer(); },
        [&] { f.Vadefrm->hide(); },
        [&] { f.Frame5->hide(); },
        [&] {
            QFont measuring = f.Label6->font();
            measuring.setFamily(f.CariGrid->font().family());
            measuring.setPointSizeF(f.CariGrid->font().pointSizeF());
            f.Label6->setFont(measuring);
        },
        [&] { applyScreenFont(); },
        [&] { ApplyGridFonts(f); },
    });
    reportIdleWhenAsked(f);
}

void FirstActivation::restoreSwitches(std::initializer_list<QAction *> items)
{
    for (QAction *item : items)
        m_settings.restore(*item);
}

// The invoice print font is also the font of the customer and product lists.
void FirstActivation::takeGridFontsFromSettings()
{
    Screen &f = m_form;
    core::ResumeNext({
        [&] {
            const QString name = m_settings.text(QStringLiteral("Font"), QStringLiteral("YazFontName"));
            if (name.isEmpty())
                return;
            QFont font = f.CariGrid->font();
            font.setFamily(name);
            f.CariGrid->setFont(font);
        },
        [&] {
            const float size = vb::CSng(m_settings.text(QStringLiteral("Font"), QStringLiteral("YazFontSize")));
            if (size <= 0)
                return;
            QFont font = f.CariGrid->font();
            font.setPointSizeF(size);
            f.CariGrid->setFont(font);
        },
    });
    auto follow = [](const QFont &from, QFont to) {
        to.setFamily(from.family());
        to.setPointSizeF(from.pointSizeF());
        return to;
    };
    f.CariGrid->setHeadFont(follow(f.CariGrid->font(), f.CariGrid->HeadFont()));
    f.StokGrid->setFont(follow(f.CariGrid->font(), f.StokGrid->font()));
    f.StokGrid->setHeadFont(follow(f.StokGrid->font(), f.StokGrid->HeadFont()));
}

void FirstActivation::purgeOldRows()
{
    if (!m_form.AySil->isChecked())
        return;
    const QDate today = io::Clock::today();
    m_form.DateCriterion = MonthPurge::criterion(today);
    MonthPurge::run(today, {m_form.CariHarData->DatabaseName(), m_form.StokHarData->DatabaseName(),
                            m_form.HareketData->DatabaseName()});
}

// In FTP mode the receipts go out at once, so the screen waits, without a time limit, until there is a connection
// or the user closes the window.
void FirstActivation::waitForConnection()
{
    if (!m_form.FtpVar->isChecked())
        return;
    if (!m_connected())
        m_form.BaglantiFrm->show();
    while (!m_form.isUnloaded() && !m_connected())
        ui::pause(kConnectionPollMs);
    m_form.BaglantiFrm->hide();
}

void FirstActivation::restorePrintSettings()
{
    Screen &f = m_form;
    core::ResumeNext({
        [&] {
            // The value read is written back at once, so the key always holds a number afterwards.
            if (const std::optional<float> lines = m_settings.number(kSize, QStringLiteral("AltSatır"),
                                                                     QStringLiteral("3")))
                f.BottomLines = *lines;
            m_settings.saveText(kSize, QStringLiteral("AltSatır"), vb::CStr(QVariant(f.BottomLines)));
        },
        [&] {
            f.InvoicePrintFlags = invoicePrintFlagsFrom(
                m_settings.text(kSize, QStringLiteral("FatStr"), QStringLiteral("0000000000")));
            for (int i = 0; i < 10; ++i)
                f.MnPop.at(i)->setChecked(f.InvoicePrintFlags.at(i) == u'1');
        },
        [&] { f.MnPop.at(10)->setText(m_settings.text(kSize, QStringLiteral("Prnn"), f.MnPop.at(10)->text())); },
        [&] { f.ReceiptPrinterName = m_settings.text(kSize, QStringLiteral("Dökn"), f.ReceiptPrinterName); },
        [&] {
            if (const std::optional<float> percent = m_settings.number(kSize, QStringLiteral("Yuzdem"),
                                                                       QStringLiteral("0")))
                f.MinSalePercent = *percent;
        },
    });
}

void FirstActivation::restoreTurnoverChoice()
{
    const int choice = vb::CInt(
        m_settings.text(QStringLiteral("CiroYaz"), QStringLiteral("CiroYaz"), QStringLiteral("0")));
    if (choice < 0 || choice >= int(m_form.CiroYaz.size()))
        return;
    QAction *item = m_form.CiroYaz.at(choice);
    item->setChecked(true);
    m_form.CiroYazCmd->setText(item->text());
}

// A format stored empty counts as none: the defaults are stored, so the journal's format cycle starts from them.
void FirstActivation::restoreNumberFormats()
{
    Screen &f = m_form;
    f.QuantityFormat = m_settings.text(kSize, QStringLiteral("mFormat"));
    if (f.QuantityFormat.isEmpty()) {
        f.QuantityFormat = QStringLiteral("General Number");
        m_settings.saveText(kSize, QStringLiteral("mFormat"), f.QuantityFormat);
    }
    f.PriceFormat = m_settings.text(kSize, QStringLiteral("fFormat"));
    if (f.PriceFormat.isEmpty()) {
        f.PriceFormat = QStringLiteral("Standard");
        m_settings.saveText(kSize, QStringLiteral("fFormat"), f.PriceFormat);
    }
}

void FirstActivation::showCurrentCustomer()
{
    const std::shared_ptr<db::Recordset> customers = m_form.CariData->Recordset();
    if (customers->RecordCount() > 0)
        m_form.Text1.at(0)->setText(customers->value(QStringLiteral("Unvan")).toString());
}

void FirstActivation::allowColumnSizing()
{
    const QHeaderView::ResizeMode mode = program().LayoutFixed ? QHeaderView::Fixed : QHeaderView::Interactive;
    for (ui::DBGrid *grid : {m_form.CariGrid, m_form.StokGrid, m_form.HareketGrid, m_form.FatGrid, m_form.CariDBGrid}) {
        for (int i = 0; i < grid->columnCount(); ++i)
            grid->horizontalHeader()->setSectionResizeMode(i, mode);
    }
}

void FirstActivation::fillCustomerGroups()
{
    Screen &f = m_form;
    f.BusyState = common::busy::kListRefilling;
    core::ResumeNext({
        [&] {
            const std::shared_ptr<db::Recordset> groups = f.GurupData->Recordset();
            for (; !groups->Eof(); groups->MoveNext())
                f.GurupCombo->addItem(groups->value(QStringLiteral("Gurup")).toString());
        },
        [&] {
            // The group filter stays quiet while its button is disabled, so this choice only shows the group.
            const QString group = f.CustomerGroup.isEmpty() ? QStringLiteral("Tüm Guruplar") : f.CustomerGroup;
            const int index = f.GurupCombo->findText(group);
            if (index >= 0)
                f.GurupCombo->setListIndex(index);
        },
    });
}

// The "Fatura" group sells at the second price when "Gurup 2.Fiyat" is on; the column shows which price it is.
void FirstActivation::bindPriceColumn()
{
    shell::bindPriceColumn(m_form, m_form.GurupCombo->Text());
}

void FirstActivation::placeProductFrame()
{
    Screen &f = m_form;
    core::ResumeNext({
        [&] {
            if (const std::optional<float> left = m_settings.number(kSize, QStringLiteral("StkFrameL"),
                                                                    QStringLiteral("2708")))
                f.StkFrame->move(ui::twips(double(*left)), f.StkFrame->y());
        },
        [&] {
            if (const std::optional<float> top = m_settings.number(kSize, QStringLiteral("StkFrameT"),
                                                                   QStringLiteral("1065")))
                f.StkFrame->move(f.StkFrame->x(), ui::twips(double(*top)));
        },
    });
}

void FirstActivation::ensureWalkInCustomer()
{
    Screen &f = m_form;
    f.BusyState = common::busy::kBulkWork;
    // The list the start-up opened is requeried only when it lacks the card just added (or when the look-up
    // failed and cannot tell): listing every customer again would cost the start-up a second keyset.
    bool added = true;
    core::ResumeNext({
        [&] { added = WalkInCustomer::ensure(f.CariData->DatabaseName()); },
        [&] {
            if (added)
                common::BofEof(*f.CariData);
        },
    });
    f.BusyState = common::busy::kIdle;
}

void FirstActivation::applyScreenFont()
{
    const QString name = m_settings.text(QStringLiteral("EkrFont"), QStringLiteral("FontName"));
    if (name.isEmpty())
        return;
    m_form.WindowFont.name = ui::installedFace(name);
    const float size = vb::CSng(m_settings.text(QStringLiteral("EkrFont"), QStringLiteral("FontSize")));
    if (size > 0)
        m_form.WindowFont.size = size;
}

} // namespace shell
