#include "sales/JournalList.h"

#include "catalogue/HeaderSort.h"
#include "catalogue/RowDeletion.h"
#include "common/BusyStates.h"
#include "common/DataRefresh.h"
#include "common/KeyCodes.h"
#include "core/base/JournalKinds.h"
#include "core/base/ResumeNext.h"
#include "platform/db/controls/DataControl.h"
#include "platform/db/jet/SqlQuote.h"
#include "platform/db/recordsets/Recordset.h"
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
#include "shell/Label.h"
#include "shell/LayoutHelpers.h"
#include "shell/ProgramState.h"
#include "shell/ScreenState.h"
#include "shell/SharedState.h"
#include "shell/TextBox.h"
#include "shell/WindowServices.h"
#include "shell/areas/CustomerListArea.h"
#include "shell/areas/DataControlsArea.h"
#include "shell/areas/EntryLineArea.h"
#include "shell/areas/HeaderArea.h"
#include "shell/areas/JournalListArea.h"
#include "shell/areas/OptionMenusArea.h"
#include "shell/areas/PrintPanelArea.h"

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

using core::kinds::kCancelled;
using core::kinds::kReturn;
using core::kinds::kSale;
const QColor kHeaderYellow(255, 255, 0);

const std::array<QString, 6> kFormatCycle = {
    QStringLiteral("General Number"), QStringLiteral("Standard"),    QStringLiteral("#,##0.000"),
    QStringLiteral("#,##0.0000"),     QStringLiteral("#,##0.00000"), QStringLiteral("#,##0.000000"),
};

} // namespace

JournalList::JournalList(const Areas &areas, EntryLine &entryLine)
    : m_journal(areas.journal), m_entry(areas.entry), m_header(areas.header), m_customers(areas.customers),
      m_printPanel(areas.printPanel), m_options(areas.options), m_state(areas.state), m_data(areas.data),
      m_window(areas.window), m_entryLine(entryLine)
{
    ui::DBGrid *grid = m_journal.HareketGrid;
    connect(grid, &ui::DBGrid::gotFocus, this, [this] { HareketGrid_GotFocus(); });
    connect(grid, &ui::DBGrid::lostFocus, this, [this] { HareketGrid_LostFocus(); });
    connect(grid, &ui::DBGrid::click, this, [this] { HareketGrid_Click(); });
    connect(grid, &ui::DBGrid::dblClick, this, [this] { HareketGrid_DblClick(); });
    connect(grid, &ui::DBGrid::rowColChange, this, [this](int, int) { HareketGrid_RowColChange(); });
    connect(grid, &ui::DBGrid::headClick, this, [this](int column) { HareketGrid_HeadClick(column); });
    connect(grid, &ui::DBGrid::keyDown, this, [this](int &keyCode, int shift) { HareketGrid_KeyDown(keyCode, shift); });
    connect(m_data.HareketData, &db::DataControl::reposition, this, [this] { HareketData_Reposition(); });
}

bool JournalList::hasRecords() const
{
    const db::DataControl &journal = *m_data.HareketData;
    return journal.hasRecordset() && journal.Recordset()->RecordCount() > 0;
}

bool JournalList::currentLineRefused() const
{
    if (!hasRecords() || m_options.Silme->isChecked())
        return false;
    return vb::CStr(m_data.HareketData->Recordset()->value(QStringLiteral("Durum"))) == kCancelled;
}

void JournalList::HareketGrid_GotFocus()
{
    // The grid's line height is measured on this label.
    QFont measuring = m_customers.Label6->font();
    measuring.setFamily(m_journal.HareketGrid->font().family());
    measuring.setPointSizeF(m_journal.HareketGrid->font().pointSizeF());
    m_customers.Label6->setFont(measuring);
    // Red marks the journal context: a tap on the total then shows the chosen line's day.
    shell::setTotalContext(m_header, shell::TotalContext::Journal);
    const bool sale = shell::lineKind(m_entry) == kSale;
    if (sale)
        m_entry.Command2->setText(QStringLiteral("Satır Sil"));
    m_entry.Command2->setEnabled(hasRecords() && !(sale && currentLineRefused()));
    for (int i = 0; i <= 6; ++i)
        shell::layout::paint(*m_header.Label1.at(i), QPalette::Window, kHeaderYellow);
    // The highlight of both lists is the grid behaviour's, which hears the same focus.
    m_header.Label1.at(7)->setCaption(QStringLiteral("Fiş Top."));
    m_entryLine.ShowOpenSales();
}

void JournalList::HareketGrid_LostFocus()
{
    // "Satır Sil" stays: a press of OK that took the focus from the list offers to cancel the chosen line.
    m_journal.HareketGrid->setToolTip(QString());
    m_entry.Command2->setEnabled(true);
    m_state.BusyState = common::busy::kIdle;
}

void JournalList::HareketGrid_Click()
{
    m_journal.HareketGrid->setToolTip(QString());
    // The grid reports a click after every press and release, a swipe's too; a swipe is no tap, and the day
    // total keeps the row it started from until the next tap or row change.
    if (m_state.SwipeEndRow != m_state.SwipeStartRow)
        return;
    HareketData_Reposition();
}

void JournalList::HareketGrid_DblClick()
{
    if (!hasRecords() || shell::lineKind(m_entry) != kSale)
        return;
    // Only a line still on this tablet (not yet transferred) can be corrected.
    const QVariant fresh = m_data.HareketData->Recordset()->value(QStringLiteral("yeni"));
    if (vb::IsNumeric(fresh) && vb::CDbl(fresh) == 1)
        shell::offerCorrection(m_entry);
}

void JournalList::HareketData_Reposition()
{
    // Quiet while paging, with the customer list up, and until the first activation has finished.
    if (m_state.BusyState == common::busy::kJournalListMoving || m_customers.CariGrid->isVisible()
        || !m_entry.Command3->isEnabled())
        return;
    core::ResumeNext({
        [&] { m_journal.HareketGrid->setMarqueeStyle(hasRecords() ? 3 : 5); },
        [&] { m_header.Label5->setCaption(QStringLiteral("0.00")); },
        [&] {
            if (hasRecords() && m_state.BusyState == common::busy::kIdle)
                showDayTotal();
        },
    });
}

void JournalList::showDayTotal()
{
    const QVariant date = m_data.HareketData->Recordset()->value(QStringLiteral("Tarih"));
    if (!vb::IsDate(date))
        return;
    m_state.DateCriterion = EntryHeader::dayCriterion(vb::CDate(date).date());
    // Every kind of line of the customer on that day: sales, returns, purchases and collections alike.
    const QVariant customer = m_data.CariData->Recordset()->value(QStringLiteral("CariKod"));
    m_data.GunData->setRecordSource(QStringLiteral("Select * From Datam Where CariKod=? And ") + m_state.DateCriterion
                                        + QStringLiteral(" Order By Tarih Asc"),
                                    {customer});
    common::BofEof(*m_data.GunData);
    const std::shared_ptr<db::Recordset> day = m_data.GunData->Recordset();
    double sum = 0;
    if (day->RecordCount() > 0) {
        for (day->MoveFirst(); !day->Eof(); day->MoveNext()) {
            // A line without an amount adds nothing.
            const QVariant amount = day->value(QStringLiteral("Tutar"));
            if (vb::IsNumeric(amount))
                sum += vb::CDbl(amount);
        }
    }
    m_header.Label5->setCaption(vb::Format(sum, m_state.PriceFormat));
}

void JournalList::HareketGrid_RowColChange()
{
    // The swipe start row is left alone: a row change between a press and its release must not make the release
    // page from the top.
    core::ResumeNext({
        [&] { m_entry.Command2->setEnabled(!currentLineRefused()); },
        [&] {
            if (m_entry.Command2->isEnabled() && hasRecords() && !m_printPanel.Frame3->isVisible())
                fillEntryBoxes();
        },
    });
}

void JournalList::fillEntryBoxes()
{
    const std::shared_ptr<db::Recordset> line = m_data.HareketData->Recordset();
    if (shell::lineKind(m_entry) == kReturn) {
        // A return is entered at the price of the line it returns, from the product's card; the user then types
        // the quantity taken back.
        const std::shared_ptr<db::Recordset> products = m_data.StokData->Recordset();
        const QString name = vb::CStr(line->value(QStringLiteral("StokAd")));
        if (!products->FindFirst(QStringLiteral("StokAdi=") + db::quote(name)))
            return;
        core::ResumeNext({
            [&] { m_entry.Text1.at(1)->setText(vb::CStr(products->value(QStringLiteral("StokAdi")))); },
            [&] {
                m_entry.Text2.at(0)->setText(vb::Format(line->value(QStringLiteral("Fiyat")), m_state.PriceFormat));
            },
            [&] { m_entry.Text2.at(1)->setFocus(); },
        });
        return;
    }
    core::ResumeNext({
        [&] { m_entry.Text1.at(1)->setText(vb::CStr(line->value(QStringLiteral("StokAd")))); },
        [&] { m_entry.Text2.at(0)->setText(vb::CStr(line->value(QStringLiteral("Fiyat")))); },
        [&] { m_entry.Text2.at(1)->setText(vb::CStr(line->value(QStringLiteral("Miktar")))); },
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
    if (column == kDateColumn)
        catalogue::requeryOrRestore(*m_data.HareketData, dateOrderToggled(m_data.HareketData->RecordSource()));
    else if (column == kQuantityColumn)
        cycleColumnFormat(column, QStringLiteral("mFormat"));
    else if (column == kPriceColumn)
        cycleColumnFormat(column, QStringLiteral("fFormat"));
    m_journal.HareketGrid->setMarqueeStyle(3);
    m_state.SwipeStartRow = 0;
    m_state.SwipeEndRow = 0;
}

void JournalList::cycleColumnFormat(int column, const QString &key)
{
    if (shell::program().LayoutFixed)
        return;
    std::optional<ui::DBGridColumn> &working = shell::program().GridColumn;
    working = m_journal.HareketGrid->Columns(column);
    const QString next = nextNumberFormat(working->NumberFormat());
    working->setNumberFormat(next);
    working.reset();
    try {
        io::SaveSetting(io::exeName(), QStringLiteral("Size"), key, next);
    } catch (const io::SettingsError &) {
        // Not kept: the formats read back below put the column's stored format back.
    }
    m_window.applyNumberFormats();
}

void JournalList::HareketGrid_KeyDown(int &keyCode, int)
{
    if (keyCode != kDelete)
        return;
    keyCode = 0;
    if (!hasRecords() || !m_options.Silme->isChecked())
        return;
    // The row goes alone: what the line posted to the account and the stock is not reversed, so the user is told
    // before a slip of the finger loses it.
    if (ui::MsgBox(QStringLiteral("Satır fişten silinecek; cari ve stok hareketleri geri alınmayacak. Emin misiniz?"),
                   ui::vbYesNo + ui::vbExclamation + ui::vbDefaultButton2, QStringLiteral("Dikkat"))
        != ui::vbYes)
        return;
    try {
        catalogue::deleteCurrentRow(*m_data.HareketData);
    } catch (const std::exception &error) {
        ui::MsgBox(QStringLiteral("Satır silinemedi:\n%1").arg(QString::fromStdString(error.what())), ui::vbCritical,
                   QStringLiteral("Dikkat"));
        return;
    }
    devices::SoundPlayer::playAsync(io::programFolder() + QStringLiteral("/Recycle.wav"));
}

} // namespace sales
