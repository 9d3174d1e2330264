#pragma once

#include <QColor>
#include <QRect>
#include <QWidget>

#include <vector>

class QFrame;
class QPushButton;

namespace ui {
class ActiveResize;
}

namespace shell {

class Screen;
class Label;
class TextBox;

// The on-screen keyboard, " Velmaris  Klavye": a dark red window that floats above the main window without ever
// taking its focus, offering the Turkish Q letter keys, a numeric pad that can be shown or hidden, a space bar,
// backspace ("Geri Al"), clear ("Sil"), a case key that also sets the keyboard's Caps Lock, and a close button.
//
// Every key changes the buffer Text1, and every change of the buffer is forwarded whole to the main window: into
// the stock view's search box while that view shows, otherwise into the hidden box Text5, whose handler routes it
// to the box that asked (KeyboardRouting). In lower-case mode the buffer is kept in proper case, so a word typed
// there starts with a capital and a leading i or ı becomes İ or I.
//
// The window is made anew for each use (Screen::showKeyboard) and deletes itself when closed. Closing stores its
// layout under "VelmarisKlv" (not while the new-customer frame shows), sets KeyboardClosedMark to 999 and, when it
// served an entry-line box with none of the card frames or the stock view showing, fills that box with the current
// customer's or product's name, first returning the customer list to its default when the box was left empty.
//
// Lengths in the size and placement rules are the window's outer size in twips.
class Form2 : public QWidget
{
    Q_OBJECT
public:
    // Key indexes with a role of their own; 0 to 31 are the letters, the rest type their caption.
    enum Key { Comma = 32, Backspace = 33, Space = 34, Clear = 46, Case = 47, Star = 48, NumPad = 49, KeyCount = 50 };
    static inline const QColor kRest{0, 255, 255};
    static inline const QColor kLit{255, 255, 0};
    static constexpr int kMinWidth = 10350; // outer twips
    static constexpr int kMinHeight = 3750;
    static constexpr int kStep = 30;

    explicit Form2(Screen &main);
    ~Form2() override;

    void Form_Load();
    // Runs once per load, while the close button is still disabled; later activations do nothing.
    void Form_Activate();
    void Form_Resize();
    void Form_DblClick();
    void Form_KeyDown(int keyCode, int shift);
    void Form_MouseMove();
    void Form_QueryUnload();
    void Form_Unload();
    void Label1_Click(int index);
    void Label1_MouseMove(int index);
    void Command1_Click();
    void Command1_MouseMove();
    void Command1_MouseUp();
    void Text1_Change();

    bool CapsState = false;
    float HighlightedKey = 0;

    std::vector<Label *> Label1;
    QFrame *Frame1 = nullptr;
    TextBox *Text1 = nullptr;
    QPushButton *Command1 = nullptr;
    ui::ActiveResize *ActiveResize1 = nullptr;

    // The back colour of a key or of the close button.
    static QColor backColour(const QWidget &control);

    // The window's outer rectangle and the screen, in twips; placing the outer rectangle.
    QRect outerTwips() const;
    QRect screenTwips() const;
    void setOuterTwips(const QRect &outer);

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setupKeys();
    Label *addKey(int index, const QString &caption, QWidget *parent, int left, int top, int width = 765);
    // Steps 6 and 8 of the first activation: the case key's caption and the letters' case.
    void showCaseMode();
    void setBackColour(QWidget &control, const QColor &colour);
    void appendToBuffer(const QString &text);

    Screen &m_main;
    bool m_resizing = false;
    bool m_unloaded = false;
};

} // namespace shell
