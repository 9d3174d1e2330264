#pragma once

#include "transfer/failures/ErrorFlag.h"
#include "transfer/failures/FailureCause.h"
#include "transfer/failures/FailureTally.h"
#include "transfer/share/Terminal.h"
#include "transfer/share/TransferPaths.h"

#include <QString>
#include <QWidget>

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
// state shared by the transfer routines (the paths and the terminal number) and the ten data controls; the routines'
// database work lives in the window-free engine below it (transfer/routines and what they stand on).
class Form1 : public QWidget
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

    // The transfer routines this window runs; each hides ProgressBar1 as its last step. A routine started while
    // TerminalNo is empty (the central folder was not reached at the start, or its customer file was unusable) says
    // so and ends the program.
    void UploadCustomerAccounts();
    void UploadStockAndSerials();
    void UploadInvoices();
    // "Tablet -> Merkez": the journal, then customers and accounts, stock and serials, invoices; afterwards only
    // "Merkez -> Tablet" and "Çıkış" are offered. A shared journal or central folder out of reach ends the program.
    void Command1_Click();
    // "Merkez -> Tablet": the journal rows, central movements and cards for this tablet, then the stock totals;
    // ends the program.
    void Command4_Click();
    // "Merkez -> Tablet" in salesman mode: cards, groups, this salesman's processed staged rows and the journal rows
    // for this tablet, then the stock totals; ends the program.
    void PlasiyerCmd2_Click();
    void DownloadGirenCikanAndExit();
    // Salesman mode, "Tablet --> Merkez": new cards and journal lines to the central side, invoices, then the wait
    // frame while rows of this salesman are still unprocessed there, else "Merkez --> Tablet". A central customer
    // file out of reach ends the program with nothing sent.
    void PlasiyerCmd1_Click();
    // "Devam": checks the staged rows again; with none pending the download is offered. A staging table that
    // cannot be read is shown with the error and ends the program.
    void Command5_Click();
    void ArchiveTabletMdb();

    // The mode switch behind the administrator password (Form1ModeSwitch.cpp).
    void Plasiyer_Click();
    void Text1_Change();
    // keyAscii 13 (Enter) is swallowed and compares exactly; any other character is typed as usual.
    void Text1_KeyPress(int &keyAscii);
    void Text1_KeyDown(int keyCode);
    void Text1_DblClick();
    // "Terminal Devral": after the administrator password, this tablet's folder takes its terminal number over from
    // the folder that held it (a tablet replaced by this one), and with it that folder's records on the share (see
    // TerminalRegistry::takeOver).
    void Devral_Click();
    // "Bilgileri Sil": a dated copy of the tablet's databases, then its period cleared (Form1Clearing.cpp).
    void Command3_Click();

    bool routineRunning() const { return m_running > 0; }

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
    void seedLocalFolder();
    void bindLocal();
    // Runs a routine with the guards every transfer shares: refused without a terminal number, Menupop and the
    // close held off while it runs, ProgressBar1 hidden at its end in every case.
    bool beginRoutine();
    // report: when the outermost routine ends, the one message of what failed in it (none when all went).
    void endRoutine(bool report = true);
    void showReport();
    // ProgressBar1 while a transfer waits for central files another tablet holds, and back as it was.
    void showBusyWait(int waitedMs);
    void endBusyWait();
    // The message of an upload's connection test that failed, and the program's end after it.
    void stopAfterConnectionTest(StopKind stop, const QString &cause);
    // At the start of an upload: this tablet's folder holds its terminal number (see TerminalRegistry::enter); at
    // the start of a download (`upload` false) it may still write the share (see TerminalRegistry::confirm). False
    // when it may not transfer: refused (said, nothing written, `pressed` and the window's buttons offered again) or
    // the central folder out of reach (said, and the program ends).
    bool enterRegistry(QPushButton *pressed, bool upload = true);
    // Before an upload writes anything (the registry, the share): the tablet's journal, which only the sales
    // program makes, is in the folder. When it is not, that is said with what to do, and `pressed` and the window's
    // buttons are offered again.
    bool tabletJournalThere(QPushButton *pressed);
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
    // The connection test of an upload: the company's customer file read (waited for while another tablet holds
    // it), then DataCari re-pointed at it and opened. True when reached; otherwise `stop` and `cause` say why.
    bool reachCentralCustomers(StopKind &stop, QString &cause);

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
