#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>

class QWidget;

namespace ui {

// Keeps a window's controls in proportion to the window, and keeps the window's size and position between runs.
//
// One per window, owned by it. Scaling is armed by captureDesign(), which the window calls once its controls are
// built: from then on every resize of the window places and sizes each control in proportion to the window's new
// size (left and width by the horizontal factor, top and height by the vertical one) and scales fonts by the smaller
// factor, never below a readable size. Controls that a layout manages are left to it, and so are the parts inside
// composite controls (a grid's scroll bars, a date box's editor).
//
// A control that is created, moved, resized or given another font by code after captureDesign is taken as placed
// for the window's current size, and from then on scales from there; captureDesign may be called again, but need not.
//
// Layouts are kept in the settings store under the application "ActiveResize", one section per layout name; the
// names are fixed texts, so every copy of the program shares them.
class ActiveResize : public QObject
{
    Q_OBJECT
public:
    static constexpr double kMinimumPointSize = 7.0;

    explicit ActiveResize(QWidget *window);

    // Brings the window to the size and position stored under the name. With nothing stored (or a stored value
    // that is no size), the window keeps its design size and position, after the design-screen and centring
    // options have been applied. The flag is accepted for the callers' sake and has no meaning here.
    void Restore(QWidget *window, bool, const QString &layoutName);
    // Keeps the window's current size and position under the name, replacing what was kept.
    void Store(QWidget *window, bool, const QString &layoutName);

    // Takes the window's current size as the design size and the current geometry and font of every control as
    // laid out for it; arms the scaling.
    void captureDesign();
    bool isArmed() const { return m_armed; }
    QSize designSize() const { return m_designSize; }

    // The screen the window was designed on: when the window is placed without a stored layout, its size is
    // scaled by the ratio of the available screen to this one.
    void setDesignScreen(const QSize &screen) { m_designScreen = screen; }
    QSize designScreen() const { return m_designScreen; }
    // Centre the window on its screen when it is placed without a stored layout.
    void setAutoCenter(bool on) { m_autoCenter = on; }
    bool autoCenter() const { return m_autoCenter; }

    // Lays the controls out for the window's current size now. The resize filter calls it; so does Restore, so
    // that a window that is not shown yet is laid out at once rather than when it appears.
    void rescale();

    static QString settingsApplication() { return QStringLiteral("ActiveResize"); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Control
    {
        QPointer<QWidget> widget;
        QRectF design; // geometry at the design size
        QRect applied; // geometry this object last gave it
        bool scalesFont = false;
        double designFont = 0; // point size (or pixel size) at the design size
        double appliedFont = 0;
        bool fontInPixels = false;
    };

    void placeWithoutLayout(QWidget *window);
    void record(QWidget *widget, double factorX, double factorY, double fontFactor);
    void syncRecords(double factorX, double factorY, double fontFactor);
    static bool scalable(const QWidget *widget, const QWidget *window);
    static double fontSize(const QWidget *widget, bool *inPixels);
    double fontFactorFor(const QSize &size) const;

    QPointer<QWidget> m_window;
    bool m_armed = false;
    bool m_placed = false;
    bool m_autoCenter = false;
    QSize m_designSize;
    QSize m_laidOutFor; // the window size the controls are currently laid out for
    QSize m_designScreen;
    QHash<QWidget *, Control> m_controls;
    Control m_windowFont;
};

} // namespace ui
