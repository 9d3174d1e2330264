/*
 * Scales a window's hand-placed controls with the window, and restores and stores its size,
 * position and maximised state through the settings store. captureDesign fixes the design size and
 * records every scalable control in design units; each later Resize event reaches rescale through
 * the event filter. There syncRecords first takes in what code has changed, then the geometry and
 * fonts for the new size are computed from the records. captureDesign has to run before Restore if
 * the controls are to follow the restored size, since until then rescale does nothing and a
 * restored size would itself become the design size.
 */
#include "ActiveResize.h"

#include "platform/io/SettingsStore.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

namespace ui {

namespace {

// Kept layouts are looked up by these spellings: with another text for a position or size key,
// storedLayout no longer accepts layouts kept before.
const QString kLeft = QStringLiteral("Left");
const QString kTop = QStringLiteral("Top");
const QString kWidth = QStringLiteral("Width");
const QString kHeight = QStringLiteral("Height");
const QString kMaximized = QStringLiteral("Maximized");

// Composite controls place their own parts (scroll bars, viewports, editors, buttons): their children are theirs.
bool placesOwnParts(const QWidget *widget)
{
    // inherits() also matches base classes, so a table view counts through QAbstractScrollArea.
    // Plain containers such as frames and group boxes are not listed, so their children are
    // scaled.
    static const char *const composite[] = {
        "QAbstractScrollArea", "QAbstractSpinBox", "QComboBox",       "QAbstractButton", "QLineEdit",
        "QTabWidget",          "QTabBar",          "QSplitter",       "QToolBar",        "QMenuBar",
        "QStatusBar",          "QCalendarWidget",  "QAbstractSlider", "QProgressBar",    "QDockWidget",
        "QMainWindow",         "QDialogButtonBox",
    };
    return std::any_of(std::begin(composite), std::end(composite),
                       [widget](const char *name) { return widget->inherits(name); });
}

// A container whose children the window places by hand.
bool holdsPlacedControls(const QWidget *widget)
{
    return widget->layout() == nullptr && !placesOwnParts(widget);
}

// Rounds to the nearest pixel, halves away from zero: 7.5 gives 8 and -7.5 gives -8.
int scaled(double value, double factor)
{
    return int(std::lround(value * factor));
}

struct StoredLayout
{
    // The position is that of the window frame, the size that of the area inside it, as
    // QWidget::move and resize take them.
    QRect rect;
    bool maximized = false;
};

// Clears *ok when the text is no whole number but never sets it, so several reads can share one
// flag and a single bad value spoils them all.
int storedNumber(const QString &layoutName, const QString &key, bool *ok)
{
    bool read = false;
    const int value = io::GetSetting(ActiveResize::settingsApplication(), layoutName, key).trimmed().toInt(&read);
    *ok = *ok && read;
    return value;
}

// The layout kept under the name, if one is kept and it is a size; a store that cannot be read keeps none.
std::optional<StoredLayout> storedLayout(const QString &layoutName)
{
    try {
        bool ok = true;
        StoredLayout layout;
        layout.rect = QRect(storedNumber(layoutName, kLeft, &ok), storedNumber(layoutName, kTop, &ok),
                            storedNumber(layoutName, kWidth, &ok), storedNumber(layoutName, kHeight, &ok));
        // The state has a flag of its own: a missing or unreadable one only means not maximised
        // and does not discard a good rectangle. The flag must be tested after the read that may
        // clear it.
        bool maximizedOk = true;
        layout.maximized = storedNumber(layoutName, kMaximized, &maximizedOk) != 0 && maximizedOk;
        if (ok && layout.rect.width() > 0 && layout.rect.height() > 0)
            return layout;
    } catch (const std::exception &) {
    }
    return std::nullopt;
}

// Any overlap with a screen's available area is enough. With no screens at all the answer is yes,
// so the stored position is then left as it is.
bool onSomeScreen(const QRect &rect)
{
    const auto screens = QGuiApplication::screens();
    return screens.isEmpty() || std::any_of(screens.begin(), screens.end(), [&rect](const QScreen *screen) {
               return screen->availableGeometry().intersects(rect);
           });
}

} // namespace

ActiveResize::ActiveResize(QWidget *window) : QObject(window), m_window(window)
{
    window->installEventFilter(this);
}

void ActiveResize::Restore(QWidget *window, bool, const QString &layoutName)
{
    if (!window)
        return;
    // Nobody checks the outcome of a restore: a store that cannot be read leaves the window as designed.
    if (const std::optional<StoredLayout> layout = storedLayout(layoutName)) {
        QRect rect = layout->rect;
        // A layout kept on a screen that is no longer attached would open the window out of reach.
        if (!onSomeScreen(rect) && window->screen())
            rect.moveCenter(window->screen()->availableGeometry().center());
        // The normal size and position are set before the maximised state, so that the window has
        // them to return to.
        window->resize(rect.size());
        window->move(rect.topLeft());
        if (layout->maximized)
            window->setWindowState(window->windowState() | Qt::WindowMaximized);
        // Keeps the next Show event from placing the window again over the restored layout.
        m_placed = true;
    } else {
        placeWithoutLayout(window);
    }
    // The records belong to m_window alone; any other window passed in is sized and moved, but its
    // controls are not scaled. The call is explicit because a hidden window gets its Resize event
    // only when it is shown.
    if (window == m_window)
        rescale();
}

void ActiveResize::Store(QWidget *window, bool, const QString &layoutName)
{
    if (!window)
        return;
    const bool maximized = window->isMaximized() || window->isFullScreen();
    // pos() counts the frame and size() does not, which matches the move and resize in Restore.
    QRect rect(window->pos(), window->size());
    if (maximized && window->normalGeometry().isValid()) {
        // Keep the size the window returns to, so that a restore never opens a maximised size as a normal one.
        const QPoint frameOffset = window->geometry().topLeft() - window->pos();
        // normalGeometry leaves the frame out, so the frame's offset is taken off to get a
        // position as pos() gives it. With an offset of (8, 31), a normal geometry at (108, 131)
        // is kept as (100, 100).
        rect = QRect(window->normalGeometry().topLeft() - frameOffset, window->normalGeometry().size());
    }
    try {
        const QString application = settingsApplication();
        io::SaveSetting(application, layoutName, kLeft, QString::number(rect.left()));
        io::SaveSetting(application, layoutName, kTop, QString::number(rect.top()));
        io::SaveSetting(application, layoutName, kWidth, QString::number(rect.width()));
        io::SaveSetting(application, layoutName, kHeight, QString::number(rect.height()));
        io::SaveSetting(application, layoutName, kMaximized, maximized ? QStringLiteral("1") : QStringLiteral("0"));
    } catch (const std::exception &) {
        // A layout that cannot be kept is only a lost convenience; the window goes on.
    }
}

// Applies the design-screen and centring options at most once per object. A second pass would
// scale the already scaled size again.
void ActiveResize::placeWithoutLayout(QWidget *window)
{
    if (m_placed)
        return;
    m_placed = true;
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // An unset design screen is QSize(-1, -1) and skips the scaling. For a design screen of 800 x
    // 600 and 1600 x 900 available, the factors are 2 and 1.5, and a 400 x 300 window becomes 800
    // x 450.
    if (m_designScreen.width() > 0 && m_designScreen.height() > 0) {
        const double factorX = double(available.width()) / m_designScreen.width();
        const double factorY = double(available.height()) / m_designScreen.height();
        window->resize(std::max(1, scaled(window->width(), factorX)), std::max(1, scaled(window->height(), factorY)));
    }
    if (m_autoCenter) {
        // Centres the whole frame, title bar included, where its size is known; expandedTo keeps
        // the rectangle from being smaller than the window itself.
        QRect frame(window->pos(), window->frameGeometry().size().expandedTo(window->size()));
        frame.moveCenter(available.center());
        window->move(frame.topLeft());
    }
}

void ActiveResize::captureDesign()
{
    if (!m_window)
        return;
    // Only the first call fixes the design size. Later calls just bring the records up to date.
    if (!m_armed) {
        m_designSize = m_window->size();
        m_laidOutFor = m_designSize;
        m_armed = true;
    }
    // The factors come from the size the controls were last laid out for, not from the window's
    // current size, which may have changed without a rescale yet.
    const double factorX = double(m_laidOutFor.width()) / m_designSize.width();
    const double factorY = double(m_laidOutFor.height()) / m_designSize.height();
    syncRecords(factorX, factorY, std::min(factorX, factorY));
}

double ActiveResize::fontSize(const QWidget *widget, bool *inPixels)
{
    // A font sized in pixels reports a point size of -1, so the sign tells which unit is in use.
    const QFont font = widget->font();
    *inPixels = font.pointSizeF() <= 0;
    return *inPixels ? font.pixelSize() : font.pointSizeF();
}

// True only if every container from the parent up to and including the window places its children
// by hand. A window with a layout of its own therefore has no scaled controls, only a scaled font.
// Names beginning with "qt_" are those Qt gives its internal widgets.
bool ActiveResize::scalable(const QWidget *widget, const QWidget *window)
{
    if (widget == window || widget->isWindow() || widget->objectName().startsWith(QLatin1String("qt_")))
        return false;
    for (const QWidget *parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        if (!holdsPlacedControls(parent))
            return false;
        if (parent == window)
            return true;
        if (parent->isWindow() || parent->objectName().startsWith(QLatin1String("qt_")))
            return false;
    }
    return false;
}

void ActiveResize::record(QWidget *widget, double factorX, double factorY, double fontFactor)
{
    Control control;
    control.widget = widget;
    const QRect geometry = widget->geometry();
    // Divides the current factors out, unrounded, so that rounding does not add up over many
    // resizes. A control created at left 150 while the window stands at factor 1.5 gets design
    // left 100, and goes to 200 at factor 2.
    control.design = QRectF(geometry.x() / factorX, geometry.y() / factorY, geometry.width() / factorX,
                            geometry.height() / factorY);
    control.applied = geometry;
    // Only fonts set on the control itself are scaled; the others inherit the scaled font of their container.
    control.scalesFont = widget->testAttribute(Qt::WA_SetFont);
    control.appliedFont = fontSize(widget, &control.fontInPixels);
    control.designFont = control.appliedFont / fontFactor;
    m_controls.insert(widget, control);
}

void ActiveResize::syncRecords(double factorX, double factorY, double fontFactor)
{
    // Dead records go first: the hash is keyed by address, and a new widget at a reused address
    // would otherwise be taken for the old one.
    for (auto it = m_controls.begin(); it != m_controls.end();) {
        if (it->widget.isNull())
            it = m_controls.erase(it);
        else
            ++it;
    }
    bool inPixels = false;
    const double windowFont = fontSize(m_window, &inPixels);
    // Compared with the font last applied, not with the scaled design font, so a size held at the
    // minimum is not mistaken for a change by code. A design size of 8 at factor 0.5 is applied as
    // 7; the next pass finds 7 again and keeps 8.
    if (!m_windowFont.widget || windowFont != m_windowFont.appliedFont || inPixels != m_windowFont.fontInPixels) {
        m_windowFont.widget = m_window;
        m_windowFont.scalesFont = true;
        m_windowFont.fontInPixels = inPixels;
        m_windowFont.appliedFont = windowFont;
        m_windowFont.designFont = windowFont / fontFactor;
    }
    const auto children = m_window->findChildren<QWidget *>();
    for (QWidget *widget : children) {
        if (!scalable(widget, m_window))
            continue;
        auto it = m_controls.find(widget);
        if (it == m_controls.end()) {
            record(widget, factorX, factorY, fontFactor);
            continue;
        }
        Control &control = *it;
        // Code moved or resized the control since it was last laid out: it now scales from where it was put.
        const QRect geometry = widget->geometry();
        if (geometry != control.applied) {
            control.design = QRectF(geometry.x() / factorX, geometry.y() / factorY, geometry.width() / factorX,
                                    geometry.height() / factorY);
            control.applied = geometry;
        }
        bool pixels = false;
        const double size = fontSize(widget, &pixels);
        const bool ownFont = widget->testAttribute(Qt::WA_SetFont);
        // A control that only inherits its font is passed over, as that size changes with its
        // container. Once it has a font of its own, the size found is taken as belonging to the
        // current factor.
        if (ownFont && (!control.scalesFont || size != control.appliedFont || pixels != control.fontInPixels)) {
            control.scalesFont = true;
            control.fontInPixels = pixels;
            control.appliedFont = size;
            control.designFont = size / fontFactor;
        }
    }
}

double ActiveResize::fontFactorFor(const QSize &size) const
{
    return std::min(double(size.width()) / m_designSize.width(), double(size.height()) / m_designSize.height());
}

void ActiveResize::rescale()
{
    if (!m_armed || !m_window || m_designSize.width() <= 0 || m_designSize.height() <= 0)
        return;
    const QSize now = m_window->size();
    if (now.width() <= 0 || now.height() <= 0)
        return;
    // First take in what code changed while the controls were laid out for the previous size, then lay out anew;
    // in two passes, because a container's new font reaches its children before they are visited.
    syncRecords(double(m_laidOutFor.width()) / m_designSize.width(),
                double(m_laidOutFor.height()) / m_designSize.height(), fontFactorFor(m_laidOutFor));
    const double factorX = double(now.width()) / m_designSize.width();
    const double factorY = double(now.height()) / m_designSize.height();
    const double fontFactor = fontFactorFor(now);
    // Has to follow syncRecords, whose factors are worked out from the previous size.
    m_laidOutFor = now;

    const auto applyFont = [fontFactor](QWidget *widget, Control &control) {
        if (!control.scalesFont || control.designFont <= 0)
            return;
        double target = control.designFont * fontFactor;
        // Point sizes stop shrinking at the minimum, or at the design size if that is smaller: at
        // factor 0.5 a design size of 10 gives 7 rather than 5, and one of 6 stays 6.
        if (!control.fontInPixels && target < kMinimumPointSize)
            target = std::min(control.designFont, kMinimumPointSize);
        QFont font = widget->font();
        if (control.fontInPixels) {
            const int pixels = std::max(1, int(std::lround(target)));
            if (font.pixelSize() != pixels) {
                font.setPixelSize(pixels);
                widget->setFont(font);
            }
            control.appliedFont = pixels;
        } else {
            // Setting a font passes it on to the children and sends change events, so a size that
            // already fits is left alone.
            if (std::abs(font.pointSizeF() - target) > 1e-6) {
                font.setPointSizeF(target);
                widget->setFont(font);
            }
            control.appliedFont = widget->font().pointSizeF();
        }
    };

    // The window's font goes first, since controls without a font of their own inherit it.
    applyFont(m_window, m_windowFont);
    // The hash gives no particular order, which does no harm to the geometry: each is relative to
    // the control's parent.
    for (Control &control : m_controls) {
        QWidget *widget = control.widget;
        if (!widget)
            continue;
        const int left = scaled(control.design.left(), factorX);
        const int top = scaled(control.design.top(), factorY);
        // Both edges are scaled and the width is their difference, so neighbours that touch keep
        // touching. At factor 1.5, controls at 0 to 5 and 5 to 10 become 0 to 8 and 8 to 15;
        // rounding each width to 8 would end the second at 16.
        const QRect target(left, top, scaled(control.design.left() + control.design.width(), factorX) - left,
                           scaled(control.design.top() + control.design.height(), factorY) - top);
        if (widget->geometry() != target)
            widget->setGeometry(target);
        // Read back because minimum and maximum sizes can change what was asked for; the next
        // syncRecords would otherwise take the difference for a move by code.
        control.applied = widget->geometry();
        applyFont(widget, control);
    }
}

bool ActiveResize::eventFilter(QObject *watched, QEvent *event)
{
    // The filter runs before the window's own handlers, so a resize handler finds the controls
    // already laid out, and what it then moves is taken in by the next syncRecords.
    if (watched == m_window) {
        if (event->type() == QEvent::Resize)
            rescale();
        else if (event->type() == QEvent::Show && !m_placed && (m_autoCenter || m_designScreen.isValid()))
            placeWithoutLayout(m_window);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ui
