#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace ui {

// Message-box styles and answers, with the forms runtime's values so that styles read as the programs were written
// ("vbYesNo + vbQuestion").
inline constexpr int vbOKOnly = 0;
inline constexpr int vbOKCancel = 1;
inline constexpr int vbAbortRetryIgnore = 2;
inline constexpr int vbYesNoCancel = 3;
inline constexpr int vbYesNo = 4;
inline constexpr int vbRetryCancel = 5;
inline constexpr int vbCritical = 16;
inline constexpr int vbQuestion = 32;
inline constexpr int vbExclamation = 48;
inline constexpr int vbInformation = 64;
inline constexpr int vbDefaultButton1 = 0;
inline constexpr int vbDefaultButton2 = 256;
inline constexpr int vbDefaultButton3 = 512;

inline constexpr int vbOK = 1;
inline constexpr int vbCancel = 2;
inline constexpr int vbAbort = 3;
inline constexpr int vbRetry = 4;
inline constexpr int vbIgnore = 5;
inline constexpr int vbYes = 6;
inline constexpr int vbNo = 7;

// Printer: the printer choice, an input box whose text is "<printer>;<paper number>;<orientation>" (see
// ChoosePrinterBox).
enum class BoxKind { Message, Input, Printer };

// One box as it was asked for: what the user would have seen.
struct ShownBox
{
    BoxKind kind = BoxKind::Message;
    QString prompt;
    QString title;        // as shown: the program's name when the caller gave none
    int style = vbOKOnly; // message boxes: buttons + icon + default button
    QString defaultText;  // input boxes
    bool password = false;
    int xPos = -1;       // input boxes: left edge on the screen in pixels; -1 centres the box
    QStringList choices; // printer choice: the printers offered, in their order

    int buttons() const { return style & 0x7; }
    int icon() const { return style & 0x70; }
    // 0 for the first button, 1 for the second, 2 for the third.
    int defaultButton() const { return (style >> 8) & 0x3; }
};

// The answers each button set allows, in the order the buttons are shown.
QList<int> answersFor(int buttons);

// Whoever answers the boxes: real dialogs in the programs, a script in the tests.
class MessageHandler
{
public:
    virtual ~MessageHandler() = default;
    // Returns one of vbOK ... vbNo.
    virtual int showMessage(const ShownBox &box) = 0;
    // Returns the text entered, "" when cancelled.
    virtual QString showInput(const ShownBox &box) = 0;
};

// The one way boxes are shown. With no handler installed, real dialogs answer.
class MessageService
{
public:
    // Installs `handler` (nullptr: real dialogs again) and returns the one it replaces.
    static MessageHandler *install(MessageHandler *handler);
    static MessageHandler &current();
    // The title of a box whose caller gave none: the program's name.
    static QString defaultTitle();
};

int MsgBox(const QString &prompt, int buttonsAndIcon = vbOKOnly, const QString &title = {});
// "" when the user cancels, as the runtime's InputBox did; password boxes show asterisks.
// xPos places the box's left edge on the screen (in pixels); -1 centres it.
QString InputBox(const QString &prompt, const QString &title = {}, const QString &defaultText = {},
                 bool password = false, int xPos = -1);
// The printer choice: `printers` offered, starting on `start` ("<printer>;<paper number>;<orientation>", with the
// paper numbered as the programs store it and orientation 1 portrait, 2 landscape). Returns the choice in the same
// form, "" when the user cancels. Scripts answer it as an input box.
QString ChoosePrinterBox(const QString &prompt, const QStringList &printers, const QString &start);

} // namespace ui
