#pragma once

#include <QRect>
#include <QSize>
#include <QWidget>

#include <optional>
#include <vector>

class QPushButton;

namespace ui {
class ActiveResize;
}

namespace shell {

class Screen;
class TextBox;

// The numeric keypad " Hesap Makinası": a number keyed by touch for an amount box of the main window.
//
// What it promises: a confirmed value that is numeric (decimal comma) is written into the box InputTarget names:
// the main window's hidden box Text3 for targets up to 100 (its change handler passes it on), the stock-receipt box
// Text6(InputTarget - 100) above; a target that names no box gets nothing. "C" writes "0" there at once and keeps
// the keypad open. Every other way out ("Kapat", F8, "Exit" written into the value box, the main window closing)
// passes nothing on. Every close stores the window's layout, drops the on-top state, clears KeypadOpen and emits
// unloaded(); the window then deletes itself, so each opening starts from the design state.
//
// Geometry is worked in twips of the outer window (title bar and borders included), the unit of its design.
class Form3 : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kDesignWidth = 3945;
    static constexpr int kDesignHeight = 6030;
    static constexpr int kMaxTyped = 15;

    explicit Form3(Screen &main);
    ~Form3() override;

    // ---- Controls ---------------------------------------------------------------------------------------------
    TextBox *Text1 = nullptr;           // the value box
    std::vector<QPushButton *> cmd;     // 1-9 digits, 0 "10", 10 "12"
    std::vector<QPushButton *> Comonlu; // "0", "00", "000"
    QPushButton *cmdpoint = nullptr;    // "." (types a comma)
    QPushButton *Cmdc = nullptr;        // "C"
    QPushButton *Command1 = nullptr;    // "Kapat"; enabled by the first activation
    QPushButton *Tamam = nullptr;       // "Tamam"
    ui::ActiveResize *ActiveResize1 = nullptr;

    // ---- Handlers ---------------------------------------------------------------------------------------------
    void cmd_Click(int index);
    void Comonlu_Click(int index);
    void cmdpoint_Click();
    void Cmdc_Click();
    void Tamam_Click();
    void Command1_Click();
    void Text1_Change();
    void Text1_GotFocus();
    void Text1_KeyPress(int &keyAscii);
    void Text1_KeyDown(int &keyCode, int shift);
    void Text1_DblClick();
    void Form_Activate();
    void Form_DblClick();
    void Form_KeyDown(int keyCode, int shift);
    void Form_Resize();

    // The screen the size rules measure against, in twips; the window's own screen unless one is set (tests set
    // an upright or a sideways one).
    void setScreenTwips(const QSize &screen) { m_screen = screen; }
    QSize screenTwips() const;
    // The outer window in twips, and placing it: position first, then size, as one move of the window does.
    QRect outerTwips() const;
    void setOuterTwips(const QRect &outer);

signals:
    // The window has closed (whatever closed it); the opener's follow-up hangs here.
    void unloaded();

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setupControls();
    QPushButton *key(const QString &caption, const char *name, int left, int top, int width, double points);
    void append(const QString &caption);
    // Where "C" and "Tamam" write: Text3, a stock-receipt box, or nothing when the target names no box.
    void deliver(const QString &value);
    // Pulls the window fully onto the screen (the docking double tap may push it past the right edge).
    void keepOnScreen();

    Screen &m_main;
    std::optional<QSize> m_screen;
};

} // namespace shell
