#include "catalogue/CustomerList.h"

#include "catalogue/HeaderSort.h"
#include "common/BusyStates.h"
#include "common/DataRefresh.h"
#include "core/base/JournalKinds.h"
#include "core/base/ResumeNext.h"
#include "platform/db/DataControl.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/io/Clock.h"
#include "platform/ui/DBGrid.h"
#include "platform/vb/Conversion.h"
#include "shell/EntryLineActions.h"
#include "shell/Screen.h"
#include "shell/Label.h"
#include "shell/PrintActions.h"
#include "shell/ProgramState.h"
#include "shell/ScreenState.h"
#include "shell/TextBox.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFrame>
#include <QGroupBox>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>

namespace catalogue {

namespace {

const QString kWalkIn = QStringLiteral("Muhtelif Müşteri");

void setCaptionColour(QWidget &label, const QColor &colour)
{
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, colour);
    label.setPalette(palette);
}

} // namespace

CustomerList::CustomerList(shell::Screen &form, shell::EntryLineActions &entryLine, shell::PrintActions &printing)
    : m_form(form), m_entryLine(entryLine), m_printing(printing)
{
    shell::Screen &f = m_form;
    connect(f.CariData, &db::DataControl::reposition, this, [this] { CariData_Reposition(); });
    connect(f.CariGrid, &ui::DBGrid::rowColChange, this, [this](int, int) { CariGrid_RowColChange(); });
    connect(f.CariGrid, &ui::DBGrid::click, this, [this] { CariGrid_Click(); });
    connect(f.CariGrid, &ui::DBGrid::gotFocus, this, [this] { CariGrid_GotFocus(); });
    connect(f.CariGrid, &ui::DBGrid::headClick, this, [this](int column) { CariGrid_HeadClick(column); });
    connect(f.CariHesCmd, &QPushButton::clicked, this, [this] { CariHesCmd_Click(); });
    for (int i = 0; i < int(f.CariCmd.size()); ++i)
        connect(f.CariCmd.at(i), &QPushButton::clicked, this, [this, i] { CariCmd_Click(i); });
    connect(f.VzgCmd, &QPushButton::clicked, this, [this] { VzgCmd_Click(); });
    connect(f.Label15, &shell::Label::Click, this, [this] { Label15_Click(); });
    f.Vadefrm->installEventFilter(this);
}

QString CustomerList::journalOf(const QString &cariKod)
{
    return QStringLiteral("Select * From Datam Where CariKod=") + db::quote(cariKod)
        + QStringLiteral(" Order By Tarih Desc");
}

QString CustomerList::movementsOf(const QString &cariKod)
{
    return QStringLiteral("Select * From CariHareket Where CariHarKod=") + db::quote(cariKod)
        + QStringLiteral(" Order By Tarih Desc");
}

QString CustomerList::dueDatesOf(const QString &cariKod)
{
    return QStringLiteral("Select * From VadeGün Where CariKod=") + db::quote(cariKod)
        + QStringLiteral(" Order By VadeTarih Asc");
}

QString CustomerList::selectedCode() const
{
    return m_form.CariData->Recordset()->value(0).toString();
}

void CustomerList::CariData_Reposition()
{
    shell::Screen &f = m_form;
    if (f.BusyState == common::busy::kBulkWork || !f.Command3->isEnabled())
        return;
    if (f.keyboardLoaded())
        return;
    common::ResumeNext({
        [&] {
            const std::shared_ptr<db::Recordset> card = f.CariData->Recordset();
            if (card->RecordCount() == 0 || f.BusyState >= common::busy::kListRefilling
                || shell::lineKind(f) == common::kinds::kPurchase)
                return;
            const QString code = card->value(0).toString();
            common::ResumeNext({
                [&] {
                    if (f.CariGrid->isVisible())
                        f.Text1.at(0)->setText(card->value(QStringLiteral("Unvan")).toString());
                },
                [&] {
                    // The open invoice screen lists its own customer's uninvoiced sales lines of one day in this
                    // journal list; moving the customer list (the invoice's VAT posting does) must not swap them
                    // for a whole journal, whose collections and returns a tap could then tick.
                    if (f.FatFrame->isHidden())
                        f.HareketData->setRecordSource(journalOf(code));
                },
                [&] { f.CariHarData->setRecordSource(movementsOf(code)); },
                [&] { f.VadeData->setRecordSource(dueDatesOf(code)); },
                [&] {
                    if (f.CariGrid->isVisible())
                        f.Label5->setCaption(vb::CStr(card->value(QStringLiteral("Bakiye"))));
                    else
                        m_entryLine.ShowOpenSales();
                },
            });
        },
        [&] { common::BofEof(*f.HareketData); },
        [&] { common::BofEof(*f.CariHarData); },
        [&] { common::BofEof(*f.VadeData); },
        [&] {
            if (f.Text1.at(0)->text() != kWalkIn)
                f.Command1->setText(QStringLiteral("Yazdır"));
        },
    });
}

void CustomerList::CariGrid_RowColChange()
{
    shell::Screen &f = m_form;
    f.SwipeStartRow = 0;
    const bool stockView = f.StokChk->isChecked();
    if (f.BusyState != common::busy::kListRefilling) {
        f.BusyState = common::busy::kCustomerRowMoved;
        bool stop = false;
        common::ResumeNext({
            [&] { f.Text2.at(2)->setText(QStringLiteral("0")); },
            [&] {
                if (!f.CiroChk->isChecked() && !stockView)
                    return;
                stop = true;
                const std::shared_ptr<db::Recordset> row = f.CariData->Recordset();
                if (row->RecordCount() > 0)
                    f.Stoktxt->setText(row->value(f.CiroChk->isChecked() ? QStringLiteral("StokAd")
                                                                         : QStringLiteral("StokAdi"))
                                           .toString());
            },
        });
        if (stop)
            return;
        common::ResumeNext({[&] {
            const std::shared_ptr<db::Recordset> card = f.CariData->Recordset();
            if (card->RecordCount() == 0 || f.keyboardLoaded())
                return;
            f.Text1.at(0)->setText(card->value(QStringLiteral("Unvan")).toString());
            const bool credit = card->value(QStringLiteral("Hesap")).toString() == u"Alacak";
            setCaptionColour(*f.Label5, credit ? QColor(255, 0, 0) : QColor(0, 0, 0));
            f.Label5->setCaption(vb::CStr(card->value(QStringLiteral("Bakiye"))));
        }});
    }
    common::ResumeNext({
        // The row the grid shows is made current by its title. A current card that already carries that title
        // stays, so that of two cards with one title the tapped one is the one selected.
        [&] {
            const QModelIndex current = f.CariGrid->currentIndex();
            if (!current.isValid())
                return;
            const QString shown = f.CariGrid->model()->index(current.row(), 0).data().toString();
            const QString field = stockView ? QStringLiteral("StokAdi") : QStringLiteral("Unvan");
            const std::shared_ptr<db::Recordset> rows = f.CariData->Recordset();
            if (rows->RecordCount() > 0 && rows->value(field).toString() == shown)
                return;
            rows->FindFirst(field + QLatin1Char('=') + db::quote(shown));
        },
        [&] {
            if (f.Label15->Caption() != u"999")
                ShowDueDays();
        },
    });
}

void CustomerList::CariGrid_Click()
{
    ShowDueDays();
}

void CustomerList::ShowDueDays()
{
    shell::Screen &f = m_form;
    f.Vadefrm->hide();
    if (f.keyboardLoaded())
        return;
    common::ResumeNext({[&] {
        const std::shared_ptr<db::Recordset> due = f.VadeData->Recordset();
        const std::shared_ptr<db::Recordset> card = f.CariData->Recordset();
        if (due->RecordCount() == 0 || card->RecordCount() == 0)
            return;
        // A card whose side or balance cannot be read shows nothing.
        const QVariant balance = card->value(QStringLiteral("Bakiye"));
        if (card->value(QStringLiteral("Hesap")).toString() != u"Borç" || !balance.isValid()
            || balance.toDouble() <= 0)
            return;
        if (!due->FindFirst(QStringLiteral("CariKod=") + db::quote(card->value(0).toString())))
            return;
        const QDateTime dueDate = due->value(1).toDateTime();
        if (!dueDate.isValid())
            return;
        const qint64 days = dueDate.date().daysTo(io::Clock::today());
        f.Label15->setCaption(QString());
        f.Label15->setCaption(QString::number(days));
        if (days == 0)
            return;
        f.Label15->setCaption(QString::number(days) + QStringLiteral(" Gün"));
        f.Label15->adjustSize();
        f.Label15->move((f.Vadefrm->width() - f.Label15->width()) / 2, f.Label15->y());
        f.Vadefrm->raise();
        f.Vadefrm->show();
    }});
}

void CustomerList::CariGrid_GotFocus()
{
    shell::Screen &f = m_form;
    f.Frame3->hide();
    QFont measuring = f.Label6->font();
    measuring.setFamily(f.CariGrid->font().family());
    measuring.setPointSizeF(f.CariGrid->font().pointSizeF());
    f.Label6->setFont(measuring);
    for (int i = 0; i <= 6 && i < int(f.Label1.size()); ++i) {
        QPalette palette = f.Label1.at(i)->palette();
        palette.setColor(QPalette::Window, QColor(255, 255, 0));
        f.Label1.at(i)->setPalette(palette);
    }
    if (f.keyboardLoaded()) {
        shell::program().KeyboardOpen = false;
        f.unloadKeyboard();
    }
}

void CustomerList::CariGrid_HeadClick(int column)
{
    shell::Screen &f = m_form;
    resortList(*f.CariData, f.CariGrid->Columns(column).DataField());
    f.CariGrid->setMarqueeStyle(3);
    f.SwipeStartRow = 0;
    f.SwipeEndRow = 0;
}

void CustomerList::CariHesCmd_Click()
{
    m_form.CariHesCmd->setEnabled(false);
    m_printing.Command5_Click(1);
}

void CustomerList::CariCmd_Click(int index)
{
    if (index == 1) {
        m_form.Command5.at(2)->setText(QStringLiteral("Yazdır"));
        m_printing.Command5_Click(2);
    }
    m_form.CariFrame->hide();
}

void CustomerList::VzgCmd_Click()
{
    shell::Screen &f = m_form;
    common::ResumeNext({[&] { f.HareketData->setRecordSource(journalOf(selectedCode())); }});
    f.Command5.at(1)->setEnabled(true);
    f.Command5.at(2)->setText(QStringLiteral("Tümünü Yazdır"));
    m_printing.Command1_Click();
}

void CustomerList::Label15_Click()
{
    m_form.Vadefrm->hide();
}

void CustomerList::Vadefrm_Click()
{
    m_form.Vadefrm->hide();
}

void CustomerList::Vadefrm_MouseDown(double x, double y)
{
    VadeDragX = x;
    VadeDragY = y;
}

void CustomerList::Vadefrm_MouseUp(double x, double y)
{
    if (VadeDragX == 0 && VadeDragY == 0)
        return;
    QFrame *popup = m_form.Vadefrm;
    popup->move(popup->pos() + QPoint(qRound(x - VadeDragX), qRound(y - VadeDragY)));
    VadeDragX = x;
    VadeDragY = y;
}

bool CustomerList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_form.Vadefrm)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        const QPointF at = static_cast<QMouseEvent *>(event)->position();
        Vadefrm_MouseDown(at.x(), at.y());
    } else if (event->type() == QEvent::MouseButtonRelease) {
        auto *release = static_cast<QMouseEvent *>(event);
        const QPointF at = release->position();
        Vadefrm_MouseUp(at.x(), at.y());
        if (release->button() == Qt::LeftButton)
            Vadefrm_Click();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace catalogue
