#include "transfer/window/Form1.h"

#include "common/DataRefresh.h"
#include "common/ReadOnlyFolderNotice.h"
#include "common/ShortCut.h"
#include "core/base/FileNames.h"
#include "core/base/ResumeNext.h"
#include "core/base/TableNames.h"
#include "platform/db/controls/DataControl.h"
#include "platform/db/database/Database.h"
#include "platform/db/files/DatabaseCopy.h"
#include "platform/db/files/DatabaseFileCheck.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/io/SettingsStore.h"
#include "platform/io/SingleInstance.h"
#include "platform/io/TextFileLimit.h"
#include "platform/io/WinPath.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/Waits.h"
#include "transfer/failures/DamagedFiles.h"
#include "transfer/failures/FailureCause.h"
#include "transfer/registry/FolderNumbers.h"
#include "transfer/registry/TerminalRegistry.h"
#include "transfer/routines/CustomerAccountUpload.h"
#include "transfer/routines/GirenCikanDownload.h"
#include "transfer/routines/InvoiceUpload.h"
#include "transfer/routines/JournalArchive.h"
#include "transfer/routines/JournalDownload.h"
#include "transfer/routines/JournalUpload.h"
#include "transfer/routines/SalesmanDownload.h"
#include "transfer/routines/SalesmanUpload.h"
#include "transfer/routines/StockSerialUpload.h"
#include "transfer/share/FilePlacement.h"
#include "transfer/walk/BusyWait.h"
#include "transfer/walk/TransferProgress.h"
#include "transfer/walk/TransferSession.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

#include <limits>
#include <stdexcept>

namespace transfer {

namespace {

const QString kTablet = QStringLiteral("Tablet");
const QString kNoConnection = QStringLiteral("KontaroData Directory ile Bağlantı kurulamadı");
// A central file there but unusable (empty, not a database, cut short, damaged): the cause names it.
const QString kNotDone = QStringLiteral("Aktarım Yapılamadı");
const QString kWaiting = QStringLiteral("KontaroData Dosyaları Başka Bir Tablette Kullanımda, Bekleniyor: %v sn");

QPushButton *bigButton(QWidget *parent, const QString &name, const QString &caption, int y, int height)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setFont(QFont(QStringLiteral("Comic Sans MS"), 14, QFont::Bold));
    button->setCursor(Qt::PointingHandCursor);
    button->setGeometry(40, y, 400, height);
    return button;
}

bool readsTrue(const QString &text)
{
    bool number = false;
    const int value = text.trimmed().toInt(&number);
    return number ? value != 0 : text.trimmed().compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0;
}

// What a routine says when the central folder was not reached (no cause) or a central file was unusable (the cause).
QString notReached(const QString &cause)
{
    return cause.isEmpty() ? kNoConnection : kNotDone + QLatin1Char('\n') + cause;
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

    Command1 = bigButton(this, QStringLiteral("Command1"), QStringLiteral("Tablet -> Merkez"), 60, 80);
    Command1->setEnabled(false);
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
    Text1->installEventFilter(this);
    connect(Text1, &QLineEdit::textChanged, this, &Form1::Text1_Change);
    m_wrongPasswordTimer = new QTimer(this);
    m_wrongPasswordTimer->setObjectName(QStringLiteral("WrongPasswordTimer"));
    m_wrongPasswordTimer->setSingleShot(true);
    connect(m_wrongPasswordTimer, &QTimer::timeout, this, &Form1::endWrongPassword);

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
        const QSignalBlocker quiet(Plasiyer);
        Plasiyer->setChecked(!checked);
        Plasiyer_Click();
    });
}

void Form1::buildDataControls()
{
    const auto make = [this](db::DataControl *&control, const char *name, const QString &source, bool yields) {
        control = new db::DataControl(this);
        control->setObjectName(QString::fromLatin1(name));
        control->setRecordSource(source);
        control->setConnect(QStringLiteral("Access 2000;"));
        // The window repaints and the progress bar moves while the transfers walk these controls.
        if (yields)
            connect(control, &db::DataControl::reposition, this, [] { ui::doEvents(); });
    };
    make(DataCari, "DataCari", common::tables::kCariKartlar, true);
    make(DataCariHar, "DataCariHar", common::tables::kCariHareket, true);
    make(DataStok, "DataStok", common::tables::kStokKartlar, false);
    make(DataStokHar, "DataStokHar", common::tables::kStokHareket, false);
    make(DataTemp, "DataTemp", common::tables::kCariKartlar, true);
    make(DataTablet, "DataTablet", common::tables::kDatam, true);
    make(IndexPrimary, "IndexPrimary", QStringLiteral("Tarih"), true);
    make(IndexSecondary, "IndexSecondary", common::tables::kMdbindex, false);
    make(DataPls, "DataPls", QString(), false);
    make(DataMevcut, "DataMevcut", QString(), false);
}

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
        Paths.LocalPath = io::GetSetting(kTablet, QStringLiteral("TabletProper"), QStringLiteral("Yer"));
        if (Paths.LocalPath.isEmpty())
            Paths.LocalPath = QString::fromLatin1(TransferPaths::kDefaultLocalPath);
    });
    // The connection test: the company's customer file must open. One that is there but unusable is named.
    steps.run([this] {
        try {
            DataCari->setDatabaseName(windowsPath(PathKind::CompanyFile, Paths, common::files::kCari));
            DataCari->setRecordSource(common::tables::kCariKartlar);
            common::BofEof(*DataCari);
        } catch (const std::exception &error) {
            noteDamaged(error);
            if (stopKind(error) == StopKind::Damaged)
                m_centralDamage = failureCause(error);
            throw;
        }
    });

    if (steps.failed()) {
        ui::MsgBox(m_centralDamage.isEmpty() ? kNoConnection + QStringLiteral("...") : notReached(m_centralDamage),
                   ui::vbOKOnly, io::exeName());
    } else {
        steps.run([this] {
            const QString stored = io::GetSetting(QStringLiteral("Terminal"), QStringLiteral("Trm"),
                                                  QStringLiteral("No"), QStringLiteral("1"));
            // Absent, the setting reads "1"; anything but one digit 1-9 names no terminal.
            TerminalNo = Terminal::fromSetting(stored);
            if (!TerminalNo) {
                ui::MsgBox(QStringLiteral("Terminal Numarası Hatalı"), ui::vbExclamation, QStringLiteral("Dikkat"));
                return;
            }
            Label2->setText(TerminalNo->digit() + QStringLiteral(".Tablet "));
        });
        steps.run([this] {
            const QString folder = transferPath(PathKind::LocalFile, Paths);
            if (!QFileInfo::exists(folder))
                QDir().mkdir(folder);
        });
        seedLocalFolder();
        bindLocal();
    }

    Command1->setEnabled(true);
    Command3->setEnabled(true);
    PlasiyerCmd1->setEnabled(true);
    m_activated = true;
    steps.run([this] { ArchiveTabletMdb(); });
}

// Missing tablet files come from the company's files (the layout file by name), the empty template from beside
// the program. A database file made from a company's file has the tables and indexes of the program's template of
// that name, filled with the company's rows: the company's file is another's, and its triggers, views and the
// central side's bookkeeping (the rows it received) have no place on the tablet. A file already there is never
// replaced, even by a newer central copy. Each copy goes through a temporary name, so a copy broken off leaves no
// half file under the name. A yearly counters file made here continues past the identifiers the terminal number
// left on the share.
void Form1::seedLocalFolder()
{
    QStringList failed;
    for (const QString &name :
         {common::files::kCari, common::files::kStok, common::files::kIndex, common::files::kSeriNo,
          common::files::kFatura, QStringLiteral("FatSatir.Dat"), common::files::kTemp}) {
        ActivationErrors.run([&] {
            if (io::exists(windowsPath(PathKind::LocalFile, Paths, name)))
                return;
            const QString target = transferPath(PathKind::LocalFile, Paths, name);
            const PathKind from = name == common::files::kTemp ? PathKind::ProgramFile : PathKind::CompanyFile;
            const QString source = transferPath(from, Paths, name);
            try {
                if (name.endsWith(QLatin1String(".Dat"))) {
                    if (!QFileInfo(source).isFile())
                        throw std::runtime_error("the company's layout file is missing");
                    if (!copyWithoutReplacing(source, target, io::kMostTextFileBytes) && !QFileInfo::exists(target))
                        throw std::runtime_error("the copy could not be read or written");
                } else if (from == PathKind::ProgramFile) {
                    db::DatabaseCopy::createFrom(source, target, 0600);
                } else {
                    // The company's rows in the program's own tables: nothing else of another's file comes along.
                    db::DatabaseCopy::createFromTemplate(transferPath(PathKind::ProgramFile, Paths, name), source,
                                                         target, 0600);
                }
            } catch (const io::FileTooLarge &) {
                failed << QStringLiteral("%1 Dosyası Çok Büyük, Kopyalanmadı").arg(QFileInfo(source).fileName());
                throw;
            } catch (const std::exception &error) {
                // Said for what it is, the tablet's file not made: the connection test before it passed.
                failed << TabletFileError(target, QString::fromUtf8(error.what())).words();
                throw;
            }
            // A folder made anew may be a replaced tablet's: the sales program may draw before its first upload takes
            // the number (see TerminalRegistry::enter), so its counters start past the number's identifiers already.
            if (name == common::files::kIndex && TerminalNo) {
                try {
                    FolderNumbers::continuePastShare(Paths, TerminalNo.value(), progress());
                    endBusyWait();
                } catch (const std::exception &error) {
                    endBusyWait();
                    noteDamaged(error);
                    failed << failureCause(error);
                    throw;
                }
            }
        });
    }
    if (!failed.isEmpty())
        ui::MsgBox(failed.join(QLatin1Char('\n')), ui::vbOKOnly + ui::vbExclamation, io::exeName());
}

void Form1::bindLocal()
{
    const QString cari = windowsPath(PathKind::LocalFile, Paths, common::files::kCari);
    const QString stok = windowsPath(PathKind::LocalFile, Paths, common::files::kStok);
    for (db::DataControl *control : {DataCari, DataCariHar, DataTemp})
        control->setDatabaseName(cari);
    for (db::DataControl *control : {DataStok, DataStokHar})
        control->setDatabaseName(stok);
    for (db::DataControl *control : {DataTemp, DataCari, DataCariHar, DataStok, DataStokHar})
        ActivationErrors.run([control] { common::BofEof(*control); });
    // A tablet folder that can only be read is said once, at the start: no transfer can mark a row in it.
    ActivationErrors.run([&] { common::sayIfReadOnly(db::Database(io::toLocalPath(cari))); });
}

void Form1::ArchiveTabletMdb()
{
    QString central;
    try {
        central = transferPath(PathKind::ExchangeFile, Paths, QStringLiteral("Tablet.rar"));
    } catch (const std::exception &) {
        // A central path too short to name a folder: the archive is still made on the tablet.
    }
    // A copy of another tablet's folder, or an older copy of this one, places nothing on the share.
    if (!central.isEmpty()) {
        try {
            TerminalRegistry(Paths, progress()).check();
        } catch (const TransferRefused &refused) {
            central.clear();
            ui::MsgBox(QStringLiteral("Arşiv Merkeze Konmadı\n") + refused.why(), ui::vbOKOnly, io::exeName());
        } catch (const std::exception &) {
            // The central copy meets the same failure, and is said with it.
        }
        endBusyWait();
    }
    QString why;
    const auto outcome = JournalArchive::run(
        io::toLocalPath(QStringLiteral("C:\\TabletData\\") + common::files::kTablet),
        io::toLocalPath(QStringLiteral("C:\\Tablet.rar")), central, &why);
    if (outcome == JournalArchive::Outcome::ArchiveFailed)
        ui::MsgBox(QStringLiteral("Arşiv Oluşturulamadı\n") + why, ui::vbOKOnly, io::exeName());
    Command1->setEnabled(true);
}

void Form1::SrvIp_Click()
{
    if (Paths.ServerPath.isEmpty())
        Paths.ServerPath = QString::fromLatin1(TransferPaths::kDefaultServerPath);
    QString answer = ui::InputBox(QStringLiteral("Ip Numarası Giriniz..\n\n( \\\\127.0.0.1\\KontaroData\\01 ) Gibi"),
                                  QStringLiteral("Ana Makina İp Numarası"), Paths.ServerPath)
                         .trimmed();
    if (answer.isEmpty())
        return;
    answer.replace(QLatin1Char(','), QLatin1Char('.'));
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
    close();
}

void Form1::Form_Unload()
{
    if (m_unloaded)
        return;
    for (db::DataControl *control :
         {DataCari, DataStok, DataTemp, DataTablet, DataStokHar, DataCariHar, IndexPrimary, IndexSecondary})
        common::ResumeNext({[control] {
            if (control->hasRecordset())
                control->Close();
        }});
    m_unloaded = true;
}

void Form1::closeEvent(QCloseEvent *event)
{
    // A routine in progress finishes first: its rows must not be cut off by the window going away.
    if (m_running > 0) {
        event->ignore();
        return;
    }
    Form_Unload();
    event->accept();
}

void Form1::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

// A window that is shown counts as activated even where no window manager hands it the focus.
void Form1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        QTimer::singleShot(0, this, [this] { Form_Activate(); });
}

void Form1::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    if (event->button() != Qt::RightButton || m_running > 0)
        return;
    // Buttons pass the right button on; only a press on the free area is the window's.
    if (qobject_cast<QAbstractButton *>(childAt(event->position().toPoint())))
        return;
    Menupop->popup(event->globalPosition().toPoint());
}

TransferProgress Form1::progress()
{
    TransferProgress p;
    p.range = [this](int minimum, int maximum) {
        endBusyWait();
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

void Form1::showBusyWait(int waitedMs)
{
    if (!m_barBeforeWait)
        m_barBeforeWait = BarState{ProgressBar1->minimum(), ProgressBar1->maximum(), ProgressBar1->value(),
                                   ProgressBar1->format(), ProgressBar1->isVisible()};
    ProgressBar1->setRange(0, BusyWait::kLimitMs / 1000);
    ProgressBar1->setValue(waitedMs / 1000);
    ProgressBar1->setFormat(kWaiting);
    ProgressBar1->show();
}

void Form1::endBusyWait()
{
    if (!m_barBeforeWait)
        return;
    const BarState before = *m_barBeforeWait;
    m_barBeforeWait.reset();
    ProgressBar1->setFormat(before.format);
    ProgressBar1->setRange(before.minimum, before.maximum);
    ProgressBar1->setValue(before.value);
    ProgressBar1->setVisible(before.visible);
}

bool Form1::beginRoutine()
{
    if (!TerminalNo) {
        ui::MsgBox(notReached(m_centralDamage), ui::vbOKOnly, io::exeName());
        ProgressBar1->hide();
        unloadNow();
        return false;
    }
    ++m_running;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    return true;
}

void Form1::endRoutine(bool report)
{
    endBusyWait();
    ProgressBar1->hide();
    QApplication::restoreOverrideCursor();
    --m_running;
    if (m_running == 0 && report)
        showReport();
    ui::doEvents();
}

void Form1::showReport()
{
    const QString text = m_report.message();
    m_report.clear();
    if (!text.isEmpty())
        ui::MsgBox(text, ui::vbOKOnly + ui::vbExclamation, io::exeName());
}

void Form1::UploadCustomerAccounts()
{
    if (!beginRoutine())
        return;
    common::ResumeNext(
        {[this] { DataTemp->Close(); }, [this] { DataCari->Close(); }, [this] { DataCariHar->Close(); }});
    m_report.phases([this] {
        CustomerAccountUpload upload(Paths, TerminalNo.value(), progress());
        upload.run();
        m_report.add(upload.failures());
    });
    common::ResumeNext({
        [this] {
            DataTemp->setDatabaseName(windowsPath(PathKind::LocalFile, Paths, common::files::kCari));
            DataTemp->setRecordSource(QStringLiteral("Select * From CariHareket Where Yeni=1"));
            common::BofEof(*DataTemp);
        },
        [this] {
            DataCari->setDatabaseName(windowsPath(PathKind::CompanyFile, Paths, common::files::kCari));
            DataCari->setRecordSource(common::tables::kCariKartlar);
            common::BofEof(*DataCari);
        },
        [this] {
            DataCariHar->setDatabaseName(windowsPath(PathKind::CompanyFile, Paths, common::files::kCari));
            DataCariHar->setRecordSource(common::tables::kCariHareket);
            common::BofEof(*DataCariHar);
        },
    });
    endRoutine();
}

void Form1::UploadStockAndSerials()
{
    if (!beginRoutine())
        return;
    common::ResumeNext({[this] { DataTemp->Close(); }, [this] { DataStok->Close(); }, [this] { DataStokHar->Close(); },
                        [this] { DataMevcut->Close(); }});
    m_report.phases([this] {
        StockSerialUpload upload(Paths, TerminalNo.value(), progress());
        upload.run();
        m_report.add(upload.failures());
    });
    const auto point = [this](db::DataControl *control, PathKind kind, const QString &file, const QString &source) {
        common::ResumeNext({[&] {
            control->setDatabaseName(windowsPath(kind, Paths, file));
            control->setRecordSource(source);
            common::BofEof(*control);
        }});
    };
    point(DataTemp, PathKind::LocalFile, QStringLiteral("Serino.mdb"),
          QStringLiteral("Select * From Serino Where Yeni=1"));
    point(DataStok, PathKind::CompanyFile, common::files::kSeriNo, common::tables::kSeriNo);
    point(DataStokHar, PathKind::CompanyFile, common::files::kStok, common::tables::kStokHareket);
    point(DataMevcut, PathKind::CompanyFile, common::files::kFatura, common::tables::kGirenCikan);
    endRoutine();
}

void Form1::UploadInvoices()
{
    if (!beginRoutine())
        return;
    common::ResumeNext({[this] { DataTemp->Close(); }, [this] { DataTablet->Close(); }});
    m_report.phases([this] {
        InvoiceUpload upload(Paths, TerminalNo.value());
        upload.run();
        m_report.add(upload.failures());
    });
    endRoutine();
}

void Form1::Command1_Click()
{
    if (!beginRoutine())
        return;
    Command1->setEnabled(false);
    Command2->hide();
    Command3->hide();
    ui::doEvents();
    if (!tabletJournalThere(Command1) || !enterRegistry(Command1))
        return;
    bool reached = false;
    StopKind stop = StopKind::Unreachable;
    QString cause;
    m_report.phases([&] {
        ProgressBar1->show();
        JournalUpload upload(Paths, TerminalNo.value(), progress());
        reached = upload.run();
        m_report.add(upload.failures());
        stop = upload.stop();
        cause = upload.failures().firstCause();
    });
    ProgressBar1->hide();
    // The connection test: the shared journal was there to write into, and the company's customer file opens.
    if (reached)
        reached = reachCentralCustomers(stop, cause);
    if (!reached) {
        stopAfterConnectionTest(stop, cause);
        return;
    }
    ProgressBar1->show();
    UploadCustomerAccounts();
    ProgressBar1->show();
    UploadStockAndSerials();
    UploadInvoices();
    Command1->hide();
    Command2->show();
    Command4->show();
    endRoutine();
}

void Form1::Command4_Click()
{
    if (!beginRoutine())
        return;
    Command4->setEnabled(false);
    Command2->hide();
    ui::doEvents();
    if (!enterRegistry(Command4, false))
        return;
    ProgressBar1->show();
    ProgressBar1->setValue(1);
    m_report.phases([this] {
        JournalDownload download(Paths, TerminalNo.value(), progress());
        download.run();
        m_report.add(download.failures());
    });
    // What the share gave this folder, kept for the day it is put back from a backup (see ReceivedCounts).
    common::ResumeNext({[this] { TerminalRegistry(Paths, progress()).noteReceived(); }});
    common::ResumeNext({[this] { DataTemp->Close(); }, [this] { DataStok->Close(); }});
    endRoutine(false); // said with the stock totals', before the program ends
    DownloadGirenCikanAndExit();
}

void Form1::PlasiyerCmd2_Click()
{
    if (!beginRoutine())
        return;
    PlasiyerCmd2->setEnabled(false);
    Command2->hide();
    ui::doEvents();
    if (!enterRegistry(PlasiyerCmd2, false))
        return;
    ProgressBar1->show();
    m_report.phases([this] {
        SalesmanDownload download(Paths, TerminalNo.value(), progress());
        download.run();
        m_report.add(download.failures());
    });
    // What the share gave this folder, kept for the day it is put back from a backup (see ReceivedCounts).
    common::ResumeNext({[this] { TerminalRegistry(Paths, progress()).noteReceived(); }});
    common::ResumeNext({[this] { DataTemp->Close(); }, [this] { DataTablet->Close(); }, [this] { DataStok->Close(); }});
    endRoutine(false); // said with the stock totals', before the program ends
    DownloadGirenCikanAndExit();
}

void Form1::DownloadGirenCikanAndExit()
{
    if (!beginRoutine())
        return;
    common::ResumeNext({[this] { DataTemp->Close(); }, [this] { DataMevcut->Close(); }});
    ProgressBar1->show();
    m_report.phases([this] {
        GirenCikanDownload download(Paths, progress());
        download.run();
        m_report.add(download.failures());
    });
    endRoutine();
    unloadNow();
}

bool Form1::reachCentralCustomers(StopKind &stop, QString &cause)
{
    try {
        {
            // Read once through a transfer's own connection, which waits while another tablet holds the file.
            const TransferSession probe(transferPath(PathKind::LocalFile, Paths), progress());
            db::Database cari = probe.open(transferPath(PathKind::CompanyFile, Paths, common::files::kCari));
            cari.OpenRecordset(QStringLiteral("Select Count(*) From CariKartlar"));
        }
        endBusyWait();
        if (DataCari->hasRecordset())
            DataCari->Close();
        DataCari->setDatabaseName(windowsPath(PathKind::CompanyFile, Paths, common::files::kCari));
        DataCari->setRecordSource(common::tables::kCariKartlar);
        DataCari->Refresh();
        return true;
    } catch (const std::exception &error) {
        endBusyWait();
        noteDamaged(error);
        stop = stopKind(error);
        cause = failureCause(error);
        return false;
    }
}

void Form1::stopAfterConnectionTest(StopKind stop, const QString &cause)
{
    m_report.clear();
    const QString text = stop == StopKind::Busy      ? filesInUseMessage()
                         : stop == StopKind::Damaged ? notReached(cause)
                                                     : kNoConnection;
    ui::MsgBox(text, ui::vbOKOnly, io::exeName());
    endRoutine(false);
    unloadNow();
}

bool Form1::enterRegistry(QPushButton *pressed, bool upload)
{
    try {
        const TerminalRegistry registry(Paths, progress());
        if (upload)
            registry.enter(TerminalNo.value());
        else
            registry.confirm(TerminalNo.value());
        endBusyWait();
        return true;
    } catch (const TransferRefused &refused) {
        endBusyWait();
        ui::MsgBox(refused.why(), ui::vbOKOnly + ui::vbExclamation, io::exeName());
        offerAgain(pressed, upload);
    } catch (const std::exception &error) {
        endBusyWait();
        noteDamaged(error);
        stopAfterConnectionTest(stopKind(error), failureCause(error));
    }
    return false;
}

// A folder Tesvira made before the sales program ever ran there (a replaced tablet set up as the README advises)
// has every file but the journal: without this check the upload would go as far as the shared journal and end as
// if the share were out of reach.
bool Form1::tabletJournalThere(QPushButton *pressed)
{
    if (db::inspectDatabaseFile(transferPath(PathKind::LocalFile, Paths, common::files::kTablet))
        != db::FileState::Missing)
        return true;
    ui::MsgBox(QStringLiteral("Tablet Günlüğü %1 Bu Klasörde Yok (%2), Aktarım Yapılmadı.\nSatış Programını Bu "
                              "Klasörde Bir Kez Çalıştırın (Günlüğü O Oluşturur), Sonra Yeniden Aktarın.")
                   .arg(common::files::kTablet, windowsPath(PathKind::LocalFile, Paths)),
               ui::vbOKOnly + ui::vbExclamation, io::exeName());
    offerAgain(pressed);
    return false;
}

void Form1::offerAgain(QPushButton *pressed, bool upload)
{
    pressed->setEnabled(true);
    Command2->show();
    if (upload)
        Command3->show();
    endRoutine(false);
}

void Form1::PlasiyerCmd1_Click()
{
    if (!beginRoutine())
        return;
    PlasiyerCmd1->setEnabled(false);
    Command2->hide();
    Command3->hide();
    ui::doEvents();
    if (!tabletJournalThere(PlasiyerCmd1))
        return;
    common::ResumeNext({[this] { DataTemp->Close(); }, [this] { DataTablet->Close(); }});
    // The connection test: the company's customer file must open before anything is sent.
    StopKind stop = StopKind::Unreachable;
    QString cause;
    if (!reachCentralCustomers(stop, cause)) {
        stopAfterConnectionTest(stop, cause);
        return;
    }
    if (!enterRegistry(PlasiyerCmd1))
        return;
    SalesmanUpload upload(Paths, TerminalNo.value(), progress());
    m_report.phases({[&] { upload.sendCards(); }, [&] { upload.stageLines(); }});
    m_report.add(upload.failures());
    common::ResumeNext({[this] { DataTemp->Close(); }, [this] { DataTablet->Close(); }});
    UploadInvoices();
    bool pending = false;
    common::ResumeNext({[this, &pending] {
        DataPls->setDatabaseName(windowsPath(PathKind::CompanyFile, Paths, common::files::kPlasiyer));
        DataPls->setRecordSource(SalesmanUpload::pendingSelect(), {SalesmanUpload::salesmanCode(TerminalNo.value())});
        common::BofEof(*DataPls);
        pending = DataPls->Recordset()->RecordCount() != 0;
    }});
    PlasiyerCmd1->hide();
    Command2->show();
    if (pending)
        Frame2->show();
    else
        PlasiyerCmd2->show();
    endRoutine();
}

void Form1::Command5_Click()
{
    int pending = 0;
    try {
        common::BofEof(*DataPls);
        pending = DataPls->Recordset()->RecordCount();
    } catch (const std::exception &error) {
        ui::MsgBox(QString::fromStdString(error.what()), ui::vbOKOnly, io::exeName());
        unloadNow();
        return;
    }
    if (pending != 0)
        return;
    Frame2->hide();
    PlasiyerCmd2->show();
    Command2->show();
}

QString Form1::Dec2Bin(qint32 n)
{
    qint64 value = n;
    if (value < 0)
        return QLatin1Char('-') + QString::number(-value, 2);
    return QString::number(value, 2);
}

qint32 Form1::Bin2Dec(const QString &s)
{
    qint64 sum = 0;
    const int length = int(s.size());
    for (int k = 1; k <= length; ++k) {
        if (s.at(k - 1) != QLatin1Char('1'))
            continue;
        const int power = length - k;
        if (power > 30)
            throw std::overflow_error("Overflow");
        sum += qint64(1) << power;
        if (sum > std::numeric_limits<qint32>::max())
            throw std::overflow_error("Overflow");
    }
    return qint32(sum);
}

} // namespace transfer
