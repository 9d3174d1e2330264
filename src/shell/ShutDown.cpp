#include "shell/ShutDown.h"

#include "core/base/ResumeNext.h"
#include "platform/io/Clock.h"
#include "platform/io/WinPath.h"
#include "platform/ui/ActiveResize.h"
#include "platform/ui/MessageService.h"
#include "shell/DataBackup.h"
#include "shell/Screen.h"
#include "shell/Label.h"
#include "shell/OptionSettings.h"
#include "shell/ProgramState.h"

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
    const QCursor *cursor = QApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

} // namespace

ShutDown::ShutDown(Screen &form)
    : m_form(form)
{
    connect(m_form.Yedek, &QAction::triggered, this, [this] { Yedek_Click(); });
    for (int i = 0; i < int(m_form.Command10.size()); ++i)
        connect(m_form.Command10.at(i), &QPushButton::clicked, this, [this, i] { Command10_Click(i); });
}

QStringList ShutDown::driveEntries()
{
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
        ui::MsgBox(error.message());
    } catch (const std::exception &error) {
        ui::MsgBox(QStringLiteral("Yedek alınamadı: %1").arg(QString::fromStdString(error.what())));
    }
    return false;
}

void ShutDown::Form_QueryUnload()
{
    Screen &f = m_form;
    // Each step is attempted whatever the one before did: nothing may keep the window from closing.
    common::ResumeNext({
        [&] { f.setCursor(Qt::WaitCursor); },
        [&] { f.ActiveResize1->Store(&f, true, QStringLiteral("VelmarisTbl")); },
        [&] {
            // The exit button is still held (its timer runs and the hourglass shows): the layout stays fixed.
            if (f.Timer1->isActive() && screenShowsHourglass())
                program().LayoutFixed = true;
        },
        [&] { OptionSettings().saveBoolean(QStringLiteral("FrmSize"), QStringLiteral("Sabit"), program().LayoutFixed); },
        [&] { f.Timer1->stop(); },
        [&] {
            f.Frame5->show();
            f.Label16->setWordWrap(false);
        },
        [&] { f.unloadKeypad(); },
        [&] { f.unloadKeyboard(); },
        [&] {
            f.Label16->setText(QStringLiteral("Yedekleniyor."));
            f.Label16->adjustSize();
            f.Label16->move((f.Frame5->width() - f.Label16->width()) / 2, f.Label16->y());
            f.Frame5->raise();
            f.Label16->raise();
            f.Frame5->repaint();
        },
        [&] { backUp(QStringLiteral("C:")); },
    });
}

void ShutDown::Command10_Click(int index)
{
    Screen &f = m_form;
    f.Frame1->hide();
    if (index != 1)
        return;
    f.setCursor(Qt::WaitCursor);
    f.setEnabled(false);
    const QString drive = f.Drive1->currentText().left(2);
    if (backUp(drive))
        ui::MsgBox(QStringLiteral("Yedeklendi."));
    f.setEnabled(true);
    f.unsetCursor();
}

void ShutDown::Yedek_Click()
{
    Screen &f = m_form;
    const OptionSettings settings;
    QString drive = settings.text(kSection, QStringLiteral("Yedek"));
    if (drive.isEmpty())
        drive = QStringLiteral("C:\\");
    f.Drive1->clear();
    f.Drive1->addItems(driveEntries());
    // A stored drive that is no longer there selects C:, as an empty value does.
    int chosen = 0;
    for (int i = 0; i < f.Drive1->count(); ++i) {
        if (f.Drive1->itemText(i).at(0) == drive.at(0).toLower())
            chosen = i;
    }
    f.Drive1->setCurrentIndex(chosen);
    settings.saveText(kSection, QStringLiteral("Yedek"), f.Drive1->currentText());
    f.Frame1->show();
    f.Frame1->raise();
}

} // namespace shell
