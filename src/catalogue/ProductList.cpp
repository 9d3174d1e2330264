#include "catalogue/ProductList.h"

#include "catalogue/HeaderSort.h"
#include "catalogue/RowDeletion.h"
#include "common/BusyStates.h"
#include "common/InputTargets.h"
#include "core/base/JournalKinds.h"
#include "common/KeyCodes.h"
#include "platform/db/DataControl.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/DBGrid.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Format.h"
#include "core/base/AmountHelpers.h"
#include "shell/EntryLineActions.h"
#include "shell/Screen.h"
#include "shell/KeyFilters.h"
#include "shell/Label.h"
#include "shell/LayoutHelpers.h"
#include "shell/ProgramState.h"
#include "shell/ScreenState.h"
#include "shell/TextBox.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QPushButton>

namespace catalogue {

namespace {

using common::keys::kDelete;
const QString kAllProducts = QStringLiteral("Select * From StokKartlar Where StokGizle=False Order By StokAdi ASC");

} // namespace

ProductList::ProductList(shell::Screen &form, shell::EntryLineActions &entryLine)
    : m_form(form), m_entryLine(entryLine)
{
    shell::Screen &f = m_form;
    connect(f.StokGrid, &ui::DBGrid::click, this, [this] { StokGrid_Click(); });
    connect(f.StokGrid, &ui::DBGrid::dblClick, this, [this] { StokGrid_DblClick(); });
    connect(f.StokGrid, &ui::DBGrid::gotFocus, this, [this] { StokGrid_GotFocus(); });
    connect(f.StokGrid, &ui::DBGrid::headClick, this, [this](int column) { StokGrid_HeadClick(column); });
    connect(f.StokGrid, &ui::DBGrid::keyDown, this, [this](int &keyCode, int shift) { StokGrid_KeyDown(keyCode, shift); });
    connect(f.StokGrid, &ui::DBGrid::rowColChange, this, [this](int, int) { StokGrid_RowColChange(); });
    for (int i = 0; i < int(f.StokNew.size()); ++i) {
        connect(f.StokNew.at(i), &QLineEdit::textChanged, this, [this, i] { StokNew_Change(i); });
        connect(f.StokNew.at(i), &shell::TextBox::GotFocus, this, [this, i] { StokNew_GotFocus(i); });
        connect(f.StokNew.at(i), &shell::TextBox::KeyPress, this,
                [this, i](int &keyAscii) { StokNew_KeyPress(i, keyAscii); });
    }
    for (int i = 0; i < int(f.StokNewCmd.size()); ++i)
        connect(f.StokNewCmd.at(i), &QPushButton::clicked, this, [this, i] { StokNewCmd_Click(i); });
    for (QLabel *caption : f.Label7) {
        caption->setMouseTracking(true);
        caption->installEventFilter(this);
    }
    connect(f.Stoktxt, &shell::TextBox::Click, this, [this] { Stoktxt_Click(); });
    connect(f.Stoktxt, &QLineEdit::textChanged, this, [this] { Stoktxt_Change(); });
    connect(f.Stoktxt, &shell::TextBox::GotFocus, this, [this] { Stoktxt_GotFocus(); });
}

QString ProductList::beginsWith(const QString &field, const QString &typed)
{
    return field + QStringLiteral(" Like ") + db::quote(db::likeEscapeLiterals(typed) + QLatin1Char('*'));
}

void ProductList::StokGrid_Click()
{
    shell::Screen &f = m_form;
    shell::program().InputTarget = common::input::kProductBox;
    const std::shared_ptr<db::Recordset> product = f.StokData->Recordset();
    if (product->RecordCount() > 0 && f.Text1.at(1)->text().isEmpty()) {
        f.Text1.at(1)->setText(product->value(QStringLiteral("StokAdi")).toString());
        if (f.MinSalePercent > 0) {
            const QVariant price = product->value(QStringLiteral("Fiyat"));
            const double off = vb::CDbl(common::CalcAmount(common::AmountProduct, price, f.Text2.at(3)->text()));
            const double listPrice = price.isNull() ? 0 : price.toDouble();
            f.Text2.at(0)->setText(vb::Format(listPrice - off / 100, f.PriceFormat));
            f.Text2.at(1)->setText(QStringLiteral("1"));
        }
    }
    f.HareketGrid->setToolTip(QString());
}

void ProductList::StokGrid_DblClick()
{
    m_entryLine.Text2_Click(1);
    m_form.Text2.at(1)->setFocus();
}

void ProductList::StokGrid_GotFocus()
{
    shell::Screen &f = m_form;
    QFont measuring = f.Label6->font();
    measuring.setFamily(f.StokGrid->font().family());
    measuring.setPointSizeF(f.StokGrid->font().pointSizeF());
    f.Label6->setFont(measuring);
    f.CorrectionDigerId.clear();
    shell::setTotalContext(f, shell::TotalContext::EntryLine);
    f.Command3->setText(QStringLiteral("Çıkış"));
    f.Command2->setText(QStringLiteral("Tamam"));
    if (f.keyboardLoaded()) {
        shell::program().KeyboardOpen = false;
        f.unloadKeyboard();
    }
    for (int i = 0; i <= 6; ++i)
        shell::layout::paint(*f.Label1.at(i), QPalette::Window, QColor(255, 255, 0));
    shell::layout::paint(*f.Label4, QPalette::Window, QColor(255, 255, 0));
    QPalette kind = f.Label4->palette();
    kind.setColor(QPalette::WindowText, QColor(0, 0, 0));
    f.Label4->setPalette(kind);
    shell::setLineKind(f, common::kinds::kSale);
    f.Label1.at(7)->setCaption(QStringLiteral("Bakiye"));
    f.StokGrid->setMarqueeStyle(f.StokData->Recordset()->RecordCount() > 0 ? 3 : 5);
    f.HareketGrid->setMarqueeStyle(5);
    // The stock view's rows carry no balance: the display keeps what it shows.
    if (f.StokChk->isChecked())
        return;
    const std::shared_ptr<db::Recordset> card = f.CariData->Recordset();
    if (card->RecordCount() > 0)
        f.Label5->setCaption(vb::CStr(card->value(QStringLiteral("Bakiye"))));
}

void ProductList::StokGrid_HeadClick(int column)
{
    shell::Screen &f = m_form;
    if (column == 0 || column == 1)
        resortList(*f.StokData, column == 0 ? QStringLiteral("StokKod") : QStringLiteral("StokAdi"));
    f.StokGrid->setMarqueeStyle(3);
    f.SwipeStartRow = 0;
    f.SwipeEndRow = 0;
}

void ProductList::StokGrid_KeyDown(int &keyCode, int)
{
    if (keyCode != kDelete)
        return;
    keyCode = 0;
    deleteRowOnRequest(*m_form.StokData, m_form.Silme->isChecked());
}

void ProductList::StokGrid_RowColChange()
{
    shell::Screen &f = m_form;
    f.SwipeStartRow = 0;
    if (f.Command3->isEnabled())
        return;
    const std::shared_ptr<db::Recordset> product = f.StokData->Recordset();
    if (product->RecordCount() > 0)
        f.Text2.at(0)->setText(vb::CStr(product->value(QStringLiteral("Fiyat"))));
}

void ProductList::openNewProduct()
{
    shell::Screen &f = m_form;
    f.StokGiris->show();
    f.StokGiris->raise();
    f.StokNew.at(0)->setText(f.FindText);
    f.StokNew.at(1)->setText(f.FindText);
    f.StokNew.at(0)->setFocus();
}

void ProductList::StokNew_Change(int)
{
    shell::Screen &f = m_form;
    f.StokNewCmd.at(1)->setEnabled(!f.StokNew.at(0)->text().isEmpty() && !f.StokNew.at(1)->text().isEmpty());
}

void ProductList::StokNew_GotFocus(int index)
{
    m_form.StokNew.at(index)->selectAll();
    shell::program().InputTarget = float(index);
}

void ProductList::StokNew_KeyPress(int index, int &keyAscii)
{
    if (index <= 1)
        keyAscii = shell::RejectWildcardKey(keyAscii);
}

void ProductList::StokNewCmd_Click(int index)
{
    // "Kaydet" stores nothing: product cards come from the stock receipt and the transfer program.
    if (index != 0)
        return;
    m_form.StokGiris->hide();
    m_form.Text1.at(1)->setFocus();
}

void ProductList::Label7_MouseMove(int index)
{
    shell::Screen &f = m_form;
    if (index < 3 || index > 5) {
        f.Combo1->hide();
        return;
    }
    f.Combo1->move(f.Combo1->x(), f.Label7.at(index)->y());
    f.Combo1->show();
}

void ProductList::Stoktxt_Click()
{
    shell::Screen &f = m_form;
    shell::ProgramState &state = shell::program();
    if (!state.KeyboardOpen) {
        state.KeyboardOpen = true;
        f.BusyState = common::busy::kBulkWork;
        f.CariData->setRecordSource(kAllProducts);
        try {
            f.CariData->Refresh();
        } catch (const std::exception &) {
            // The list shows nothing until the next search.
        }
        f.Stoktxt->setText(QString());
        f.showKeyboard();
        f.BusyState = common::busy::kIdle;
        return;
    }
    if (f.keyboardLoaded())
        f.unloadKeyboard();
    f.BusyState = common::busy::kBulkWork;
    state.KeyboardOpen = false;
    f.FindText = f.Stoktxt->text();
    f.CariData->setRecordSource(QStringLiteral("Select * From StokKartlar Where StokGizle=False And ")
                                + beginsWith(QStringLiteral("StokAdi"), f.FindText)
                                + QStringLiteral(" Order By StokAdi ASC"));
    try {
        f.CariData->Refresh();
        const std::shared_ptr<db::Recordset> rows = f.CariData->Recordset();
        if (rows->FindFirst(beginsWith(QStringLiteral("StokAdi"), f.Stoktxt->text())))
            f.Stoktxt->setText(rows->value(QStringLiteral("StokAdi")).toString());
    } catch (const std::exception &) {
        // A search that cannot run leaves the list empty.
    }
    f.CariGrid->setFocus();
    f.BusyState = common::busy::kIdle;
}

void ProductList::Stoktxt_Change()
{
    shell::Screen &f = m_form;
    const QString typed = f.Stoktxt->text();
    if (typed.trimmed().isEmpty())
        return;
    const QString field = f.CiroChk->isChecked() ? QStringLiteral("StokAd") : QStringLiteral("StokAdi");
    try {
        f.CariData->Recordset()->FindFirst(beginsWith(field, typed));
    } catch (const std::exception &) {
        // A list without that field finds nothing; the current row stays.
    }
}

void ProductList::Stoktxt_GotFocus()
{
    m_form.Stoktxt->selectAll();
}

bool ProductList::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove) {
        for (int i = 0; i < int(m_form.Label7.size()); ++i) {
            if (watched == m_form.Label7.at(i))
                Label7_MouseMove(i);
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace catalogue
