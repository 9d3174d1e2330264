#include "reports/TurnoverView.h"

#include "common/BusyStates.h"
#include "common/DataRefresh.h"
#include "core/base/FileNames.h"
#include "platform/db/DataControl.h"
#include "platform/io/Clock.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/Twips.h"
#include "platform/vb/Format.h"
#include "reports/PrintButtons.h"
#include "shell/ComboBox.h"
#include "shell/Screen.h"
#include "shell/GridLayouts.h"
#include "shell/Label.h"
#include "shell/NumberFormats.h"
#include "shell/OptionSettings.h"
#include "shell/ProgramState.h"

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

struct ColumnLook
{
    QString caption; // empty: the caption stays
    QString field;
    bool visible;
    QString format;
    int alignment; // 0 left, 1 right, 3 general
};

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
    if (!period.to)
        return QStringLiteral("Tarih>=#") + period.from.date().toString(QStringLiteral("MM/dd/yyyy"))
            + QStringLiteral("#");
    const QString format = QStringLiteral("MM/dd/yyyy HH:mm:ss");
    return QStringLiteral("Tarih>=#") + period.from.toString(format) + QStringLiteral("# And Tarih<=#")
        + period.to->toString(format) + QStringLiteral("#");
}

} // namespace

TurnoverView::TurnoverView(shell::Screen &form, PrintButtons &printButtons)
    : m_form(form), m_printButtons(printButtons)
{
    shell::Screen &f = m_form;
    connect(f.CiroChk, &QCheckBox::clicked, this, [this] { CiroChk_Click(); });
    for (int i = 0; i < int(f.DTPicker2.size()); ++i)
        connect(f.DTPicker2.at(i), &ui::DTPicker::change, this, [this, i] { DTPicker2_Change(i); });
    for (int i = 0; i < int(f.Label9.size()); ++i)
        connect(f.Label9.at(i), &shell::Label::Change, this, [this, i] { Label9_Change(i); });
    for (int i = 0; i < int(f.CiroYaz.size()); ++i)
        connect(f.CiroYaz.at(i), &QAction::triggered, this, [this, i] { CiroYaz_Click(i); });
    connect(f.CiroYazCmd, &QPushButton::clicked, this, [this] { CiroYazCmd_Click(); });
    f.CiroYazCmd->installEventFilter(this);
    f.Frame3->installEventFilter(this);
}

bool TurnoverView::eventFilter(QObject *watched, QEvent *event)
{
    shell::Screen &f = m_form;
    if (watched == f.CiroYazCmd) {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::RightButton) {
                CiroYazCmd_MouseDown(2);
                return true;
            }
        } else if (event->type() == QEvent::ContextMenu) {
            // The right button's press has opened the menu already; a request from the keyboard opens it here.
            if (static_cast<QContextMenuEvent *>(event)->reason() != QContextMenuEvent::Mouse)
                CiroYazCmd_MouseDown(2);
            return true;
        }
    } else if (watched == f.Frame3 && event->type() == QEvent::MouseButtonDblClick) {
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
    shell::Screen &f = m_form;
    m_warned = false;
    const bool on = f.CiroChk->isChecked();
    f.CiroFrm->setVisible(on);
    f.CiroFrm->raise();
    f.CariData->Close();
    f.CariGrid->Columns(1).setVisible(!on);
    f.Label5->setVisible(!on);
    f.Label1.at(7)->setVisible(!on);
    m_inView = on;
    if (on)
        enterView();
    else
        leaveView();
}

void TurnoverView::enterView()
{
    shell::Screen &f = m_form;
    SavedCiroChkPos = float(f.CiroChk->x() * ui::kTwipsPerPixel);
    const QPoint button = f.CiroYazCmd->mapTo(&f, QPoint(0, 0));
    f.CiroChk->move(button.x() - f.CiroChk->width() - ui::twips(120), f.CiroChk->y());
    f.CiroChk->raise();
    {
        m_settingPickers = true;
        const auto done = qScopeGuard([this] { m_settingPickers = false; });
        for (ui::DTPicker *picker : f.DTPicker2)
            picker->setValue(io::Clock::today());
        m_range = {io::Clock::today(), io::Clock::today()};
    }
    const QString money = QStringLiteral("Standard");
    const ColumnLook columns[] = {{{}, QStringLiteral("CariAd"), true, {}, 3},
                                  {QStringLiteral("Stok Adı"), QStringLiteral("StokAd"), false, {}, 0},
                                  {QStringLiteral("Tahsilat"), QStringLiteral("Tahsilat"), true, money, 3},
                                  {QStringLiteral("Tutar"), QStringLiteral("Tutar"), true, money, 1},
                                  {QStringLiteral("Durum"), QStringLiteral("Durum"), true, {}, 3}};
    lookOfColumns(*f.CariGrid, columns);
    const TurnoverTotals::Period period = TurnoverTotals::fromDay(f.DTPicker1->Value());
    f.CariData->setDatabaseName(shell::program().DataPath + common::files::bound::kTablet);
    listJournal(period);
    refreshList();
    showTotals(period);
}

void TurnoverView::leaveView()
{
    shell::Screen &f = m_form;
    f.CiroChk->move(ui::twips(double(SavedCiroChkPos)), f.CiroChk->y());
    const QString money = QStringLiteral("Standard");
    const ColumnLook columns[] = {{QStringLiteral("Ünvan"), QStringLiteral("Unvan"), true, {}, 3},
                                  {{}, QStringLiteral("StokAd"), false, {}, 3},
                                  {QStringLiteral("Bakiye"), QStringLiteral("Bakiye"), true, money, 3},
                                  {QStringLiteral("Hesap"), QStringLiteral("Hesap"), true, {}, 3},
                                  {{}, QStringLiteral("Durum"), false, {}, 3}};
    lookOfColumns(*f.CariGrid, columns);
    shell::ApplyNumberFormats(f);
    f.CariData->setDatabaseName(shell::program().DataPath + common::files::bound::kCari);
    if (f.GurupCombo->ListIndex() == 0)
        f.CariData->setRecordSource(QStringLiteral("Select * From CariKartlar Where HesKullan=False And "
                                                   "Gurup='Müşteri' Order By Unvan Asc"));
    else
        f.CariData->setRecordSource(
            QStringLiteral("Select * From CariKartlar Where HesKullan=False And Gurup=? Order By Unvan Asc"),
            {f.GurupCombo->Text()});
    refreshList();
}

void TurnoverView::listJournal(const TurnoverTotals::Period &period)
{
    shell::Screen &f = m_form;
    f.DateCriterion = criterionOf(period);
    // The whole list leaves the wholesale group out; a chosen group (even "Toptan") lists that group alone.
    const bool allGroups = f.GurupCombo->ListIndex() == 0;
    QVariantList values{allGroups ? QStringLiteral("Toptan") : f.GurupCombo->Text(), period.from};
    QString bounds = QStringLiteral(" And Tarih>=?");
    if (period.to) {
        bounds += QStringLiteral(" And Tarih<=?");
        values.append(*period.to);
    }
    f.CariData->setRecordSource(QStringLiteral("Select * From Datam Where ")
                                    + (allGroups ? QStringLiteral("Gurup<>?") : QStringLiteral("Gurup=?")) + bounds
                                    + QStringLiteral(" Order By Durum Asc"),
                                values);
}

void TurnoverView::refreshList()
{
    shell::Screen &f = m_form;
    f.CariGrid->setCol(0);
    shell::LoadGridLayout(f, *f.CariGrid);
    requery();
}

void TurnoverView::requery()
{
    shell::Screen &f = m_form;
    // The list's own record-change handler stays quiet while it is re-queried: journal lines are no customers.
    const auto idle = qScopeGuard([&f] { f.BusyState = common::busy::kIdle; });
    f.BusyState = common::busy::kBulkWork;
    try {
        common::BofEof(*f.CariData);
    } catch (const std::exception &error) {
        warn(QStringLiteral("Ciro listesi okunamadı:"), f.CariData->DatabaseName(),
             QString::fromStdString(error.what()));
    }
}

void TurnoverView::showTotals(const TurnoverTotals::Period &period)
{
    shell::Screen &f = m_form;
    const QString file = f.CariData->DatabaseName();
    const TurnoverTotals::Result totals = TurnoverTotals::compute(file, period);
    for (int i = 0; i < TurnoverTotals::Count; ++i) {
        const std::optional<double> &sum = totals.sums[i];
        // An empty text turns into "0" in the label's change handler.
        f.Label9.at(kValueLabel[i])->setCaption(sum ? vb::Format(*sum, f.PriceFormat) : QString());
    }
    if (!totals.complete())
        warn(QStringLiteral("Ciro toplamları okunamadı:"), file, totals.error);
}

void TurnoverView::DTPicker2_Change(int)
{
    shell::Screen &f = m_form;
    ui::DTPicker &from = *f.DTPicker2.at(0);
    ui::DTPicker &to = *f.DTPicker2.at(1);
    // The date boxes also report a change when they take a day they already showed; only a new range counts.
    if (!m_inView || m_settingPickers || (from.Value() == m_range.first && to.Value() == m_range.second))
        return;
    m_warned = false;
    if (from.Value() > to.Value()) {
        m_settingPickers = true;
        const auto done = qScopeGuard([this] { m_settingPickers = false; });
        from.setValue(to.Value());
    }
    m_range = {from.Value(), to.Value()};
    const TurnoverTotals::Period period = TurnoverTotals::wholeDays(from.Value(), to.Value());
    listJournal(period);
    showTotals(period);
    requery();
}

void TurnoverView::Label9_Change(int index)
{
    shell::Label &label = *m_form.Label9.at(index);
    if (label.Caption().isEmpty())
        label.setCaption(QStringLiteral("0"));
}

void TurnoverView::CiroYaz_Click(int index)
{
    shell::Screen &f = m_form;
    QAction *picked = f.CiroYaz.at(index);
    f.CiroYazCmd->setText(picked->text());
    for (QAction *item : f.CiroYaz)
        item->setChecked(false);
    picked->setChecked(true);
    shell::OptionSettings().saveText(QStringLiteral("CiroYaz"), QStringLiteral("CiroYaz"), QString::number(index));
}

void TurnoverView::CiroYazCmd_Click()
{
    shell::Screen &f = m_form;
    // Pressing the reports button runs its handler even while it is disabled.
    if (f.Command1->isEnabled())
        f.Command1->click();
    else
        m_printButtons.Command1_Click();
}

void TurnoverView::CiroYazCmd_MouseDown(int button)
{
    if (button == 2)
        m_form.PopSip->popup(QCursor::pos());
}

void TurnoverView::Frame3_DblClick()
{
}

} // namespace reports
