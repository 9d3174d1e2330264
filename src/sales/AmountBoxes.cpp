/*
 * Reacts to the change, click, focus and key events of the four boxes and keeps their texts, the
 * OK button and the line amount in step. Text2_Change is the centre: it writes back into the
 * boxes, and each write that alters a text runs it again until nothing differs. Typed characters
 * pass the key filter in Text2_KeyPress, and pasted ones pass the same filter in pasteFiltered,
 * which the event filter calls in place of the box's own paste. The event filter also records why
 * the focus left, and the LostFocus connection consumes that record.
 */
#include "sales/AmountBoxes.h"

#include "common/BusyStates.h"
#include "common/KeyCodes.h"
#include "core/base/AmountHelpers.h"
#include "core/base/JournalKinds.h"
#include "platform/db/controls/DataControl.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/devices/SoundPlayer.h"
#include "platform/ui/DBGrid.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "sales/SerialEntry.h"
#include "shell/KeyFilters.h"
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

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

#include <optional>
#include <utility>

namespace sales {

namespace {

// The values are positions in Text2 and also index kCaptionOf, so all three must change together.
enum Box { Price = 0, Quantity = 1, Collection = 2, Discount = 3 };
using common::keys::kEnter;
const QColor kYellow(255, 255, 0);
const QColor kGreen(0, 255, 0);
// The caption beside each box: price level, unit, collection, discount.
constexpr int kCaptionOf[] = {2, 3, 5, 6};

// The first list price of the product the line is on, when the product list stands on one.
std::optional<double> currentListPrice(db::DataControl &products)
{
    // A control without a recordset, a closed recordset and a position before the first or after
    // the last row all count as no product.
    if (!products.hasRecordset())
        return std::nullopt;
    const std::shared_ptr<db::Recordset> rows = products.Recordset();
    if (!rows->isOpen() || rows->Bof() || rows->Eof())
        return std::nullopt;
    const QVariant price = rows->value(QStringLiteral("Fiyat"));
    // A price that is not numeric becomes 0, which belowMinimumCorrected treats like a missing
    // list price.
    return vb::IsNumeric(price) ? vb::CDbl(price) : 0.0;
}

} // namespace

AmountBoxes::AmountBoxes(const Areas &areas, SerialEntry &serials)
    : m_entry(areas.entry), m_header(areas.header), m_customers(areas.customers), m_state(areas.state),
      m_data(areas.data), m_window(areas.window), m_serials(serials)
{
    for (int i = 0; i < int(m_entry.Text2.size()); ++i) {
        shell::TextBox *box = m_entry.Text2.at(i);
        connect(box, &QLineEdit::textChanged, this, [this, i] { Text2_Change(i); });
        connect(box, &shell::TextBox::Click, this, [this, i] { Text2_Click(i); });
        connect(box, &shell::TextBox::GotFocus, this, [this, i] { Text2_GotFocus(i); });
        connect(box, &shell::TextBox::KeyPress, this, [this, i](int &keyAscii) { Text2_KeyPress(i, keyAscii); });
        // Another window or a popup taking the focus is no departure from the box; the filter notes the reason.
        connect(box, &shell::TextBox::LostFocus, this, [this, i] {
            // exchange() reads the flag and clears it in one step, so one window switch excuses
            // one focus loss and the next real departure counts again.
            if (!std::exchange(m_windowFocusOut, false))
                Text2_LostFocus(i);
        });
        // An event filter sees the focus-out before the box does, so the flag is already set when
        // LostFocus arrives.
        box->installEventFilter(this);
        // Dropped text would bypass the key filter. The discount box has no such filter and keeps
        // its drops.
        if (i != Discount)
            box->setAcceptDrops(false);
    }
}

double AmountBoxes::amountOf(const QString &text)
{
    return core::AmountOf(text).value_or(0.0);
}

void AmountBoxes::Text2_Change(int index)
{
    // While the product list moves, none of the rules below run: an empty box stays empty and the
    // amount is not recalculated.
    if (m_state.BusyState == common::busy::kProductListMoving)
        return;
    shell::TextBox *box = m_entry.Text2.at(index);
    // Each write below runs this handler again for the new text, which does the rest.
    if (box->text().isEmpty()) {
        box->setText(QStringLiteral("0"));
        return;
    }
    // The corrected price has already gone through a nested run of this handler, so the outer run
    // must not continue with the old text.
    if (index == Price && belowMinimumCorrected())
        return;
    if (index != Discount) {
        const double quantity = amountOf(m_entry.Text2.at(Quantity)->text());
        const double collection = amountOf(m_entry.Text2.at(Collection)->text());
        // With quantity 0 and collection 25 the button is enabled; with both 0 it is disabled.
        // Under another caption its state is left alone.
        if (m_entry.Command2->text() == u"Tamam")
            m_entry.Command2->setEnabled(quantity + collection != 0);
        // QLineEdit signals textChanged when the text really differs, so the nested run ends once
        // the box holds its own formatted value.
        m_entry.Text2.at(Collection)->setText(vb::Format(collection, m_state.PriceFormat));
        // Quantity 3 at price 4 puts 12 here; EntryHeader::Label2_Change then gives it two
        // decimals.
        m_entry.Label2->setCaption(
            vb::CStr(amountOf(m_entry.Text2.at(Quantity)->text()) * amountOf(m_entry.Text2.at(Price)->text())));
    }
    box->setCursorPosition(int(box->text().size()));
}

bool AmountBoxes::belowMinimumCorrected()
{
    // A percentage of 0 or less switches the minimum price off.
    if (!(m_state.MinSalePercent > 0))
        return false;
    const std::optional<double> listPrice = currentListPrice(*m_data.StokData);
    if (!listPrice || *listPrice == 0)
        return false;
    shell::TextBox *box = m_entry.Text2.at(Price);
    const double price = amountOf(box->text());
    if (price >= *listPrice)
        return false;
    // With a list price of 200 and 10 percent the minimum is 200 - 10 * 200 / 100 = 180: a price
    // of 185 stands, 175 is replaced by 180.
    const double minimum = *listPrice - double(m_state.MinSalePercent) * *listPrice / 100;
    if (price >= minimum)
        return false;
    const QString corrected = vb::Format(minimum, m_state.PriceFormat);
    // A format that rounds the minimum down leaves the box as it is rather than rewriting it without end.
    if (corrected == box->text())
        return false;
    // This write runs Text2_Change for the new price before true is returned to the outer call.
    box->setText(corrected);
    return true;
}

void AmountBoxes::Text2_Click(int index)
{
    shell::ProgramState &state = shell::program();
    if (state.KeypadOpen)
        return;
    // With the customer list showing, the customer box must be filled; otherwise the product box
    // must be.
    const bool listMode = !m_customers.CariGrid->isHidden();
    if (m_entry.Text1.at(listMode ? 0 : 1)->text().isEmpty())
        return;
    state.KeypadOpen = true;
    m_window.showKeypad(true, [this, index] {
        if (!m_entry.Command2->isEnabled())
            return;
        const QWidget &window = m_window.mainWindow();
        // The focus is noted before the next line moves it to the button, because afterwards the
        // departure could no longer be recognised.
        const bool boxHadFocus = window.focusWidget() == m_entry.Text2.at(index);
        m_entry.Command2->setFocus();
        // While the keypad still holds the activation the move raises no focus-out; it is a departure all the same.
        if (boxHadFocus && !window.isActiveWindow())
            Text2_LostFocus(index);
    });
}

void AmountBoxes::Text2_GotFocus(int index)
{
    shell::program().InputTarget = float(index);
    for (int i = 0; i <= 6; ++i)
        shell::layout::paint(*m_header.Label1.at(i), QPalette::Window, kYellow);
    // The box index is translated first: quantity is box 1, but its caption is Label1(3).
    shell::layout::paint(*m_header.Label1.at(kCaptionOf[index]), QPalette::Window, kGreen);
    shell::TextBox *box = m_entry.Text2.at(index);
    box->setCursorPosition(int(box->text().size()));
}

void AmountBoxes::Text2_KeyPress(int index, int &keyAscii)
{
    shell::TextBox *box = m_entry.Text2.at(index);
    if (keyAscii == kEnter) {
        keyAscii = 0;
        // Enter is replaced by a Tab sent to the box, so Qt's own tab order decides where the
        // focus goes.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
        QCoreApplication::sendEvent(box, &tab);
        return;
    }
    if (index == Discount || keyAscii == 0)
        return;
    // The filter judges the key against the text already in the box and may hand back a different
    // key; 0 means refused.
    keyAscii = shell::AmountKey(box->text(), keyAscii);
    if (keyAscii == 0)
        devices::SoundPlayer::beep();
}

void AmountBoxes::Text2_LostFocus(int index)
{
    // The quantity is tested whichever of the four boxes is left, so leaving the price box can
    // open the serial entry too.
    if (amountOf(m_entry.Text2.at(Quantity)->text()) > 0 && shell::lineKind(m_entry) == core::kinds::kPurchase
        && m_state.SerialOnPurchase)
        m_serials.open();
    shell::TextBox *box = m_entry.Text2.at(index);
    // The box can still be empty here, because Text2_Change skips its own "0" while the product
    // list moves.
    if (box->text().isEmpty())
        box->setText(QStringLiteral("0"));
}

void AmountBoxes::pasteFiltered(int index, QClipboard::Mode mode)
{
    shell::TextBox *box = m_entry.Text2.at(index);
    // insert() is an edit made in code, so the read-only and disabled states have to be respected
    // here.
    if (box->isReadOnly() || !box->isEnabled())
        return;
    const QString pasted = QApplication::clipboard()->text(mode);
    for (const QChar c : pasted) {
        // A box holds one line: a pasted line ends at its line break.
        if (c == u'\r' || c == u'\n')
            return;
        // The box text is read again for each character, so a character is judged against what the
        // earlier ones left behind.
        const int key = shell::AmountKey(box->text(), vb::Asc(QString(c)));
        if (key == 0)
            devices::SoundPlayer::beep();
        else
            box->insert(vb::Chr(key));
    }
}

bool AmountBoxes::eventFilter(QObject *watched, QEvent *event)
{
    int index = -1;
    for (int i = 0; i < int(m_entry.Text2.size()); ++i) {
        if (watched == m_entry.Text2.at(i))
            index = i;
    }
    if (index < 0)
        return false;
    // This comes before the discount exit because a departure from the discount box needs its
    // reason recorded too.
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        m_windowFocusOut = reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
        return false;
    }
    if (index == Discount)
        return false;
    shell::TextBox *box = m_entry.Text2.at(index);
    switch (event->type()) {
    case QEvent::KeyPress:
        // Returning true keeps the event from the box, which would otherwise paste the text a
        // second time, unfiltered.
        if (static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste)) {
            pasteFiltered(index, QClipboard::Clipboard);
            return true;
        }
        return false;
    case QEvent::MouseButtonRelease:
        // On platforms with a mouse selection, QLineEdit pastes it when the middle button is
        // released, so that event is taken over as well.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton
            && QApplication::clipboard()->supportsSelection()) {
            pasteFiltered(index, QClipboard::Selection);
            return true;
        }
        return false;
    case QEvent::ContextMenu: {
        QMenu *menu = box->createStandardContextMenu();
        if (QAction *paste = menu->findChild<QAction *>(QStringLiteral("edit-paste"))) {
            // The menu entry loses its built-in paste and gets the filtered one. A menu without
            // the entry, as for a read-only box, is shown unchanged.
            paste->disconnect();
            connect(paste, &QAction::triggered, this, [this, index] { pasteFiltered(index, QClipboard::Clipboard); });
        }
        // popup() returns at once, so the menu has to free itself when it closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(static_cast<QContextMenuEvent *>(event)->globalPos());
        return true;
    }
    default:
        return false;
    }
}

} // namespace sales
