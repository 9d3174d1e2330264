#include "sales/EntryHeader.h"

#include "catalogue/CustomerList.h"
#include "common/BusyStates.h"
#include "common/DataRefresh.h"
#include "core/base/JournalKinds.h"
#include "core/base/ResumeNext.h"
#include "platform/db/DataControl.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/io/Clock.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/Waits.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Format.h"
#include "shell/BarcodeReaderLink.h"
#include "shell/CustomerQuery.h"
#include "shell/Screen.h"
#include "shell/Label.h"
#include "shell/LayoutHelpers.h"
#include "shell/OptionSettings.h"
#include "shell/ScreenState.h"
#include "shell/TextBox.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QScopeGuard>

#include <stdexcept>

namespace sales {

namespace {

const QColor kYellow(255, 255, 0);

const QString kWalkIn = QStringLiteral("Muhtelif Müşteri");
const QString kQuantityHint = QStringLiteral(" Miktar Formatı Değiştrimek İçin Miktar Yazısına Klik Atın ");

enum HeaderLabel { Mode = 0, SearchMode = 1, PriceLevel = 2, Quantity = 3, Collection = 5, Discount = 6 };

QString journalOldestFirst(const QString &cariKod)
{
    return QStringLiteral("Select * From Datam Where CariKod=") + db::quote(cariKod)
        + QStringLiteral(" Order By Tarih Asc");
}

QString cardText(const shell::Screen &f, const QString &field)
{
    return vb::CStr(f.CariData->Recordset()->value(field));
}

bool hasRows(const db::DataControl &control)
{
    return control.Recordset()->RecordCount() > 0;
}

} // namespace

EntryHeader::EntryHeader(shell::Screen &form)
    : m_form(form)
{
    shell::Screen &f = m_form;
    for (int i = 0; i < int(f.Label1.size()); ++i)
        connect(f.Label1.at(i), &shell::Label::Click, this, [this, i] { Label1_Click(i); });
    connect(f.Label3, &shell::Label::Click, this, [this] { Label3_Click(); });
    connect(f.Label4, &shell::Label::Click, this, [this] { Label4_Click(); });
    connect(f.Label5, &shell::Label::Click, this, [this] { Label5_Click(); });
    connect(f.Label2, &shell::Label::Change, this, [this] { Label2_Change(); });
    connect(f.Label11, &shell::Label::Change, this, [this] { Label11_Change(); });
}

QString EntryHeader::dayCriterion(const QDate &day)
{
    const QString date = day.toString(QStringLiteral("MM/dd/yyyy"));
    return QStringLiteral("Tarih>=#%1 00:00:00# And Tarih<=#%1 23:59:59#").arg(date);
}

EntryHeader::Level EntryHeader::nextPriceLevel(const QString &caption, const std::array<double, 4> &levels)
{
    Level next{caption, 0};
    if (caption == u"1.Fiyat")
        next = {QStringLiteral("2.Fiyat"), levels[1]};
    else if (caption == u"2.Fiyat")
        next = {QStringLiteral("3.Fiyat"), levels[2]};
    else if (caption == u"3.Fiyat")
        next = {QStringLiteral("Özel"), levels[3]};
    else if (caption == u"Özel")
        next = {QStringLiteral("1.Fiyat"), levels[0]};
    if (next.price == 0 && levels[3] != 0)
        next = {QStringLiteral("Özel"), levels[3]};
    else if (next.price == 0)
        next = {QStringLiteral("1.Fiyat"), levels[0]};
    return next;
}

void EntryHeader::focusLater(QWidget *control)
{
    m_afterEnable.push_back([control] { control->setFocus(); });
}

void EntryHeader::enableWindow()
{
    shell::Screen &f = m_form;
    f.setEnabled(true);
    // A disabled window takes no focus: the moves asked for meanwhile are made now.
    const std::vector<std::function<void()>> pending = std::move(m_afterEnable);
    m_afterEnable.clear();
    for (const auto &step : pending)
        common::ResumeNext({step});
}

void EntryHeader::Label1_Click(int index)
{
    shell::Screen &f = m_form;
    m_afterEnable.clear();
    common::ResumeNext({
        [&] { shell::setBarcodeReaderOn(f.BarScanner, false); },
        [&] {
            f.Label1.at(index)->setEnabled(false);
            f.Label1.at(index)->setEnabled(true);
        },
        [&] { ui::doEvents(); },
        [&] { f.setEnabled(false); },
    });
    // Whatever fails below, the window is usable again afterwards.
    const auto enable = qScopeGuard([this] { enableWindow(); });

    switch (index) {
    case SearchMode:
        searchModeTap();
        break;
    case PriceLevel:
        priceLevelTap();
        break;
    case Quantity:
    case Collection:
    case Discount:
        common::ResumeNext({[&] { focusLater(f.Text2.at(index == Quantity ? 1 : index == Collection ? 2 : 3)); }});
        break;
    case Mode:
        if (!modeTap())
            return;
        common::ResumeNext({
            [&] { f.unloadKeypad(); },
            [&] {
                if (!f.CariGrid->isHidden()) {
                    common::ResumeNext({
                        [&] { f.Label1.at(Mode)->setCaption(QStringLiteral(" Satış")); },
                        [&] { f.Command1->setText(QStringLiteral("Yazdır")); },
                        [&] { f.Label1.at(Mode)->setEnabled(true); },
                    });
                    return;
                }
                common::ResumeNext({
                    [&] { f.Label1.at(Mode)->setCaption(QStringLiteral(" Müşteri")); },
                    [&] {
                        if (shell::searchMode(f) != shell::kBarcodeSearch)
                            return;
                        f.Text1.at(1)->setText(QString());
                        focusLater(f.Text1.at(1));
                    },
                });
            },
        });
        break;
    default:
        break;
    }
}

void EntryHeader::searchModeTap()
{
    shell::Screen &f = m_form;
    if (!f.FindText.isEmpty()) {
        common::ResumeNext({[&] {
            const QString criteria = QStringLiteral("StokAdi Like ") + db::quote(db::likeEscapeLiterals(f.FindText));
            const std::shared_ptr<db::Recordset> products = f.StokData->Recordset();
            if (!products->FindNext(criteria) && !products->FindFirst(criteria))
                f.FindText.clear();
        }});
    } else {
        common::ResumeNext({
            [&] {
                const QString mode =
                    shell::searchMode(f) == shell::kProductSearch ? shell::kBarcodeSearch : shell::kProductSearch;
                shell::setSearchMode(f, mode);
                shell::OptionSettings().saveText(QStringLiteral("Size"), QStringLiteral("Label1"), mode);
            },
            [&] { f.Text1.at(1)->setText(QString()); },
        });
    }
    focusLater(f.Text1.at(1));
}

void EntryHeader::priceLevelTap()
{
    shell::Screen &f = m_form;
    common::ResumeNext({[&] {
        if (f.Text1.at(1)->text().isEmpty())
            return;
        const Level next = nextPriceLevel(f.Label1.at(PriceLevel)->Caption(), f.PriceLevels);
        f.Label1.at(PriceLevel)->setCaption(next.caption);
        f.Text2.at(0)->setText(vb::Format(next.price, f.PriceFormat));
        focusLater(f.Text2.at(0));
    }});
    m_afterEnable.push_back([&f] { f.Text2.at(0)->setSelection(0, int(f.Text2.at(0)->text().size())); });
}

bool EntryHeader::modeTap()
{
    shell::Screen &f = m_form;
    common::ResumeNext({[&] { f.Text2.at(2)->setText(QStringLiteral("0")); }});
    if (f.CariData->RecordSource().contains(QStringLiteral("Gurup='Toptan"))) {
        common::ResumeNext({
            [&] { f.CariData->setRecordSource(shell::CustomerQuery::allGroups()); },
            [&] { f.BusyState = common::busy::kJournalListMoving; },
            [&] { f.CariData->Refresh(); },
            [&] { f.Text1.at(0)->setText(QString()); },
            [&] { f.BusyState = common::busy::kIdle; },
            [&] { f.Label1.at(Collection)->setCaption(QStringLiteral(" Tahsilat")); },
            [&] { f.Label1.at(Mode)->setCaption(QStringLiteral(" Müşteri")); },
            [&] { f.Vadefrm->hide(); },
        });
        return false;
    }
    f.CurrentReceiptNo.clear();
    bool found = false;
    common::ResumeNext({[&] {
        found = f.CariData->Recordset()->FindFirst(QStringLiteral("Unvan=") + db::quote(f.Text1.at(0)->text()));
    }});
    if (!found)
        return false;
    common::ResumeNext({
        [&] { f.Command2->setText(QStringLiteral("Tamam")); },
        [&] { f.HareketGrid->setToolTip(kQuantityHint); },
        [&] {
            if (f.Text1.at(0)->text().isEmpty() && !f.CariGrid->isHidden())
                f.Text1.at(0)->setText(cardText(f, QStringLiteral("Unvan")));
        },
    });
    if (!f.CariGrid->isHidden())
        openEntryLine();
    else
        backToList();
    common::ResumeNext({
        [&] {
            if (!f.CariGrid->isHidden())
                f.CariHarData->Refresh();
        },
        [&] {
            if (!f.CariGrid->isHidden())
                f.StokHarData->Refresh();
        },
        [&] { ui::doEvents(); },
    });
    return true;
}

void EntryHeader::openEntryLine()
{
    shell::Screen &f = m_form;
    const auto barcodeMode = [&f] { return shell::searchMode(f).contains(QStringLiteral("Barkod")); };
    // During an upload BusyState holds the transfer's state; the line is not opened under it.
    if (f.BusyState != common::busy::kFtpConnected) {
        common::ResumeNext({
            [&] { f.BusyState = common::busy::kIdle; },
            [&] { f.CurrentCariKod = cardText(f, QStringLiteral("CariKod")); },
            [&] { f.CariGrid->hide(); },
            [&] { ui::doEvents(); },
            [&] { shell::setTotalContext(f, shell::TotalContext::EntryLine); },
            [&] {
                f.HareketData->setRecordSource(catalogue::CustomerList::journalOf(cardText(f, QStringLiteral("CariKod"))));
                common::BofEof(*f.HareketData);
            },
            [&] { ShowOpenSales(); },
            [&] { f.Label5->setCaption(cardText(f, QStringLiteral("Bakiye"))); },
            // The product list stays quiet in barcode mode until a code is entered.
            [&] {
                if (barcodeMode())
                    f.BusyState = common::busy::kProductListMoving;
            },
            [&] { f.StokData->Refresh(); },
            [&] { f.Frame2->raise(); },
            [&] { ResetEntryLine(); },
            [&] {
                if (cardText(f, QStringLiteral("Unvan")).contains(kWalkIn))
                    f.Command1->setText(QStringLiteral("Tahsilat"));
            },
            [&] {
                if (barcodeMode()) {
                    f.Text1.at(1)->setText(QString());
                    f.Label11->setCaption(QString());
                    focusLater(f.Text1.at(1));
                } else {
                    focusLater(f.StokGrid);
                }
            },
        });
    }
    common::ResumeNext({
        [&] { f.StokGrid->setMarqueeStyle(hasRows(*f.StokData) ? 3 : 5); },
        [&] { shell::setBarcodeReaderOn(f.BarScanner, true); },
    });
}

void EntryHeader::backToList()
{
    shell::Screen &f = m_form;
    common::ResumeNext({
        [&] { f.StokGrid->setMarqueeStyle(5); },
        [&] { f.CariGrid->show(); },
        [&] { shell::setTotalContext(f, shell::TotalContext::CustomerList); },
        [&] { f.Text1.at(0)->show(); },
        [&] { f.Text2.at(3)->setText(QStringLiteral("0")); },
        [&] { f.Label5->setCaption(cardText(f, QStringLiteral("Bakiye"))); },
        [&] { f.Frame2->hide(); },
    });
}

void EntryHeader::ResetEntryLine()
{
    shell::Screen &f = m_form;
    f.Frame2->setVisible(f.CariGrid->isHidden());
    // The name is cut from the end until it fits with two blanks to spare.
    QString name = f.Text1.at(0)->text();
    const QFontMetrics metrics = f.fontMetrics();
    while (!name.isEmpty() && metrics.horizontalAdvance(name + QStringLiteral("  ")) > f.Label8->width())
        name.chop(1);
    f.Label8->setCaption(name);
    f.Text1.at(0)->hide();
    ui::doEvents();
    shell::layout::paint(*f.Label4, QPalette::Window, kYellow);
    shell::layout::paint(*f.Label4, QPalette::WindowText, Qt::black);
    shell::setLineKind(f, common::kinds::kSale);
    f.Text2.at(1)->setText(QStringLiteral("0"));
    f.Label2->setCaption(QStringLiteral("0.00"));
}

std::optional<double> EntryHeader::sumOf(const QString &journalFile, const QString &query,
                                         const QVariantList &parameters)
{
    shell::Screen &f = m_form;
    f.AdoConn = std::make_unique<db::Database>(journalFile);
    const auto close = qScopeGuard([&f] {
        common::ResumeNext({
            [&] {
                if (f.AdoRs)
                    f.AdoRs->Close();
            },
            [&] { f.AdoConn->Close(); },
        });
    });
    f.AdoRs.reset();
    f.AdoRs = f.AdoConn->OpenRecordset(query, parameters);
    const QVariant sum = f.AdoRs->RecordCount() > 0 ? f.AdoRs->value(0) : QVariant();
    if (sum.isNull())
        return std::nullopt;
    return vb::CDbl(sum);
}

void EntryHeader::ShowOpenSales()
{
    shell::Screen &f = m_form;
    common::ResumeNext({
        [&] { f.DateCriterion = dayCriterion(io::Clock::today()); },
        [&] {
            if (!hasRows(*f.HareketData))
                return;
            const std::optional<double> open = sumOf(
                f.HareketData->DatabaseName(),
                QStringLiteral("Select Sum(Tutar) From Datam Where ") + f.DateCriterion
                    + QStringLiteral(" And CariAd=? And Durum='Satış' And Tahsilat=0"),
                {f.Text1.at(0)->text()});
            // An empty sum cannot be shown: the display keeps what it had.
            if (open)
                f.Label5->setCaption(vb::CStr(*open));
        },
        [&] { f.HareketGrid->Refresh(); },
    });
}

void EntryHeader::Label5_Click()
{
    shell::Screen &f = m_form;
    try {
        const bool journalContext = shell::inJournalContext(f);
        if (journalContext && hasRows(*f.HareketData)) {
            const QVariant when = f.HareketData->Recordset()->value(QStringLiteral("Tarih"));
            if (vb::IsDate(when)) {
                f.DateCriterion = dayCriterion(vb::CDate(when).date());
                const std::optional<double> sales = sumOf(
                    f.GunData->DatabaseName(),
                    QStringLiteral("Select Sum(Tutar) From Datam Where CariKod=? And Durum='Satış' And ")
                        + f.DateCriterion,
                    {cardText(f, QStringLiteral("CariKod"))});
                f.Label5->setCaption(vb::Format(sales.value_or(0), f.PriceFormat));
            }
        }
        f.Text2.at(2)->setText(f.Label5->Caption());
    } catch (const std::exception &error) {
        ui::MsgBox(QStringLiteral("Günlük toplam okunamadı:\n%1").arg(QString::fromStdString(error.what())),
                   ui::vbExclamation, QStringLiteral("Dikkat"));
    }
}

void EntryHeader::Label3_Click()
{
    shell::Label &payment = *m_form.Label3;
    const QString caption = payment.Caption();
    if (caption == u"Nakit")
        payment.setCaption(QStringLiteral("Kredi Kartı"));
    else if (caption == u"Kredi Kartı")
        payment.setCaption(QStringLiteral("Çek"));
    else if (caption == u"Çek")
        payment.setCaption(QStringLiteral("Senet"));
    else
        payment.setCaption(QStringLiteral("Nakit"));
}

void EntryHeader::Label4_Click()
{
    shell::Screen &f = m_form;
    shell::layout::paint(*f.Label4, QPalette::Window, kYellow);
    shell::layout::paint(*f.Label4, QPalette::WindowText, Qt::black);
    const QString kind = shell::lineKind(f);
    if (kind == common::kinds::kSale)
        shell::setLineKind(f, common::kinds::kReturn);
    else if (kind == common::kinds::kReturn)
        shell::setLineKind(f, common::kinds::kPurchase);
    else
        shell::setLineKind(f, common::kinds::kSale);
    f.Frame4->hide();
    f.StokGrid->setFocus();
    // Without a current card there is no customer journal to list.
    if (!hasRows(*f.CariData))
        return;
    try {
        f.HareketData->setRecordSource(journalOldestFirst(cardText(f, QStringLiteral("CariKod"))));
        common::BofEof(*f.HareketData);
        f.HareketGrid->setMarqueeStyle(5);
    } catch (const std::exception &error) {
        ui::MsgBox(QStringLiteral("Cari hareketleri okunamadı:\n%1").arg(QString::fromStdString(error.what())),
                   ui::vbExclamation, QStringLiteral("Dikkat"));
    }
}

void EntryHeader::Label11_Change()
{
    shell::Screen &f = m_form;
    const QString code = f.Label11->Caption();
    if (code.isEmpty())
        return;
    shell::TextBox *product = f.Text1.at(1);
    product->setText(code);
    product->setFocus();
    // The code is entered as if typed: the product box's own Enter handling looks it up.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(product, &enter);
}

void EntryHeader::Label2_Change()
{
    shell::Label &amount = *m_form.Label2;
    if (vb::IsNumeric(amount.Caption()))
        amount.setCaption(vb::Format(vb::CDbl(amount.Caption()), QStringLiteral("#,##0.00")));
}

void EntryHeader::Label5_Change()
{
    shell::Label &total = *m_form.Label5;
    if (vb::IsNumeric(total.Caption()))
        total.setCaption(vb::Format(vb::CDbl(total.Caption()), QStringLiteral("Standard")));
}

} // namespace sales
