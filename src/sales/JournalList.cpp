#include "sales/JournalList.h"

#include "catalogue/HeaderSort.h"
#include "catalogue/RowDeletion.h"
#include "common/BusyStates.h"
#include "common/DataRefresh.h"
#include "core/base/JournalKinds.h"
#include "common/KeyCodes.h"
#include "core/base/ResumeNext.h"
#include "platform/db/DataControl.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/devices/SoundPlayer.h"
#include "platform/io/SettingsError.h"
#include "platform/io/SettingsStore.h"
#include "platform/io/WinPath.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/MessageService.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Format.h"
#include "sales/EntryHeader.h"
#include "sales/EntryLine.h"
#include "shell/Screen.h"
#include "shell/Label.h"
#include "shell/LayoutHelpers.h"
#include "shell/NumberFormats.h"
#include "shell/ProgramState.h"
#include "shell/ScreenState.h"
#include "shell/TextBox.h"

#include <QAction>
#include <QFrame>
#include <QPushButton>

#include <array>

namespace sales {

namespace {

using common::keys::kDelete;
constexpr int kDateColumn = 0;
constexpr int kQuantityColumn = 4;
constexpr int kPriceColumn = 5;

using common::kinds::kSale;
using common::kinds::kReturn;
using common::kinds::kCancelled;
const QColor kHeaderYellow(255, 255, 0);

const std::array<QString, 6> kFormatCycle = {
    QStringLiteral("General Number"), QStringLiteral("Standard"),      QStringLiteral("#,##0.000"),
    QStringLiteral("#,##0.0000"),     QStringLiteral("#,##0.00000"),   QStringLiteral("#,##0.000000"),
};

} // namespace

JournalList::JournalList(shell::Screen &form, EntryLine &entryLine)
    : m_form(form), m_entryLine(entryLine)
{
    ui::DBGrid *grid = form.HareketGrid;
    connect(grid, &ui::DBGrid::gotFocus, this, [this] { HareketGrid_GotFocus(); });
    connect(grid, &ui::DBGrid::lostFocus, this, [this] { HareketGrid_LostFocus(); });
    connect(grid, &ui::DBGrid::click, this, [this] { HareketGrid_Click(); });
    connect(grid, &ui::DBGrid::dblClick, this, [this] { HareketGrid_DblClick(); });
    connect(grid, &ui::DBGrid::rowColChange, this, [this](int, int) { HareketGrid_RowColChange(); });
    connect(grid, &ui::DBGrid::headClick, this, [this](int column) { HareketGrid_HeadClick(column); });
    connect(grid, &ui::DBGrid::keyDown, this,
            [this](int &keyCode, int shift) { HareketGrid_KeyDown(keyCode, shift); });
    connect(form.HareketData, &db::DataControl::reposition, this, [this] { HareketData_Reposition(); });
}

bool JournalList::hasRecords() const
{
    const db::DataControl &journal = *m_form.HareketData;
    return journal.hasRecordset() && journal.Recordset()->RecordCount() > 0;
}

bool JournalList::currentLineRefused() const
{
    if (!hasRecords() || m_form.Silme->isChecked())
        return false;
    return vb::CStr(m_form.HareketData->Recordset()->value(QStringLiteral("Durum"))) == kCancelled;
}

void JournalList::HareketGrid_GotFocus()
{
    shell::Screen &f = m_form;
    // The grid's line height is measured on this label.
    QFont measuring = f.Label6->font();
    measuring.setFamily(f.HareketGrid->font().family());
    measuring.setPointSizeF(f.HareketGrid->font().pointSizeF());
    f.Label6->setFont(measuring);
    // Red marks the journal context: a tap on the total then shows the chosen line's day.
    shell::setTotalContext(f, shell::TotalContext::Journal);
    const bool sale = shell::lineKind(f) == kSale;
    if (sale)
        f.Command2->setText(QStringLiteral("Satır Sil"));
    f.Command2->setEnabled(hasRecords() && !(sale && currentLineRefused()));
    for (int i = 0; i <= 6; ++i)
        shell::layout::paint(*f.Label1.at(i), QPalette::Window, kHeaderYellow);
    // The highlight of both lists is the grid behaviour's, which hears the same focus.
    f.Label1.at(7)->setCaption(QStringLiteral("Fiş Top."));
    m_entryLine.ShowOpenSales();
}

void JournalList::HareketGrid_LostFocus()
{
    // "Satır Sil" stays: a press of OK that took the focus from the list offers to cancel the chosen line.
    m_form.HareketGrid->setToolTip(QString());
    m_form.Command2->setEnabled(true);
    m_form.BusyState = common::busy::kIdle;
}

void JournalList::HareketGrid_Click()
{
    m_form.HareketGrid->setToolTip(QString());
    // The grid reports a click after every press and release, a swipe's too; a swipe is no tap, and the day
    // total keeps the row it started from until the next tap or row change.
    if (m_form.SwipeEndRow != m_form.SwipeStartRow)
        return;
    HareketData_Reposition();
}

void JournalList::HareketGrid_DblClick()
{
    shell::Screen &f = m_form;
    if (!hasRecords() || shell::lineKind(f) != kSale)
        return;
    // Only a line still on this tablet (not yet transferred) can be corrected.
    const QVariant fresh = f.HareketData->Recordset()->value(QStringLiteral("yeni"));
    if (vb::IsNumeric(fresh) && vb::CDbl(fresh) == 1)
        shell::offerCorrection(f);
}

void JournalList::HareketData_Reposition()
{
    shell::Screen &f = m_form;
    // Quiet while paging, with the customer list up, and until the first activation has finished.
    if (f.BusyState == common::busy::kJournalListMoving || f.CariGrid->isVisible() || !f.Command3->isEnabled())
        return;
    common::ResumeNext({
        [&] { f.HareketGrid->setMarqueeStyle(hasRecords() ? 3 : 5); },
        [&] { f.Label5->setCaption(QStringLiteral("0.00")); },
        [&] {
            if (hasRecords() && f.BusyState == common::busy::kIdle)
                showDayTotal();
        },
    });
}

void JournalList::showDayTotal()
{
    shell::Screen &f = m_form;
    const QVariant date = f.HareketData->Recordset()->value(QStringLiteral("Tarih"));
    if (!vb::IsDate(date))
        return;
    f.DateCriterion = EntryHeader::dayCriterion(vb::CDate(date).date());
    // Every kind of line of the customer on that day: sales, returns, purchases and collections alike.
    const QVariant customer = f.CariData->Recordset()->value(QStringLiteral("CariKod"));
    f.GunData->setRecordSource(QStringLiteral("Select * From Datam Where CariKod=? And ") + f.DateCriterion
                                   + QStringLiteral(" Order By Tarih Asc"),
                               {customer});
    common::BofEof(*f.GunData);
    const std::shared_ptr<db::Recordset> day = f.GunData->Recordset();
    double sum = 0;
    if (day->RecordCount() > 0) {
        for (day->MoveFirst(); !day->Eof(); day->MoveNext()) {
            // A line without an amount adds nothing.
            const QVariant amount = day->value(QStringLiteral("Tutar"));
            if (vb::IsNumeric(amount))
                sum += vb::CDbl(amount);
        }
    }
    f.Label5->setCaption(vb::Format(sum, f.PriceFormat));
}

void JournalList::HareketGrid_RowColChange()
{
    shell::Screen &f = m_form;
    // The swipe start row is left alone: a row change between a press and its release must not make the release
    // page from the top.
    common::ResumeNext({
        [&] { f.Command2->setEnabled(!currentLineRefused()); },
        [&] {
            if (f.Command2->isEnabled() && hasRecords() && !f.Frame3->isVisible())
                fillEntryBoxes();
        },
    });
}

void JournalList::fillEntryBoxes()
{
    shell::Screen &f = m_form;
    const std::shared_ptr<db::Recordset> line = f.HareketData->Recordset();
    if (shell::lineKind(f) == kReturn) {
        // A return is entered at the price of the line it returns, from the product's card; the user then types
        // the quantity taken back.
        const std::shared_ptr<db::Recordset> products = f.StokData->Recordset();
        const QString name = vb::CStr(line->value(QStringLiteral("StokAd")));
        if (!products->FindFirst(QStringLiteral("StokAdi=") + db::quote(name)))
            return;
        common::ResumeNext({
            [&] { f.Text1.at(1)->setText(vb::CStr(products->value(QStringLiteral("StokAdi")))); },
            [&] { f.Text2.at(0)->setText(vb::Format(line->value(QStringLiteral("Fiyat")), f.PriceFormat)); },
            [&] { f.Text2.at(1)->setFocus(); },
        });
        return;
    }
    common::ResumeNext({
        [&] { f.Text1.at(1)->setText(vb::CStr(line->value(QStringLiteral("StokAd")))); },
        [&] { f.Text2.at(0)->setText(vb::CStr(line->value(QStringLiteral("Fiyat")))); },
        [&] { f.Text2.at(1)->setText(vb::CStr(line->value(QStringLiteral("Miktar")))); },
    });
}

QString JournalList::dateOrderToggled(const QString &recordSource)
{
    QString source = recordSource.trimmed();
    // A table name alone takes no order clause.
    if (!source.startsWith(QStringLiteral("Select "), Qt::CaseInsensitive))
        source = QStringLiteral("Select * From ") + source;
    return catalogue::sortedRecordSource(source, QStringLiteral("Tarih"),
                                         {QStringLiteral("Asc"), QStringLiteral("Desc"), Qt::CaseInsensitive});
}

QString JournalList::nextNumberFormat(const QString &format)
{
    for (std::size_t i = 0; i < kFormatCycle.size(); ++i) {
        if (kFormatCycle.at(i) == format)
            return kFormatCycle.at((i + 1) % kFormatCycle.size());
    }
    return kFormatCycle.front();
}

void JournalList::HareketGrid_HeadClick(int column)
{
    shell::Screen &f = m_form;
    if (column == kDateColumn)
        catalogue::requeryOrRestore(*f.HareketData, dateOrderToggled(f.HareketData->RecordSource()));
    else if (column == kQuantityColumn)
        cycleColumnFormat(column, QStringLiteral("mFormat"));
    else if (column == kPriceColumn)
        cycleColumnFormat(column, QStringLiteral("fFormat"));
    f.HareketGrid->setMarqueeStyle(3);
    f.SwipeStartRow = 0;
    f.SwipeEndRow = 0;
}

void JournalList::cycleColumnFormat(int column, const QString &key)
{
    if (shell::program().LayoutFixed)
        return;
    std::optional<ui::DBGridColumn> &working = shell::program().GridColumn;
    working = m_form.HareketGrid->Columns(column);
    const QString next = nextNumberFormat(working->NumberFormat());
    working->setNumberFormat(next);
    working.reset();
    try {
        io::SaveSetting(io::exeName(), QStringLiteral("Size"), key, next);
    } catch (const io::SettingsError &) {
        // Not kept: the formats read back below put the column's stored format back.
    }
    shell::ApplyNumberFormats(m_form);
}

void JournalList::HareketGrid_KeyDown(int &keyCode, int)
{
    shell::Screen &f = m_form;
    if (keyCode != kDelete)
        return;
    keyCode = 0;
    if (!hasRecords() || !f.Silme->isChecked())
        return;
    // The row goes alone: what the line posted to the account and the stock is not reversed, so the user is told
    // before a slip of the finger loses it.
    if (ui::MsgBox(QStringLiteral("Satır fişten silinecek; cari ve stok hareketleri geri alınmayacak. Emin misiniz?"),
                   ui::vbYesNo + ui::vbExclamation + ui::vbDefaultButton2, QStringLiteral("Dikkat"))
        != ui::vbYes)
        return;
    try {
        catalogue::deleteCurrentRow(*f.HareketData);
    } catch (const std::exception &error) {
        ui::MsgBox(QStringLiteral("Satır silinemedi:\n%1").arg(QString::fromStdString(error.what())),
                   ui::vbCritical, QStringLiteral("Dikkat"));
        return;
    }
    devices::SoundPlayer::playAsync(io::programFolder() + QStringLiteral("/Recycle.wav"));
}

} // namespace sales
