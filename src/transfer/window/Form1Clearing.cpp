#include "core/base/FileNames.h"
#include "core/base/TableNames.h"
#include "platform/io/WinPath.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/Waits.h"
#include "transfer/operations/PeriodClearing.h"
#include "transfer/walk/TransferProgress.h"
#include "transfer/window/Form1.h"

#include <QAction>
#include <QApplication>
#include <QProgressBar>
#include <QPushButton>

namespace transfer {

namespace {

// The buttons the clearing takes away while it asks and works, as they stood before.
struct ButtonsShown
{
    QList<std::pair<QPushButton *, bool>> shown;
    void hide(std::initializer_list<QPushButton *> buttons)
    {
        for (QPushButton *button : buttons) {
            shown.append({button, !button->isHidden()});
            button->hide();
        }
    }
    void restore() const
    {
        for (const auto &[button, visible] : shown)
            button->setVisible(visible);
    }
};

} // namespace

void Form1::showLocalLists()
{
    const QString cari = windowsPath(PathKind::LocalFile, Paths, core::files::kCari);
    const QString stok = windowsPath(PathKind::LocalFile, Paths, core::files::kStok);
    // clang-format off
    const std::pair<db::DataControl *, QString> lists[] = {
        {DataCari, core::tables::kCariKartlar}, {DataCariHar, core::tables::kCariHareket},
        {DataStok, core::tables::kStokKartlar}, {DataStokHar, core::tables::kStokHareket}};
    // clang-format on
    for (const auto &[control, source] : lists)
        point(control, control == DataCari || control == DataCariHar ? cari : stok, source);
}

void Form1::Command3_Click()
{
    if (m_running > 0)
        return;
    Command3->setEnabled(false);
    ButtonsShown before;
    // The salesman buttons stand where the normal ones do: they go too, so that no transfer starts meanwhile.
    before.hide({Command1, PlasiyerCmd1, Command4, PlasiyerCmd2, Command2});
    ui::doEvents();

    const int answer = ui::MsgBox(QStringLiteral("Tüm Hareket Bilgileri Silinecek\nEminmisiniz..?"),
                                  ui::vbYesNo | ui::vbCritical | ui::vbDefaultButton2, QStringLiteral("Dikkat"));
    if (answer != ui::vbYes) {
        before.restore();
        Command3->setEnabled(true);
        return;
    }
    ++m_running;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto finish = [this] {
        ProgressBar1->hide();
        QApplication::restoreOverrideCursor();
        --m_running;
    };
    const PeriodClearing::Answer cleared = PeriodClearing(Paths, progress()).run(*this);
    if (cleared.outcome == PeriodClearing::Outcome::NotCopied) {
        finish();
        ui::MsgBox(cleared.said, ui::vbCritical, QStringLiteral("Dikkat"));
        showLocalLists();
        before.restore();
        Command3->setEnabled(true);
        return;
    }
    if (cleared.outcome == PeriodClearing::Outcome::NotCleared) {
        finish();
        ui::MsgBox(cleared.said, ui::vbCritical, io::exeName());
        unloadNow();
        return;
    }
    // The window's lists show the cleared tablet; the product cards are the tablet's own file whatever the lists
    // showed before.
    showLocalLists();
    finish();
    QPushButton *upload = Plasiyer->isChecked() ? PlasiyerCmd1 : Command1;
    upload->setEnabled(true);
    upload->show();
    Command2->show();
    Command3->setEnabled(true);
}

} // namespace transfer
