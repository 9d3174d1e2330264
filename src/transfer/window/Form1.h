#pragma once

#include "transfer/failures/ErrorFlag.h"
#include "transfer/failures/FailureCause.h"
#include "transfer/failures/FailureTally.h"
#include "transfer/operations/TransferAnswer.h"
#include "transfer/operations/TransferScreen.h"
#include "transfer/share/Terminal.h"
#include "transfer/share/TransferPaths.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QTimer;

namespace db {
class DataControl;
}
namespace io {
class SingleInstance;
}

namespace transfer {

class TransferProgress;

// Tesvira's one window: a column of large buttons that start each transfer. It holds the controls, the window
// state every transfer is given (the paths and the terminal number) and the ten data controls, which it opens on
// the tablet's and the company's files (the start's connection test among them). It runs no routine: each button
// and administrator action asks what it must ask (a confirmation, the password), calls one operation of the
// window-free engine (transfer/operations, which runs the routines in their order) and shows its answer; between
// the operation's steps, as the screen it is given, it closes and re-points its data controls and shows its bar
// (Form1Screen.cpp).
class Form1 : public QWidget, private TransferScreen
{
    Q_OBJECT
public:
    enum class LoadResult { Loaded, Refused, Failed };

    explicit Form1(QWidget *parent = nullptr);
    ~Form1() override;

    // What the window gives each routine it runs: ProgressBar1 set at every call and the events let through.
    TransferProgress progress();

    // Controls, named as the window names them.
    QLabel *Label2 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *PlasiyerCmd1 = nullptr;
    QPushButton *Command4 = nullptr;
    QPushButton *PlasiyerCmd2 = nullptr;
    QPushButton *Command3 = nullptr;
    QPushButton *Command2 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QGroupBox *Frame1 = nullptr;
    QLineEdit *Text1 = nullptr;
    QGroupBox *Frame2 = nullptr;
    QLabel *Label1 = nullptr;
    QPushButton *Command5 = nullptr;
    QMenu *Menupop = nullptr;
    QAction *SrvIp = nullptr;
    QAction *Plasiyer = nullptr;
    QAction *Devral = nullptr; // "Terminal Devral": the administrator gives this tablet its terminal number
    QAction *Exit = nullptr;

    db::DataControl *DataCari = nullptr;
    db::DataControl *DataCariHar = nullptr;
    db::DataControl *DataStok = nullptr;
    db::DataControl *DataStokHar = nullptr;
    db::DataControl *DataTemp = nullptr;
    db::DataControl *DataTablet = nullptr;
    db::DataControl *IndexPrimary = nullptr;
    db::DataControl *IndexSecondary = nullptr;
    db::DataControl *DataPls = nullptr;
    db::DataControl *DataMevcut = nullptr;

    // Window state.
    TransferPaths Paths;                // ServerPath and LocalPath
    std::optional<Terminal> TerminalNo; // none when the central folder or the setting failed
    ErrorFlag ActivationErrors;         // the first activation's continue-after-error flag

    // Single instance and desktop shortcut. Refused: another copy runs; nothing was touched. Failed: the lock
    // could not be taken for another reason (said in a message box).
    LoadResult Form_Load();
    void Form_Activate();
    void SrvIp_Click();
    void Exit_Click();
    void Command2_Click();
    // Closes the recordsets and ends the program (the window closes).
    void Form_Unload();

    // The steps of "Tablet -> Merkez" run one alone, and the stock totals download that ends the program; each
    // hides ProgressBar1 as its last step. A transfer started while TerminalNo is empty (the central folder was not
    // reached at the start, or its customer file was unusable) says so and ends the program.
    void UploadCustomerAccounts();
    void UploadStockAndSerials();
    void UploadInvoices();
    void DownloadGirenCikanAndExit();
    // "Tablet -> Merkez" (see TabletToCentral); afterwards only "Merkez -> Tablet" and "Çıkış" are offered. A shared
    // journal or central folder out of reach ends the program.
    void Command1_Click();
    // "Merkez -> Tablet" (see CentralToTablet); ends the program.
    void Command4_Click();
    // "Merkez -> Tablet" in salesman mode (see CentralToSalesman); ends the program.
    void PlasiyerCmd2_Click();
    // Salesman mode, "Tablet --> Merkez" (see SalesmanToCentral), then the wait frame while rows of this salesman
    // are still unprocessed there, else "Merkez --> Tablet". A central customer file out of reach ends the program
    // with nothing sent.
    void PlasiyerCmd1_Click();
    // "Devam": checks the staged rows again; with none pending the download is offered. A staging table that
    // cannot be read is shown with the error and ends the program.
    void Command5_Click();
    // The journal's archive at the first activation (see TabletArchive).
    void ArchiveTabletMdb();

    // The mode switch behind the administrator password (Form1ModeSwitch.cpp).
    void Plasiyer_Click();
    void Text1_Change();
    // keyAscii 13 (Enter) is swallowed and compares exactly; any other character is typed as usual.
    void Text1_KeyPress(int &keyAscii);
    void Text1_KeyDown(int keyCode);
    void Text1_DblClick();
    // "Terminal Devral": after the administrator password, this tablet's folder takes its terminal number over from
    // the folder that held it (see TerminalTakeOver; Form1TakeOver.cpp).
    void Devral_Click();
    // "Bilgileri Sil": after a yes, a dated copy of the tablet's databases, then its period cleared (see
    // PeriodClearing; Form1Clearing.cpp).
    void Command3_Click();

    // What a wrong administrator password shows (UTF-8), in the mode switch's box and after "Terminal Devral".
    static constexpr const char *kWrongPassword = "Şifre Yanlış";

    // Conversions kept on the window; nothing calls them.
    static QString Dec2Bin(qint32 n);
    static qint32 Bin2Dec(const QString &s); // throws std::overflow_error beyond the 32-bit range

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void buildControls();
    void buildDataControls();
    void firstActivation();
    void bindLocal();
    // Runs a transfer with the guards every transfer shares: refused without a terminal number, Menupop and the
    // close held off while it runs, ProgressBar1 hidden at its end in every case.
    bool beginRoutine();
    // report: when the outermost transfer ends, the one message of what failed in it (none when all went).
    void endRoutine(bool report = true);
    void showReport();
    // A step run alone, with the guards every transfer shares; false when refused without a terminal number.
    bool runAlone(const std::function<FailureTally()> &step);
    // ProgressBar1 while a transfer waits for central files another tablet holds, and back as it was.
    void showBusyWait(int waitedMs);
    void endBusyWait();
    // An upload's answer shown: refused (`pressed`, "Çıkış" and "Bilgileri Sil" offered again), stopped (the
    // program ends) or gone (the buttons its Next offers). True when it went.
    bool showUploadAnswer(QPushButton *pressed, const TransferAnswer &answer);
    // A download's answer shown: refused (`pressed` and "Çıkış" offered again), stopped or gone (the program ends).
    void showDownloadAnswer(QPushButton *pressed, const TransferAnswer &answer);
    // The message of a transfer that stopped at its start, and the program's end after it.
    void stopTransfer(const QString &said);
    // After a transfer refused before anything was written: `pressed`, "Çıkış" and, after an upload's refusal,
    // "Bilgileri Sil" as before.
    void offerAgain(QPushButton *pressed, bool upload = true);
    void unloadNow();
    void switchMode();
    // Switches when `typed` is the administrator password; true when the program is ending.
    bool switchOnMatch(const QString &typed);
    // The end of the one-second "Şifre Yanlış": the frame closed, the box emptied and masked again.
    void endWrongPassword();
    void showLocalLists();
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The screen the operations are given (Form1Screen.cpp).
    void before(Step step) override;
    void after(Step step) override;
    void showCentralCustomers() override;
    int listPending(const QString &database, const QString &select, const QVariantList &parameters) override;
    int listPendingAgain() override;
    void say(const QString &words) override;
    // A data control pointed at `source` of `database` (a Windows path) and opened; a failure is let go.
    static void point(db::DataControl *control, const QString &database, const QString &source);

    std::unique_ptr<io::SingleInstance> m_instance;
    int m_running = 0;
    bool m_activating = false;
    bool m_activated = false;
    bool m_unloaded = false;
    bool m_wrongPasswordShown = false;
    QTimer *m_wrongPasswordTimer = nullptr; // single shot: ends the "Şifre Yanlış" display
    FailureTally m_report;                  // what failed in the routines of the current button, for its one message
    QString m_centralDamage; // the start's connection test found the company's customer file unusable: which, how
    struct BarState
    {
        int minimum = 0;
        int maximum = 0;
        int value = 0;
        QString format;
        bool visible = false;
    };
    std::optional<BarState> m_barBeforeWait; // set while ProgressBar1 shows a wait for busy central files
};

} // namespace transfer
