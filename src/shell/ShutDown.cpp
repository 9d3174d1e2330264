/*
 * Connects the backup menu action and the frame's buttons to their handlers, and runs the closing
 * steps of the main window. Both the exit path and the frame's button end in backUp, which turns
 * failures into a message and a false result, so neither has to catch them. Yedek_Click fills and
 * preselects the drive box that Command10_Click later reads. The work runs directly in the
 * handlers, so the notice has to be painted before the backup starts.
 */
#include "shell/ShutDown.h"

#include "core/base/ResumeNext.h"
#include "platform/io/Clock.h"
#include "platform/io/WinPath.h"
#include "platform/ui/ActiveResize.h"
#include "platform/ui/MessageService.h"
#include "shell/DataBackup.h"
#include "shell/Label.h"
#include "shell/OptionSettings.h"
#include "shell/ProgramState.h"
#include "shell/WindowServices.h"
#include "shell/areas/BackupFrameArea.h"
#include "shell/areas/ComponentsArea.h"
#include "shell/areas/NoticeFramesArea.h"
#include "shell/areas/OptionMenusArea.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QPushButton>
#include <QTimer>

namespace shell {

namespace {

const QString kSection = QStringLiteral("Yedek");

bool screenShowsHourglass()
{
    // Null while no override cursor is set. A cursor set on a single widget does not count here,
    // so the wait cursor that Form_QueryUnload gives the window cannot satisfy this test.
    const QCursor *cursor = QApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

} // namespace

ShutDown::ShutDown(OptionMenusArea &options, BackupFrameArea &backupFrame, NoticeFramesArea &noticeFrames,
                   ComponentsArea &components, WindowServices &window)
    : m_options(options), m_backupFrame(backupFrame), m_noticeFrames(noticeFrames), m_components(components),
      m_window(window)
{
    connect(m_options.Yedek, &QAction::triggered, this, [this] { Yedek_Click(); });
    for (int i = 0; i < int(m_backupFrame.Command10.size()); ++i)
        connect(m_backupFrame.Command10.at(i), &QPushButton::clicked, this, [this, i] { Command10_Click(i); });
}

QStringList ShutDown::driveEntries()
{
    // C: comes first because Yedek_Click falls back to index 0.
    QStringList entries{QStringLiteral("c: [%1]").arg(io::driveRoot(u'C'))};
    for (const QChar letter : io::mappedDriveLetters())
        entries << QStringLiteral("%1: [%2]").arg(letter.toLower()).arg(io::driveRoot(letter));
    return entries;
}

bool ShutDown::backUp(const QString &drive)
{
    try {
        DataBackup(drive, program().DataPath).run(io::Clock::now());
        return true;
    } catch (const BackupError &error) {
        // A BackupError is shown in its own words; other exceptions get a general prefix.
        ui::MsgBox(error.message());
    } catch (const std::exception &error) {
        ui::MsgBox(QStringLiteral("Yedek alınamadı: %1").arg(QString::fromStdString(error.what())));
    }
    return false;
}

void ShutDown::Form_QueryUnload()
{
    QWidget &window = m_window.mainWindow();
    QTimer &timer = *m_components.Timer1;
    QFrame &notice = *m_noticeFrames.Frame5;
    Label &noticeText = *m_noticeFrames.Label16;
    // Each step is attempted whatever the one before did: nothing may keep the window from closing.
    core::ResumeNext({
        [&] { window.setCursor(Qt::WaitCursor); },
        [&] { m_components.ActiveResize1->Store(&window, true, QStringLiteral("VelmarisTbl")); },
        [&] {
            // The exit button is still held (its timer runs and the hourglass shows): the layout stays fixed.
            if (timer.isActive() && screenShowsHourglass())
                program().LayoutFixed = true;
        },
        [&] {
            // Has to follow the hourglass check, which may just have set LayoutFixed, and that
            // check has to run before the timer is stopped.
            OptionSettings().saveBoolean(QStringLiteral("FrmSize"), QStringLiteral("Sabit"), program().LayoutFixed);
        },
        [&] { timer.stop(); },
        [&] {
            notice.show();
            noticeText.setWordWrap(false);
        },
        [&] { m_window.unloadKeypad(); },
        [&] { m_window.unloadKeyboard(); },
        [&] {
            noticeText.setText(QStringLiteral("Yedekleniyor."));
            // Wrapping is already off, so the label shrinks to one line before it is centred: in a
            // notice 400 wide, a label of 120 moves to x = 140.
            noticeText.adjustSize();
            noticeText.move((notice.width() - noticeText.width()) / 2, noticeText.y());
            notice.raise();
            noticeText.raise();
            // Paints at once, as the backup in the next step holds up the event loop.
            notice.repaint();
        },
        [&] { backUp(QStringLiteral("C:")); },
    });
}

void ShutDown::Command10_Click(int index)
{
    QWidget &window = m_window.mainWindow();
    m_backupFrame.Frame1->hide();
    // Every button hides the frame, but only index 1 goes on to back up.
    if (index != 1)
        return;
    window.setCursor(Qt::WaitCursor);
    window.setEnabled(false);
    // Cuts an entry such as "d: [folder]" down to "d:".
    const QString drive = m_backupFrame.Drive1->currentText().left(2);
    if (backUp(drive))
        ui::MsgBox(QStringLiteral("Yedeklendi."));
    window.setEnabled(true);
    window.unsetCursor();
}

void ShutDown::Yedek_Click()
{
    QComboBox &drives = *m_backupFrame.Drive1;
    const OptionSettings settings;
    QString drive = settings.text(kSection, QStringLiteral("Yedek"));
    // Also keeps at(0) below from reading an empty string.
    if (drive.isEmpty())
        drive = QStringLiteral("C:\\");
    drives.clear();
    drives.addItems(driveEntries());
    // A stored drive that is no longer there selects C:, as an empty value does.
    int chosen = 0;
    for (int i = 0; i < drives.count(); ++i) {
        // Only the first letter counts, so "D:\" and a saved "d: [folder]" both select the d:
        // entry.
        if (drives.itemText(i).at(0) == drive.at(0).toLower())
            chosen = i;
    }
    drives.setCurrentIndex(chosen);
    // Saved as soon as the frame opens, so a fallback to C: replaces the stored drive.
    settings.saveText(kSection, QStringLiteral("Yedek"), drives.currentText());
    m_backupFrame.Frame1->show();
    m_backupFrame.Frame1->raise();
}

} // namespace shell
