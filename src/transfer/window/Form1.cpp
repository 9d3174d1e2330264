/*
 * Builds the transfer window and runs everything around the transfers themselves: the start, the
 * first activation, the progress bar, the waiting display and the closing report. Form_Load takes
 * the single-copy lock; the first activation then reads the settings, tests the central customer
 * file and, if that worked, sets the terminal and points the data controls at the tablet's files.
 * A routine runs between beginRoutine and endRoutine, whose counter m_running keeps the window
 * from closing and its popup menu from opening. Because ui::doEvents lets clicks and activations
 * in while work is under way, the handlers here rely on that counter and on the m_activating,
 * m_activated and m_unloaded flags.
 */
#include "transfer/window/Form1.h"

#include "common/DataRefresh.h"
#include "common/ReadOnlyFolderNotice.h"
#include "common/ShortCut.h"
#include "core/base/FileNames.h"
#include "core/base/ResumeNext.h"
#include "core/base/TableNames.h"
#include "platform/db/controls/DataControl.h"
#include "platform/db/database/Database.h"
#include "platform/io/SettingsStore.h"
#include "platform/io/SingleInstance.h"
#include "platform/io/WinPath.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/Waits.h"
#include "transfer/failures/DamagedFiles.h"
#include "transfer/failures/FailureCause.h"
#include "transfer/operations/FolderSetUp.h"
#include "transfer/walk/BusyWait.h"
#include "transfer/walk/TransferProgress.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace transfer {

namespace {

// The name the window's own settings are stored under. The terminal number is the exception: it is
// read from "Terminal".
const QString kTablet = QStringLiteral("Tablet");
// %v is the progress bar's own placeholder for its current value, so the text counts along with
// the seconds showBusyWait sets.
const QString kWaiting = QStringLiteral("KontaroData Dosyaları Başka Bir Tablette Kullanımda, Bekleniyor: %v sn");

// The left edge (40) and the width (400) are fixed, so callers choose only the place and height
// within the column. The position is relative to `parent`, which also owns the button.
QPushButton *bigButton(QWidget *parent, const QString &name, const QString &caption, int y, int height)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setFont(QFont(QStringLiteral("Comic Sans MS"), 14, QFont::Bold));
    button->setCursor(Qt::PointingHandCursor);
    button->setGeometry(40, y, 400, height);
    return button;
}

// Accepts both ways a flag may be stored: any whole number other than 0 is true ("1", "-1"), and
// otherwise only the word True in any letter case. Blank text or another word is false.
bool readsTrue(const QString &text)
{
    bool number = false;
    const int value = text.trimmed().toInt(&number);
    return number ? value != 0 : text.trimmed().compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0;
}

} // namespace

Form1::Form1(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Tesvira"));
    resize(480, 640);
    buildControls();
    buildDataControls();
}

Form1::~Form1() = default;

// The buttons stand in one column; the salesman buttons share the places of the normal ones. The band between
// "Bilgileri Sil" and "Çıkış" is free area, where a right press opens the popup menu.
void Form1::buildControls()
{
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(40, 10, 400, 40);
    Label2->setFont(QFont(QStringLiteral("Comic Sans MS"), 16, QFont::Bold));

    // Disabled until the first activation is over. Form_Activate also reads this state to tell
    // whether that activation is still to come.
    Command1 = bigButton(this, QStringLiteral("Command1"), QStringLiteral("Tablet -> Merkez"), 60, 80);
    Command1->setEnabled(false);
    // Lies exactly over Command1; firstActivation shows one of the two according to the Plasiyer
    // check.
    PlasiyerCmd1 = bigButton(this, QStringLiteral("PlasiyerCmd1"), QStringLiteral("Tablet --> Merkez"), 60, 80);
    PlasiyerCmd1->setEnabled(false);
    PlasiyerCmd1->hide();
    Command4 = bigButton(this, QStringLiteral("Command4"), QStringLiteral("Merkez -> Tablet"), 150, 80);
    Command4->hide();
    PlasiyerCmd2 = bigButton(this, QStringLiteral("PlasiyerCmd2"), QStringLiteral("Merkez --> Tablet"), 150, 80);
    PlasiyerCmd2->hide();
    Command3 = bigButton(this, QStringLiteral("Command3"), QStringLiteral("Bilgileri Sil"), 240, 60);
    Command3->setEnabled(false);
    Command2 = bigButton(this, QStringLiteral("Command2"), QStringLiteral("Çıkış"), 400, 80);
    connect(Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(Command4, &QPushButton::clicked, this, &Form1::Command4_Click);
    connect(Command3, &QPushButton::clicked, this, &Form1::Command3_Click);
    connect(PlasiyerCmd1, &QPushButton::clicked, this, &Form1::PlasiyerCmd1_Click);
    connect(PlasiyerCmd2, &QPushButton::clicked, this, &Form1::PlasiyerCmd2_Click);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(20, 500, 440, 30);
    ProgressBar1->hide();

    Frame1 = new QGroupBox(QStringLiteral("Yönetici Şifresi"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(20, 490, 440, 100);
    Frame1->hide();
    Text1 = new QLineEdit(Frame1);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setEchoMode(QLineEdit::Password);
    Text1->setGeometry(20, 40, 400, 40);
    // Lets the form's eventFilter see the password field's events before the field handles them.
    Text1->installEventFilter(this);
    connect(Text1, &QLineEdit::textChanged, this, &Form1::Text1_Change);
    m_wrongPasswordTimer = new QTimer(this);
    m_wrongPasswordTimer->setObjectName(QStringLiteral("WrongPasswordTimer"));
    m_wrongPasswordTimer->setSingleShot(true);
    connect(m_wrongPasswordTimer, &QTimer::timeout, this, &Form1::endWrongPassword);

    // Frame2, Frame1 and the progress bar overlap at the bottom of the window (from 490, 490 and
    // 500 down), so all three start hidden. Showing one while another is visible would cover it.
    Frame2 = new QGroupBox(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setGeometry(20, 490, 440, 140);
    Frame2->hide();
    Label1 = new QLabel(Frame2);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(20, 20, 400, 40);
    Label1->setWordWrap(true);
    Label1->setText(
        QStringLiteral("  Merkez Bilgisayarda Plasiyer Güncellemesi      Yaptıktan Sonra               Devam Edin."));
    Command5 = bigButton(Frame2, QStringLiteral("Command5"), QStringLiteral("Devam"), 70, 60);
    // Replaces bigButton's place: at 40 with a width of 400 the button would end at 440, right on
    // the frame's edge. From 20 it keeps an equal margin on both sides.
    Command5->setGeometry(20, 70, 400, 60);
    connect(Command5, &QPushButton::clicked, this, &Form1::Command5_Click);

    Menupop = new QMenu(QStringLiteral("Mnpopup"), this);
    Menupop->setObjectName(QStringLiteral("Menupop"));
    SrvIp = Menupop->addAction(QStringLiteral("Server İp"));
    SrvIp->setObjectName(QStringLiteral("SrvIp"));
    Menupop->addSeparator();
    Plasiyer = Menupop->addAction(QStringLiteral("Plasiyer"));
    Plasiyer->setObjectName(QStringLiteral("Plasiyer"));
    Plasiyer->setCheckable(true);
    Devral = Menupop->addAction(QStringLiteral("Terminal Devral"));
    Devral->setObjectName(QStringLiteral("Devral"));
    Menupop->addSeparator();
    Exit = Menupop->addAction(QStringLiteral("Çıkış"));
    Exit->setObjectName(QStringLiteral("Exit"));
    connect(SrvIp, &QAction::triggered, this, &Form1::SrvIp_Click);
    connect(Exit, &QAction::triggered, this, &Form1::Exit_Click);
    connect(Devral, &QAction::triggered, this, &Form1::Devral_Click);
    // The item's check is the mode: choosing it only opens the password frame, so its own toggle is undone.
    connect(Plasiyer, &QAction::triggered, this, [this](bool checked) {
        // Qt has already flipped the check when triggered arrives, so !checked is the state before
        // the click. The blocker keeps putting it back from being announced as another change.
        const QSignalBlocker quiet(Plasiyer);
        Plasiyer->setChecked(!checked);
        Plasiyer_Click();
    });
}

void Form1::buildDataControls()
{
    // `control` is a reference to the member pointer, so each call fills in the member itself; the
    // form owns the object as its parent. With `yields`, every reposition runs the window's
    // events, so other handlers can run in the middle of a walk over that control.
    const auto make = [this](db::DataControl *&control, const char *name, const QString &source, bool yields) {
        control = new db::DataControl(this);
        control->setObjectName(QString::fromLatin1(name));
        control->setRecordSource(source);
        control->setConnect(QStringLiteral("Access 2000;"));
        // The window repaints and the progress bar moves while the transfers walk these controls.
        if (yields)
            connect(control, &db::DataControl::reposition, this, [] { ui::doEvents(); });
    };
    make(DataCari, "DataCari", core::tables::kCariKartlar, true);
    make(DataCariHar, "DataCariHar", core::tables::kCariHareket, true);
    make(DataStok, "DataStok", core::tables::kStokKartlar, false);
    make(DataStokHar, "DataStokHar", core::tables::kStokHareket, false);
    make(DataTemp, "DataTemp", core::tables::kCariKartlar, true);
    make(DataTablet, "DataTablet", core::tables::kDatam, true);
    make(IndexPrimary, "IndexPrimary", QStringLiteral("Tarih"), true);
    make(IndexSecondary, "IndexSecondary", core::tables::kMdbindex, false);
    make(DataPls, "DataPls", QString(), false);
    make(DataMevcut, "DataMevcut", QString(), false);
}

// Refused means another copy holds the lock, Failed that the lock itself could not be settled
// (already told to the user). The lock is kept in m_instance so that it outlasts this call. A
// failed shortcut does not change the result.
Form1::LoadResult Form1::Form_Load()
{
    const QString exe = io::exeName();
    try {
        m_instance = std::make_unique<io::SingleInstance>(exe);
        if (!m_instance->tryLock())
            return LoadResult::Refused;
    } catch (const io::LockError &error) {
        // Not another copy, but two copies cannot be ruled out: two uploads of one tablet at once would send its
        // rows twice, so the program says why and ends.
        ui::MsgBox(QStringLiteral("Program kilidi alınamadı:\n%1").arg(QString::fromStdString(error.what())),
                   ui::vbCritical, QStringLiteral("Dikkat"));
        return LoadResult::Failed;
    }
    try {
        common::Create_ShortCut(io::programFolder() + QLatin1Char('/') + exe, QStringLiteral("Desktop"), exe, QString(),
                                0, 0);
    } catch (const std::exception &) {
        // A desktop that cannot be written costs only the shortcut.
    }
    return LoadResult::Loaded;
}

// Reached from both changeEvent and showEvent, so it can come twice for one start; m_activated
// turns the later calls into nothing more than a brief wait cursor.
void Form1::Form_Activate()
{
    // BofEof yields to the window: an activation arriving meanwhile must not start the first one again.
    if (m_activating || m_unloaded)
        return;
    m_activating = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Command1 is disabled again by the upload: an activation after that must not start the first one again.
    if (!Command1->isEnabled() && !m_activated)
        firstActivation();
    QApplication::restoreOverrideCursor();
    m_activating = false;
}

// Each part runs as its own step, so one that throws is recorded and the next still runs. The
// record is read once, after the connection test: a failure in any step up to there leads to the
// "not reached" message, and the terminal, the folder set-up and bindLocal are then all left out.
void Form1::firstActivation()
{
    ErrorFlag &steps = ActivationErrors;
    steps.clear();
    steps.run([this] {
        Plasiyer->setChecked(readsTrue(
            io::GetSetting(kTablet, QStringLiteral("Aktar"), QStringLiteral("Plasiyer"), QStringLiteral("False"))));
    });
    steps.run([this] {
        PlasiyerCmd1->setVisible(Plasiyer->isChecked());
        Command1->setVisible(!Plasiyer->isChecked());
    });
    steps.run([this] {
        Paths.ServerPath = io::GetSetting(kTablet, QStringLiteral("Aktar"), QStringLiteral("ip"),
                                          QString::fromLatin1(TransferPaths::kDefaultServerPath));
    });
    steps.run([this] {
        // An absent setting and one stored blank both end in the default folder.
        Paths.LocalPath = io::GetSetting(kTablet, QStringLiteral("TabletProper"), QStringLiteral("Yer"));
        if (Paths.LocalPath.isEmpty())
            Paths.LocalPath = QString::fromLatin1(TransferPaths::kDefaultLocalPath);
    });
    // The connection test: the company's customer file must open. One that is there but unusable is named.
    steps.run([this] {
        try {
            // DataCari is only borrowed for the test: here it opens the central file, and
            // bindLocal later turns the same control to the tablet's copy.
            DataCari->setDatabaseName(windowsPath(PathKind::CompanyFile, Paths, core::files::kCari));
            DataCari->setRecordSource(core::tables::kCariKartlar);
            common::BofEof(*DataCari);
        } catch (const std::exception &error) {
            noteDamaged(error);
            // Only damage is kept as a cause. It is shown now and again by beginRoutine; for any
            // other failure the general wording is used.
            if (stopKind(error) == StopKind::Damaged)
                m_centralDamage = failureCause(error);
            // Passed on so that the step counts as failed. Swallowed here, the start would go on
            // as if the central folder had been reached.
            throw;
        }
    });

    if (steps.failed()) {
        ui::MsgBox(m_centralDamage.isEmpty() ? notReachedWords() + QStringLiteral("...")
                                             : notReachedWords(m_centralDamage),
                   ui::vbOKOnly, io::exeName());
    } else {
        steps.run([this] {
            const QString stored = io::GetSetting(QStringLiteral("Terminal"), QStringLiteral("Trm"),
                                                  QStringLiteral("No"), QStringLiteral("1"));
            // Absent, the setting reads "1"; anything but one digit 1-9 names no terminal.
            TerminalNo = Terminal::fromSetting(stored);
            // A wrong number is told but does not fail the step: the folder set-up gets an empty
            // terminal, bindLocal still runs, and beginRoutine later refuses because TerminalNo is
            // empty.
            if (!TerminalNo) {
                ui::MsgBox(QStringLiteral("Terminal Numarası Hatalı"), ui::vbExclamation, QStringLiteral("Dikkat"));
                return;
            }
            Label2->setText(TerminalNo->digit() + QStringLiteral(".Tablet "));
        });
        const QString failed = FolderSetUp(Paths, TerminalNo, progress()).run(steps, *this);
        if (!failed.isEmpty())
            ui::MsgBox(failed, ui::vbOKOnly + ui::vbExclamation, io::exeName());
        bindLocal();
    }

    // Enabled even when the test failed, since beginRoutine is what turns a routine away without a
    // terminal, saying why.
    Command1->setEnabled(true);
    Command3->setEnabled(true);
    PlasiyerCmd1->setEnabled(true);
    m_activated = true;
    steps.run([this] { ArchiveTabletMdb(); });
}

// Customer tables come from one tablet file and stock tables from another. All names are set
// before the first control is opened, and each control opens in a step of its own, so one bad
// table does not keep the rest from opening.
void Form1::bindLocal()
{
    const QString cari = windowsPath(PathKind::LocalFile, Paths, core::files::kCari);
    const QString stok = windowsPath(PathKind::LocalFile, Paths, core::files::kStok);
    for (db::DataControl *control : {DataCari, DataCariHar, DataTemp})
        control->setDatabaseName(cari);
    for (db::DataControl *control : {DataStok, DataStokHar})
        control->setDatabaseName(stok);
    for (db::DataControl *control : {DataTemp, DataCari, DataCariHar, DataStok, DataStokHar})
        ActivationErrors.run([control] { common::BofEof(*control); });
    // A tablet folder that can only be read is said once, at the start: no transfer can mark a row in it.
    ActivationErrors.run([&] { common::sayIfReadOnly(db::Database(io::toLocalPath(cari))); });
}

void Form1::SrvIp_Click()
{
    if (Paths.ServerPath.isEmpty())
        Paths.ServerPath = QString::fromLatin1(TransferPaths::kDefaultServerPath);
    QString answer = ui::InputBox(QStringLiteral("Ip Numarası Giriniz..\n\n( \\\\127.0.0.1\\KontaroData\\01 ) Gibi"),
                                  QStringLiteral("Ana Makina İp Numarası"), Paths.ServerPath)
                         .trimmed();
    // Cancelling and clearing the field both leave the stored path as it was.
    if (answer.isEmpty())
        return;
    // Commas count as dots typed on the wrong key: "1,2" becomes "1.2".
    answer.replace(QLatin1Char(','), QLatin1Char('.'));
    // Takes effect at once for whatever reads Paths next; the connection is not tested again here.
    Paths.ServerPath = answer;
    io::SaveSetting(kTablet, QStringLiteral("Aktar"), QStringLiteral("ip"), answer);
}

void Form1::Exit_Click()
{
    unloadNow();
}

void Form1::Command2_Click()
{
    unloadNow();
}

void Form1::unloadNow()
{
    // Goes through closeEvent like the window's own close button, so a running routine refuses
    // this too.
    close();
}

// Closes the recordsets once; a second call finds m_unloaded set and does nothing. That flag also
// stops a late activation from opening the files again. Each control is closed in its own
// ResumeNext, so a failing one does not hold up the others.
void Form1::Form_Unload()
{
    if (m_unloaded)
        return;
    for (db::DataControl *control :
         {DataCari, DataStok, DataTemp, DataTablet, DataStokHar, DataCariHar, IndexPrimary, IndexSecondary})
        core::ResumeNext({[control] {
            if (control->hasRecordset())
                control->Close();
        }});
    m_unloaded = true;
}

void Form1::closeEvent(QCloseEvent *event)
{
    // A routine in progress finishes first: its rows must not be cut off by the window going away.
    if (m_running > 0) {
        // The refused close is not remembered: the user has to close the window again once the
        // routine is over.
        event->ignore();
        return;
    }
    Form_Unload();
    event->accept();
}

void Form1::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Qt sends this change when the window loses activation as well, hence the second test.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

// A window that is shown counts as activated even where no window manager hands it the focus.
void Form1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore after minimising, and are
    // no new start. The zero timer puts the activation off until the event loop runs again, after
    // the show itself has finished.
    if (!event->spontaneous())
        QTimer::singleShot(0, this, [this] { Form_Activate(); });
}

void Form1::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    // During a routine the menu stays shut, because its items change the server path or start work
    // of their own while the routine is yielding.
    if (event->button() != Qt::RightButton || m_running > 0)
        return;
    // Buttons pass the right button on; only a press on the free area is the window's.
    if (qobject_cast<QAbstractButton *>(childAt(event->position().toPoint())))
        return;
    Menupop->popup(event->globalPosition().toPoint());
}

// The callbacks hold `this`, so what is returned must not be used after the window is gone. A
// range or a value arriving means the wait for a busy file is over, so both put the bar back
// before they write to it.
TransferProgress Form1::progress()
{
    TransferProgress p;
    p.range = [this](int minimum, int maximum) {
        endBusyWait();
        // Keeps the range from turning over: a minimum of 1 with a maximum of 0 becomes 1 to 1.
        ProgressBar1->setRange(minimum, std::max(minimum, maximum));
    };
    p.value = [this](int value) {
        endBusyWait();
        ProgressBar1->setValue(value);
    };
    p.yield = [] { ui::doEvents(); };
    p.busy = [this](int waitedMs) {
        showBusyWait(waitedMs);
        ui::doEvents();
    };
    return p;
}

// Borrows the progress bar to count the seconds of a wait. The bar's state is saved on the first
// call of a wait only; saving it on each call would store the waiting display itself as the state
// to return to.
void Form1::showBusyWait(int waitedMs)
{
    if (!m_barBeforeWait)
        m_barBeforeWait = BarState{ProgressBar1->minimum(), ProgressBar1->maximum(), ProgressBar1->value(),
                                   ProgressBar1->format(), ProgressBar1->isVisible()};
    ProgressBar1->setRange(0, BusyWait::kLimitMs / 1000);
    // Whole seconds, rounded down: 3500 ms shows as 3.
    ProgressBar1->setValue(waitedMs / 1000);
    ProgressBar1->setFormat(kWaiting);
    ProgressBar1->show();
}

// Does nothing when no wait is showing, so callers need not check first.
void Form1::endBusyWait()
{
    if (!m_barBeforeWait)
        return;
    const BarState before = *m_barBeforeWait;
    m_barBeforeWait.reset();
    ProgressBar1->setFormat(before.format);
    // The range must come back before the value: QProgressBar ignores a value outside its current
    // range, so a position of 500 would be lost while the bar still had the range of the wait.
    ProgressBar1->setRange(before.minimum, before.maximum);
    ProgressBar1->setValue(before.value);
    ProgressBar1->setVisible(before.visible);
}

// True obliges the caller to call endRoutine, which undoes the count and the cursor. False means
// nothing was begun and the window has been asked to close.
bool Form1::beginRoutine()
{
    if (!TerminalNo) {
        ui::MsgBox(notReachedWords(m_centralDamage), ui::vbOKOnly, io::exeName());
        ProgressBar1->hide();
        // Has to come before m_running is raised, or closeEvent would refuse the close.
        unloadNow();
        return false;
    }
    ++m_running;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    return true;
}

void Form1::endRoutine(bool report)
{
    // The wait is ended before the bar is hidden, because ending it restores the bar's earlier
    // visibility and could show it again.
    endBusyWait();
    ProgressBar1->hide();
    QApplication::restoreOverrideCursor();
    --m_running;
    // Only the outermost routine reports: with one routine inside another the count goes from 2 to
    // 1 in silence, and the failures gathered so far are shown together at 0. Without `report`
    // they stay in m_report.
    if (m_running == 0 && report)
        showReport();
    ui::doEvents();
}

void Form1::showReport()
{
    const QString text = m_report.message();
    // Emptied before the message box opens, so that nothing shown here is shown again by a later
    // report.
    m_report.clear();
    if (!text.isEmpty())
        ui::MsgBox(text, ui::vbOKOnly + ui::vbExclamation, io::exeName());
}

// Writes a sign and the magnitude, not two's complement: 5 gives "101" and -5 gives "-101". The
// value is widened to 64 bits first because the lowest qint32 has no positive counterpart in 32
// bits.
QString Form1::Dec2Bin(qint32 n)
{
    qint64 value = n;
    if (value < 0)
        return QLatin1Char('-') + QString::number(-value, 2);
    return QString::number(value, 2);
}

// Adds up the powers of two of the '1' characters; any other character counts as a zero digit, and
// an empty string gives 0. For "101" the length is 3, so k = 1 adds 4, k = 2 is skipped and k = 3
// adds 1, which makes 5.
qint32 Form1::Bin2Dec(const QString &s)
{
    qint64 sum = 0;
    const int length = int(s.size());
    for (int k = 1; k <= length; ++k) {
        if (s.at(k - 1) != QLatin1Char('1'))
            continue;
        const int power = length - k;
        // Checked before the shift, so a long string cannot shift past 64 bits. Only a '1' gets
        // this far: leading zeros of any number pass, 31 ones give 2147483647, the largest qint32,
        // and a '1' in the 32nd place from the right throws.
        if (power > 30)
            throw std::overflow_error("Overflow");
        sum += qint64(1) << power;
        if (sum > std::numeric_limits<qint32>::max())
            throw std::overflow_error("Overflow");
    }
    return qint32(sum);
}

} // namespace transfer
