/*
 * Switches the main list between customers and journal lines and keeps the turnover totals in step
 * with it. The check box enters or leaves the view; entering sets the columns, the journal file
 * and the period, then reads the list and the sums, while a new range in the pickers repeats just
 * the reading. The database name on the data control must be set first, because both the list and
 * the totals take their file from it. Flags for picker writes, for the view being on and for a
 * warning already shown keep these handlers from disturbing one another.
 */
#include "reports/TurnoverView.h"

#include "catalogue/StockViews.h"
#include "common/BusyStates.h"
#include "common/DataRefresh.h"
#include "core/base/FileNames.h"
#include "platform/db/controls/DataControl.h"
#include "platform/io/Clock.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/Twips.h"
#include "platform/vb/Format.h"
#include "reports/PrintButtons.h"
#include "shell/ComboBox.h"
#include "shell/Label.h"
#include "shell/OptionSettings.h"
#include "shell/ProgramState.h"
#include "shell/SharedState.h"
#include "shell/WindowServices.h"
#include "shell/areas/CustomerListArea.h"
#include "shell/areas/DataControlsArea.h"
#include "shell/areas/HeaderArea.h"
#include "shell/areas/ListViewsArea.h"
#include "shell/areas/PrintPanelArea.h"
#include "shell/areas/TurnoverPanelArea.h"

#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFrame>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>

#include <exception>

namespace reports {

namespace {

// The value element of Label9 that shows each total, in the order the totals are read.
constexpr int kValueLabel[TurnoverTotals::Count] = {2, 3, 4, 8, 6, 10};

// How one grid column looks in one of the two views. Unlike the caption, an empty format is
// written too and clears whatever format the other view left there.
struct ColumnLook
{
    QString caption; // empty: the caption stays
    QString field;
    bool visible;
    QString format;
    int alignment; // 0 left, 1 right, 3 general
};

// Applies the five looks by position, so the grid must have at least five columns and the arrays
// must follow the grid's own column order.
void lookOfColumns(ui::DBGrid &grid, const ColumnLook (&columns)[5])
{
    for (int i = 0; i < 5; ++i) {
        ui::DBGridColumn column = grid.Columns(i);
        if (!columns[i].caption.isEmpty())
            column.setCaption(columns[i].caption);
        column.setDataField(columns[i].field);
        column.setVisible(columns[i].visible);
        column.setNumberFormat(columns[i].format);
        column.setAlignment(columns[i].alignment);
    }
}

// The date condition in the journal's date-literal notation, kept for the routines that read it.
QString criterionOf(const TurnoverTotals::Period &period)
{
    // A period without an end gives a lower bound alone, with no time: from 5 March 2024 it reads
    // Tarih>=#03/05/2024#. With an end, both bounds carry their times.
    if (!period.to)
        return QStringLiteral("Tarih>=#") + period.from.date().toString(QStringLiteral("MM/dd/yyyy"))
               + QStringLiteral("#");
    const QString format = QStringLiteral("MM/dd/yyyy HH:mm:ss");
    return QStringLiteral("Tarih>=#") + period.from.toString(format) + QStringLiteral("# And Tarih<=#")
           + period.to->toString(format) + QStringLiteral("#");
}

} // namespace

// Keeps references to the areas, so they must outlive the view. The lambdas capture the index by
// value, which tells each handler which element of the control array called it.
TurnoverView::TurnoverView(const Areas &areas, PrintButtons &printButtons, catalogue::StockViews &stockViews)
    : m_header(areas.header), m_customers(areas.customers), m_views(areas.views), m_printPanel(areas.printPanel),
      m_turnoverPanel(areas.turnoverPanel), m_data(areas.data), m_state(areas.state), m_window(areas.window),
      m_printButtons(printButtons), m_stockViews(stockViews)
{
    connect(m_views.CiroChk, &QCheckBox::clicked, this, [this] { CiroChk_Click(); });
    for (int i = 0; i < int(m_turnoverPanel.DTPicker2.size()); ++i)
        connect(m_turnoverPanel.DTPicker2.at(i), &ui::DTPicker::change, this, [this, i] { DTPicker2_Change(i); });
    for (int i = 0; i < int(m_turnoverPanel.Label9.size()); ++i)
        connect(m_turnoverPanel.Label9.at(i), &shell::Label::Change, this, [this, i] { Label9_Change(i); });
    for (int i = 0; i < int(m_turnoverPanel.CiroYaz.size()); ++i)
        connect(m_turnoverPanel.CiroYaz.at(i), &QAction::triggered, this, [this, i] { CiroYaz_Click(i); });
    connect(m_turnoverPanel.CiroYazCmd, &QPushButton::clicked, this, [this] { CiroYazCmd_Click(); });
    // A clicked signal comes from the left button alone, so the right button and the context-menu
    // request are caught by an event filter.
    m_turnoverPanel.CiroYazCmd->installEventFilter(this);
    m_printPanel.Frame3->installEventFilter(this);
}

bool TurnoverView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_turnoverPanel.CiroYazCmd) {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::RightButton) {
                CiroYazCmd_MouseDown(2);
                // Returning true consumes the press, so the button does not react to it as well as
                // opening the menu. Left presses fall through to the base class and end in the
                // normal click.
                return true;
            }
        } else if (event->type() == QEvent::ContextMenu) {
            // The right button's press has opened the menu already; a request from the keyboard opens it here.
            if (static_cast<QContextMenuEvent *>(event)->reason() != QContextMenuEvent::Mouse)
                CiroYazCmd_MouseDown(2);
            return true;
        }
    } else if (watched == m_printPanel.Frame3 && event->type() == QEvent::MouseButtonDblClick) {
        Frame3_DblClick();
    }
    return QObject::eventFilter(watched, event);
}

void TurnoverView::warn(const QString &what, const QString &file, const QString &error)
{
    // The list and the sums read the same file: one box tells of it.
    if (m_warned)
        return;
    m_warned = true;
    ui::MsgBox(what + QStringLiteral("\n") + file + QStringLiteral("\n") + error, ui::vbExclamation,
               QStringLiteral("Dikkat"));
}

void TurnoverView::CiroChk_Click()
{
    // Each user action that reads data starts with a clear flag, so it may show one warning of its
    // own.
    m_warned = false;
    const bool on = m_views.CiroChk->isChecked();
    m_turnoverPanel.CiroFrm->setVisible(on);
    m_turnoverPanel.CiroFrm->raise();
    // The data control is closed before either branch points it at another database file and
    // source.
    m_data.CariData->Close();
    m_customers.CariGrid->Columns(1).setVisible(!on);
    m_header.Label5->setVisible(!on);
    m_header.Label1.at(7)->setVisible(!on);
    m_inView = on;
    if (on)
        enterView();
    else
        leaveView();
}

void TurnoverView::enterView()
{
    // Kept in twips, and turned back to pixels by leaveView. It has to be read before the move
    // below, or the old place is lost.
    SavedCiroChkPos = float(m_views.CiroChk->x() * ui::kTwipsPerPixel);
    // The print button sits inside a panel, so its corner is first mapped to main-window
    // coordinates. With the button at 600, a check box 80 wide and a gap of 8, the box moves to
    // 512.
    const QPoint button = m_turnoverPanel.CiroYazCmd->mapTo(&m_window.mainWindow(), QPoint(0, 0));
    m_views.CiroChk->move(button.x() - m_views.CiroChk->width() - ui::twips(120), m_views.CiroChk->y());
    m_views.CiroChk->raise();
    {
        // Writing the pickers one after the other would otherwise run the change handler with one
        // new and one old day. The guard clears the flag even if a picker throws.
        m_settingPickers = true;
        const auto done = qScopeGuard([this] { m_settingPickers = false; });
        for (ui::DTPicker *picker : m_turnoverPanel.DTPicker2)
            picker->setValue(io::Clock::today());
        m_range = {io::Clock::today(), io::Clock::today()};
    }
    const QString money = QStringLiteral("Standard");
    const ColumnLook columns[] = {{{}, QStringLiteral("CariAd"), true, {}, 3},
                                  {QStringLiteral("Stok Adı"), QStringLiteral("StokAd"), false, {}, 0},
                                  {QStringLiteral("Tahsilat"), QStringLiteral("Tahsilat"), true, money, 3},
                                  {QStringLiteral("Tutar"), QStringLiteral("Tutar"), true, money, 1},
                                  {QStringLiteral("Durum"), QStringLiteral("Durum"), true, {}, 3}};
    lookOfColumns(*m_customers.CariGrid, columns);
    // On entry the period starts at the print panel's day and has no chosen end; the two range
    // pickers, just set to today, take over once the user changes them.
    const TurnoverTotals::Period period = TurnoverTotals::fromDay(m_printPanel.DTPicker1->Value());
    // Has to come before showTotals, which asks the data control for the file to sum.
    m_data.CariData->setDatabaseName(shell::program().DataPath + core::files::bound::kTablet);
    listJournal(period);
    refreshList();
    showTotals(period);
}

// Undoes enterView: the box returns to its place, and the columns, file and source become the
// customer list's again. The totals' labels are left untouched.
void TurnoverView::leaveView()
{
    m_views.CiroChk->move(ui::twips(double(SavedCiroChkPos)), m_views.CiroChk->y());
    // "Stok", still ticked, takes its list back: the customer search reads product names while it is ticked.
    if (m_views.StokChk->isChecked()) {
        m_stockViews.showList(true);
        return;
    }
    const QString money = QStringLiteral("Standard");
    const ColumnLook columns[] = {{QStringLiteral("Ünvan"), QStringLiteral("Unvan"), true, {}, 3},
                                  {{}, QStringLiteral("StokAd"), false, {}, 3},
                                  {QStringLiteral("Bakiye"), QStringLiteral("Bakiye"), true, money, 3},
                                  {QStringLiteral("Hesap"), QStringLiteral("Hesap"), true, {}, 3},
                                  {{}, QStringLiteral("Durum"), false, {}, 3}};
    lookOfColumns(*m_customers.CariGrid, columns);
    m_window.applyNumberFormats();
    m_data.CariData->setDatabaseName(shell::program().DataPath + core::files::bound::kCari);
    // Entry 0 of the group box stands for the fixed customer group here, whereas listJournal takes
    // it as all groups but one.
    if (m_customers.GurupCombo->ListIndex() == 0)
        m_data.CariData->setRecordSource(QStringLiteral("Select * From CariKartlar Where HesKullan=False And "
                                                        "Gurup='Müşteri' Order By Unvan Asc"));
    else
        m_data.CariData->setRecordSource(
            QStringLiteral("Select * From CariKartlar Where HesKullan=False And Gurup=? Order By Unvan Asc"),
            {m_customers.GurupCombo->Text()});
    refreshList();
}

// Sets the source and the shared date condition but reads nothing; the caller follows with
// refreshList or requery.
void TurnoverView::listJournal(const TurnoverTotals::Period &period)
{
    m_state.DateCriterion = criterionOf(period);
    // The whole list leaves the wholesale group out; a chosen group (even "Toptan") lists that group alone.
    const bool allGroups = m_customers.GurupCombo->ListIndex() == 0;
    // The values are bound by position, so group, start and end must stay in the order of the
    // question marks: a chosen group with a closed period gives Gurup=? And Tarih>=? And Tarih<=?.
    QVariantList values{allGroups ? QStringLiteral("Toptan") : m_customers.GurupCombo->Text(), period.from};
    QString bounds = QStringLiteral(" And Tarih>=?");
    if (period.to) {
        bounds += QStringLiteral(" And Tarih<=?");
        values.append(*period.to);
    }
    m_data.CariData->setRecordSource(QStringLiteral("Select * From Datam Where ")
                                         + (allGroups ? QStringLiteral("Gurup<>?") : QStringLiteral("Gurup=?")) + bounds
                                         + QStringLiteral(" Order By Durum Asc"),
                                     values);
}

// For a change of view, when the columns have changed as well. A new date range calls requery
// alone and leaves the grid layout as it is.
void TurnoverView::refreshList()
{
    m_customers.CariGrid->setCol(0);
    m_window.loadGridLayout(*m_customers.CariGrid);
    requery();
}

// Reads the list again and turns a failure into a warning, so the callers carry on. It ends in the
// idle state whatever the state was before, also after an exception.
void TurnoverView::requery()
{
    // The list's own record-change handler stays quiet while it is re-queried: journal lines are no customers.
    const auto idle = qScopeGuard([this] { m_state.BusyState = common::busy::kIdle; });
    m_state.BusyState = common::busy::kBulkWork;
    try {
        common::BofEof(*m_data.CariData);
    } catch (const std::exception &error) {
        warn(QStringLiteral("Ciro listesi okunamadı:"), m_data.CariData->DatabaseName(),
             QString::fromStdString(error.what()));
    }
}

// Writes all six labels even when some sums are missing, so no figure of an earlier period stays
// beside new ones.
void TurnoverView::showTotals(const TurnoverTotals::Period &period)
{
    const QString file = m_data.CariData->DatabaseName();
    const TurnoverTotals::Result totals = TurnoverTotals::compute(file, period);
    for (int i = 0; i < TurnoverTotals::Count; ++i) {
        const std::optional<double> &sum = totals.sums[i];
        // An empty text turns into "0" in the label's change handler.
        m_turnoverPanel.Label9.at(kValueLabel[i])->setCaption(sum ? vb::Format(*sum, m_state.PriceFormat) : QString());
    }
    if (!totals.complete())
        warn(QStringLiteral("Ciro toplamları okunamadı:"), file, totals.error);
}

// Both pickers share this handler and it reads the two of them, so the index is not needed.
void TurnoverView::DTPicker2_Change(int)
{
    ui::DTPicker &from = *m_turnoverPanel.DTPicker2.at(0);
    ui::DTPicker &to = *m_turnoverPanel.DTPicker2.at(1);
    // The date boxes also report a change when they take a day they already showed; only a new range counts.
    if (!m_inView || m_settingPickers || (from.Value() == m_range.first && to.Value() == m_range.second))
        return;
    m_warned = false;
    // A start after the end is pulled back to the end: 10 May to 7 May becomes 7 May to 7 May. The
    // flag keeps this write from starting the handler again.
    if (from.Value() > to.Value()) {
        m_settingPickers = true;
        const auto done = qScopeGuard([this] { m_settingPickers = false; });
        from.setValue(to.Value());
    }
    // Stored after the correction, so that a repeated report of the same days is recognised above.
    m_range = {from.Value(), to.Value()};
    const TurnoverTotals::Period period = TurnoverTotals::wholeDays(from.Value(), to.Value());
    listJournal(period);
    showTotals(period);
    // The totals are read before the list here, the reverse of enterView, so when both fail the
    // one warning tells of the totals.
    requery();
}

void TurnoverView::Label9_Change(int index)
{
    shell::Label &label = *m_turnoverPanel.Label9.at(index);
    // The change caused by writing "0" finds a text that is not empty and stops there.
    if (label.Caption().isEmpty())
        label.setCaption(QStringLiteral("0"));
}

void TurnoverView::CiroYaz_Click(int index)
{
    QAction *picked = m_turnoverPanel.CiroYaz.at(index);
    m_turnoverPanel.CiroYazCmd->setText(picked->text());
    // Clears all the items before ticking the picked one, so exactly one stays ticked. setChecked
    // does not emit triggered, so this handler is not called again.
    for (QAction *item : m_turnoverPanel.CiroYaz)
        item->setChecked(false);
    picked->setChecked(true);
    shell::OptionSettings().saveText(QStringLiteral("CiroYaz"), QStringLiteral("CiroYaz"), QString::number(index));
}

// click() does nothing on a disabled button, which is why the other branch calls the handler
// directly.
void TurnoverView::CiroYazCmd_Click()
{
    // Pressing the reports button runs its handler even while it is disabled.
    if (m_printPanel.Command1->isEnabled())
        m_printPanel.Command1->click();
    else
        m_printButtons.Command1_Click();
}

// 2 means the right button; other values are ignored. popup returns at once, and the choice
// arrives later through CiroYaz_Click.
void TurnoverView::CiroYazCmd_MouseDown(int button)
{
    if (button == 2)
        m_turnoverPanel.PopSip->popup(QCursor::pos());
}

void TurnoverView::Frame3_DblClick()
{
}

} // namespace reports
