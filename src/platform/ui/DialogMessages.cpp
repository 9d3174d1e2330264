/*
 * Turns a ShownBox into a modal Qt dialog over the active window and maps the user's action back
 * to the value the caller expects. A message box gets one button per code from answersFor, and the
 * clicked button is looked up again to find its code. Input boxes return the typed text, while
 * printer boxes are handed on to PrinterChoiceDialog.
 */
#include "platform/ui/DialogMessages.h"

#include "platform/ui/PrinterChoiceDialog.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <map>

namespace ui {

namespace {

QMessageBox::Icon iconFor(int icon)
{
    switch (icon) {
    case vbCritical:
        return QMessageBox::Critical;
    case vbQuestion:
        return QMessageBox::Question;
    case vbExclamation:
        return QMessageBox::Warning;
    case vbInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

QMessageBox::ButtonRole roleFor(int answer)
{
    switch (answer) {
    case vbCancel:
        return QMessageBox::RejectRole;
    case vbYes:
        return QMessageBox::YesRole;
    case vbNo:
        return QMessageBox::NoRole;
    case vbAbort:
        return QMessageBox::DestructiveRole;
    // OK, Retry and Ignore share this role, so a role can't identify an answer; showMessage maps
    // each button to its code instead.
    default:
        return QMessageBox::AcceptRole;
    }
}

} // namespace

QString DialogMessages::buttonText(int answer)
{
    switch (answer) {
    case vbOK:
        return QStringLiteral("Tamam");
    case vbCancel:
        return QStringLiteral("İptal");
    case vbAbort:
        return QStringLiteral("Durdur");
    case vbRetry:
        return QStringLiteral("Yeniden Dene");
    case vbIgnore:
        return QStringLiteral("Yoksay");
    case vbYes:
        return QStringLiteral("Evet");
    case vbNo:
        return QStringLiteral("Hayır");
    default:
        return {};
    }
}

int DialogMessages::showMessage(const ShownBox &box)
{
    QMessageBox dialog(iconFor(box.icon()), box.title, box.prompt, QMessageBox::NoButton, QApplication::activeWindow());
    const QList<int> answers = answersFor(box.buttons());
    std::map<QAbstractButton *, int> answerOf;
    // Kept in answersFor's order, because the dialog may arrange its buttons by role while the
    // default button is counted in this order.
    QList<QPushButton *> inOrder;
    QPushButton *escape = nullptr;
    for (const int answer : answers) {
        QPushButton *button = dialog.addButton(buttonText(answer), roleFor(answer));
        answerOf[button] = answer;
        inOrder << button;
        if (answer == vbCancel || answers.size() == 1)
            escape = button;
    }
    // A style can ask for a button the set lacks: vbYesNo with vbDefaultButton3 gives min(2, 1) =
    // 1, so No becomes the default.
    const int defaultIndex = std::min<int>(box.defaultButton(), int(answers.size()) - 1);
    dialog.setDefaultButton(inOrder.at(defaultIndex));
    if (escape)
        dialog.setEscapeButton(escape);
    dialog.exec();
    // When the dialog ends without a recorded button, the answer is vbCancel, even for a set that
    // has no Cancel.
    const auto it = answerOf.find(dialog.clickedButton());
    return it != answerOf.end() ? it->second : vbCancel;
}

QString DialogMessages::showInput(const ShownBox &box)
{
    if (box.kind == BoxKind::Printer)
        return PrinterChoiceDialog::choose(box, QApplication::activeWindow());
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(box.title);
    dialog.setLabelText(box.prompt);
    dialog.setTextValue(box.defaultText);
    dialog.setTextEchoMode(box.password ? QLineEdit::Password : QLineEdit::Normal);
    if (box.password) {
        // Users know a password box by its asterisks; the platform's mask character may be a dot.
        if (auto *edit = dialog.findChild<QLineEdit *>())
            edit->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    }
    dialog.setOkButtonText(buttonText(vbOK));
    dialog.setCancelButtonText(buttonText(vbCancel));
    if (box.xPos >= 0) {
        // The dialog hasn't been shown yet, so it is sized first to give a usable height; with the
        // screen's centre at 540 and a height of 120, the top becomes 480.
        dialog.adjustSize();
        const QScreen *screen = dialog.screen();
        const int top = screen ? screen->availableGeometry().center().y() - dialog.height() / 2 : dialog.y();
        dialog.move(box.xPos, top);
    }
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

} // namespace ui
