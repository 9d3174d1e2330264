/*
 * Runs the life of the sales window: construction builds the controls and ties the index control
 * to the yearly counters, Form_Load runs the start-up once and Form_Unload closes the recordsets
 * once. In between it opens and closes the keyboard and keypad windows and turns Qt's pointer, key
 * and resize events into its own signals. Number formats, grid layouts and the price column are
 * passed on to free functions that take the window. Before the handlers are destroyed,
 * detachBeforeHandlersGo has to cut the counters' connection and close the keypad.
 */
#include "shell/Screen.h"

#include "common/DataRefresh.h"
#include "core/base/ResumeNext.h"
#include "core/base/TableNames.h"
#include "core/base/YearlyNumbers.h"
#include "platform/db/controls/DataControl.h"
#include "platform/db/database/Database.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/io/SingleInstance.h"
#include "platform/net/Inet.h"
#include "platform/ui/ActiveResize.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/Waits.h"
#include "shell/Form2.h"
#include "shell/Form3.h"
#include "shell/GridLayouts.h"
#include "shell/NumberFormats.h"
#include "shell/PriceColumn.h"
#include "shell/ProgramState.h"
#include "shell/Startup.h"
#include "shell/StartupError.h"
#include "shell/TextBox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

namespace shell {

// Base classes are built before members, so the data controls already exist when the counters take
// references to two of them.
Screen::Screen(QWidget *parent)
    : QWidget(parent), DataControlsArea(static_cast<QObject &>(*this)),
      // A draw runs inside a posting's open transaction: the events it lets run leave taps and keys queued.
      m_yearlyNumbers(std::make_unique<core::YearlyNumbers>(
          *IndexPrimary, *IndexSecondary, core::YearlyNumbers::Waiting{ui::doEvents, [] {
                                                                           // The hold lasts until the lambda returns and so
                                                                           // covers the whole doEvents call below it.
                                                                           const ui::UserInputHold hold;
                                                                           ui::doEvents();
                                                                       }}))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral(" Velmaris  Tablet Programı"));

    // Record sources that are part of the window's design; the start-up sets the rest.
    CariHarData->setRecordSource(core::tables::kCariHareket);
    OzelFiyat->setRecordSource(QStringLiteral("Cari"));
    StokHarData->setRecordSource(core::tables::kStokHareket);
    IndexPrimary->setRecordSource(QStringLiteral("Tarih"));
    IndexSecondary->setRecordSource(core::tables::kMdbindex);
    HareketData->setRecordSource(core::tables::kDatam);
    GunData->setRecordSource(core::tables::kDatam);
    SeriNoData->setRecordSource(core::tables::kSeriNo);
    Fatura->setRecordSource(core::tables::kFaturalar);
    FatHareket->setRecordSource(core::tables::kFatHareket);
    DataMevcut->setRecordSource(core::tables::kGirenCikan);

    // The window is the receiver here, which is what lets detachBeforeHandlersGo cut the
    // connection with disconnect(this).
    connect(IndexPrimary, &db::DataControl::reposition, this, [this] { m_yearlyNumbers->IndexPrimary_Reposition(); });

    Inet1 = new net::Inet(this);
    Inet1->setObjectName(QStringLiteral("Inet1"));

    setupControls();

    ActiveResize1 = new ui::ActiveResize(this);
    ActiveResize1->setObjectName(QStringLiteral("ActiveResize1"));
    // Comes after setupControls, so the controls stand at their design places when the design is
    // captured.
    ActiveResize1->captureDesign();

    // The background's pointer moves keep the window on screen, also while no button is held.
    setMouseTracking(true);
}

Screen::~Screen()
{
    common::markFormUnloaded(this);
}

void Screen::detachBeforeHandlersGo()
{
    // The counters go before the data controls (children, deleted later): no handler may reach them meanwhile.
    IndexPrimary->disconnect(this);
    // The keypad's close steps (its layout, KeypadOpen) run before the window it writes into goes.
    unloadKeypad();
}

bool Screen::keyboardLoaded() const
{
    // The pointer is tested first because there may be no keyboard window yet.
    return KeyboardWindow && common::IsFormLoaded(KeyboardWindow);
}

void Screen::unloadKeyboard()
{
    if (KeyboardWindow)
        KeyboardWindow->close();
}

void Screen::showKeyboard()
{
    if (keyboardLoaded()) {
        KeyboardWindow->show();
        return;
    }
    auto *keyboard = new Form2(*this);
    KeyboardWindow = keyboard;
    // The load step runs before the window is shown, the activation step after it.
    keyboard->Form_Load();
    keyboard->show();
    // It never becomes the active window, so its first activation runs as it appears.
    keyboard->Form_Activate();
}

void Screen::showKeypad(bool modal, std::function<void()> whenClosed)
{
    if (!keypadLoaded()) {
        KeypadWindow = new Form3(*this);
        KeypadWindow->setWindowModality(modal ? Qt::WindowModal : Qt::NonModal);
    }
    // Single-shot, so a callback runs for one closing and not again for the next. Two calls made
    // while the same keypad is open each add theirs, and both run when it closes.
    if (whenClosed)
        connect(KeypadWindow, &Form3::unloaded, this, std::move(whenClosed), Qt::SingleShotConnection);
    KeypadWindow->show();
    KeypadWindow->raise();
    KeypadWindow->activateWindow();
}

bool Screen::keypadLoaded() const
{
    return KeypadWindow && common::IsFormLoaded(KeypadWindow);
}

void Screen::unloadKeypad()
{
    if (keypadLoaded())
        KeypadWindow->close();
}

void Screen::holdInstanceLock(std::unique_ptr<io::SingleInstance> lock)
{
    m_instance = std::move(lock);
}

Screen::LoadResult Screen::Form_Load()
{
    if (m_loadRan)
        return LoadResult::Loaded;
    // Set before the start-up runs, so a call made during it, or after it failed, does not start
    // it a second time.
    m_loadRan = true;
    try {
        Startup startup(*this);
        if (!startup.run())
            return LoadResult::Refused;
    } catch (const StartupError &error) {
        // A StartupError brings its complete message; other exceptions get a general heading with
        // their own text below it.
        ui::MsgBox(error.text(), ui::vbCritical, QStringLiteral("Dikkat"));
        return LoadResult::Failed;
    } catch (const std::exception &error) {
        ui::MsgBox(QStringLiteral("Program başlatılamadı:\n%1").arg(QString::fromStdString(error.what())),
                   ui::vbCritical, QStringLiteral("Dikkat"));
        return LoadResult::Failed;
    }
    // Reached only when the start-up succeeded: a refused or failed window is not marked as
    // loaded.
    common::markFormLoaded(this);
    return LoadResult::Loaded;
}

void Screen::Form_Unload()
{
    if (m_unloaded)
        return;
    // Set before the recordsets close, so a second call returns at once and waits that test
    // isUnloaded can already end.
    m_unloaded = true;
    // The day-total, group and statement controls close with the window.
    core::ResumeNext({
        [this] { OzelFiyat->Close(); },
        [this] { CariData->Close(); },
        [this] { CariHarData->Close(); },
        [this] { StokData->Close(); },
        [this] { StokHarData->Close(); },
        [this] { IndexPrimary->Close(); },
        [this] { IndexSecondary->Close(); },
        [this] { HareketData->Close(); },
        [this] { SeriNoData->Close(); },
        [this] { Fatura->Close(); },
        [this] { FatHareket->Close(); },
        [this] { DataMevcut->Close(); },
        [this] { VadeData->Close(); },
    });
    common::markFormUnloaded(this);
}

void Screen::EndAtOnce()
{
    // Set before close(), so that whatever the closing runs can tell this ending from an ordinary
    // one.
    m_endedAtOnce = true;
    close();
}

void Screen::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    // Frames and pictures pass their pointer events on; only the bare background is the window's.
    const QPoint at = event->position().toPoint();
    // A press dragged off the window and released outside it gives no Click, nor does a release
    // over a child control.
    if (event->button() == Qt::LeftButton && rect().contains(at) && !childAt(at))
        emit Click();
}

void Screen::mouseDoubleClickEvent(QMouseEvent *event)
{
    QWidget::mouseDoubleClickEvent(event);
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton && rect().contains(at) && !childAt(at))
        emit DblClick();
}

void Screen::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
    if (childAt(event->position().toPoint()))
        return;
    // The runtime's button bits (1 left, 2 right, 4 middle) are Qt's.
    emit MouseMove(int(event->buttons()) & 0x7, shiftCode(event->modifiers()), twipsOf(event->position()));
}

void Screen::keyPressEvent(QKeyEvent *event)
{
    const int code = ui::DBGrid::keyCodeOf(event->key(), event->modifiers());
    // Code 0 stands for a key with no code of its own: no signal is sent, but the base class still
    // gets the event.
    if (code != 0)
        emit KeyDown(code, shiftCode(event->modifiers()));
    QWidget::keyPressEvent(event);
}

void Screen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    emit Resize();
}

void Screen::applyNumberFormats()
{
    ApplyNumberFormats(*this);
}

void Screen::loadGridLayout(ui::DBGrid &grid)
{
    LoadGridLayout(*this, grid);
}

void Screen::bindPriceColumn(const QString &customerGroup)
{
    // The shell:: prefix is needed: without it the name would find this one-argument member
    // instead of the free function.
    shell::bindPriceColumn(*this, customerGroup);
}

} // namespace shell
