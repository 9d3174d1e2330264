/*
 * Moves the sales screen between local, shared-folder and FTP working, and uploads receipt files.
 * The network handler settles DataPath first and then calls BindDataControls, which rebinds the
 * controls, refills the group list and drops back to the local folder when the central one fails.
 * The FTP handler leaves DataPath alone and sets up the transfer control, whose URL decides later
 * whether UploadReceiptFile sends anything. BusyState is shared: rebinding writes it, and so does
 * each state change of the transfer control.
 */
#include "shell/ConnectionModes.h"

#include "common/BusyStates.h"
#include "common/DataRefresh.h"
#include "core/base/FileNames.h"
#include "core/base/ResumeNext.h"
#include "platform/db/controls/DataControl.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/io/SecretBox.h"
#include "platform/io/WinPath.h"
#include "platform/net/Inet.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/Waits.h"
#include "shell/ComboBox.h"
#include "shell/ConnectionCheck.h"
#include "shell/DataFolder.h"
#include "shell/OptionSettings.h"
#include "shell/ProgramState.h"
#include "shell/ScreenState.h"
#include "shell/SharedState.h"
#include "shell/Startup.h"
#include "shell/WindowServices.h"
#include "shell/areas/ComponentsArea.h"
#include "shell/areas/CustomerListArea.h"
#include "shell/areas/DataControlsArea.h"
#include "shell/areas/ListViewsArea.h"
#include "shell/areas/NoticeFramesArea.h"
#include "shell/areas/OptionMenusArea.h"
#include "shell/areas/PrintPanelArea.h"

#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QScopeGuard>

namespace shell {

namespace {

const QString kSize = QStringLiteral("Size");
constexpr int kPollMs = 20;

void store(const QString &key, const QString &value)
{
    OptionSettings().saveText(kSize, key, value);
}

void warn(const QString &text)
{
    ui::MsgBox(text, ui::vbExclamation, QStringLiteral("Dikkat"));
}

} // namespace

// The Areas struct is copied, but its members are references, so the areas themselves must outlive
// this object.
ConnectionModes::ConnectionModes(const Areas &areas, Rebind rebind)
    : m_areas(areas), m_rebind(std::move(rebind)), m_connected(CheckInternetConnection)
{
    connect(m_areas.options.OnLine, &QAction::triggered, this, [this] { OnLine_Click(); });
    connect(m_areas.options.FtpVar, &QAction::triggered, this, [this] { FtpVar_Click(); });
    connect(m_areas.components.Inet1, &net::Inet::StateChanged, this, [this](int state) { Inet1_StateChanged(state); });
}

// isLetterOrNumber goes by Unicode, so Turkish letters pass as well; a slash, blank, colon or
// underscore makes the host fail.
bool ConnectionModes::isHostName(const QString &host)
{
    if (host.isEmpty())
        return false;
    for (const QChar c : host) {
        if (!c.isLetterOrNumber() && c != u'.' && c != u'-')
            return false;
    }
    return true;
}

// The item's check mark has already been inverted by the tap.
void ConnectionModes::OnLine_Click()
{
    const Areas &f = m_areas;
    f.options.OnLine->setVisible(false);
    if (f.options.OnLine->isChecked()) {
        // Cleared before the first question, so the stored FTP server is gone even when the dialog
        // is then cancelled or its answers are refused.
        store(QStringLiteral("FtpUrl"), QString());
        QString host = ui::InputBox(QStringLiteral("Lütfen Ana Makina Ip Girin"), QStringLiteral("Ana Makina Ip'si"),
                                    QStringLiteral("127.0.0.1"));
        host.remove(u'\\').replace(u',', u'.');
        if (host.isEmpty()) {
            switchNetworkOff();
            BindDataControls();
            return;
        }
        const QString firm = ui::InputBox(QStringLiteral("Lütfen Firma No Girin"), QStringLiteral("Firma Numarası"),
                                          QStringLiteral("01"));
        // Both name folders on the share: a host or firm number that could step elsewhere is refused outright.
        if (!isHostName(host) || !DataFolder::isFirmNumber(firm)) {
            warn(QStringLiteral("Ana Makina Ip'si veya Firma Numarası geçersiz."));
            // DataPath has not been changed yet, so the controls stay bound to the folder they had
            // and only the tick and the stored host are reset.
            f.options.OnLine->setChecked(false);
            store(QStringLiteral("Online"), QString());
            return;
        }
        f.state.CentralHost = host;
        store(QStringLiteral("Online"), host);
        store(QStringLiteral("Firma"), firm);
        program().DataPath = DataFolder::networkPath(host, firm);
    } else {
        switchNetworkOff();
    }
    BindDataControls();
}

void ConnectionModes::switchNetworkOff()
{
    // setChecked does not emit triggered, so this does not run OnLine_Click again.
    m_areas.options.OnLine->setChecked(false);
    m_areas.state.CentralHost.clear();
    store(QStringLiteral("Online"), QString());
    program().DataPath = DataFolder::localPath();
}

// m_rebind takes no argument and binds to whatever DataPath holds, so the path must be set first.
// After a failure DataPath still names the folder that failed; the caller has to choose another.
bool ConnectionModes::bindTo(const QString &dataPath)
{
    program().DataPath = dataPath;
    try {
        m_rebind();
        return true;
    } catch (const std::exception &error) {
        warn(QString::fromStdString(error.what()));
        return false;
    }
}

void ConnectionModes::BindDataControls()
{
    const Areas &f = m_areas;
    // A rebinding that ends half way leaves the lists answering again; a whole one leaves 99, as a switch of mode
    // leaves it, until the next routine that sets 0.
    auto idle = qScopeGuard([&f] { f.state.BusyState = common::busy::kIdle; });
    if (!bindTo(program().DataPath)) {
        // With the local folder already tried there is nothing left to fall back to; returning
        // lets the guard set BusyState to idle.
        if (program().DataPath == DataFolder::localPath())
            return;
        // The central folder could not be used: the tablet goes on with its own files.
        switchNetworkOff();
        if (!bindTo(program().DataPath))
            return;
    }
    fillGroupCombo();
    f.views.Command4->setEnabled(!f.options.OnLine->isChecked());
    // From here the guard must not run, or it would replace the 99 with 0. The value is set once
    // more last, so it holds whatever the group filter did to BusyState.
    idle.dismiss();
    f.state.BusyState = common::busy::kListRefilling;
}

void ConnectionModes::fillGroupCombo()
{
    const Areas &f = m_areas;
    // The same combo serves customers and stock, so the database file has to be picked again at
    // each refill.
    const bool customerGroups = groupsOfCustomers(f.customers);
    f.data.GurupData->setDatabaseName(program().DataPath
                                      + (customerGroups ? core::files::bound::kCari : core::files::bound::kStok));
    f.data.GurupData->setRecordSource(Startup::groupListQuery());
    f.state.BusyState = common::busy::kListRefilling;
    f.customers.GurupCombo->clear();
    f.customers.GurupCombo->addItem(QStringLiteral("Tüm Guruplar"));
    // The whole read is a single step: an error part way skips the remaining groups but keeps
    // those already added, and "Tüm Guruplar" is in the list before it starts.
    core::ResumeNext({[&] {
        common::BofEof(*f.data.GurupData);
        const std::shared_ptr<db::Recordset> groups = f.data.GurupData->Recordset();
        for (; !groups->Eof(); groups->MoveNext())
            f.customers.GurupCombo->addItem(groups->value(QStringLiteral("Gurup")).toString());
    }});
    // Runs the group filter: the lists show every group of the new folder.
    f.customers.GurupCombo->setListIndex(0);
}

void ConnectionModes::FtpVar_Click()
{
    const Areas &f = m_areas;
    f.options.FtpVar->setVisible(false);
    if (!f.options.FtpVar->isChecked()) {
        // Off for this run and the next start alike.
        f.components.Inet1->setURL(QString());
        store(QStringLiteral("FtpUrl"), QString());
        return;
    }
    f.options.OnLine->setVisible(false);
    store(QStringLiteral("Online"), QString());

    // Each answer is asked only while the ones before it were usable; anything unusable counts as empty.
    QString server = net::Inet::serverOf(ui::InputBox(QStringLiteral("Lütfen Ftp Sunucu Adı Girin"),
                                                      QStringLiteral("Ftp Sunucu"), QStringLiteral("ftp...com")));
    QString user;
    QString password;
    QString folder;
    if (!server.isEmpty())
        user = ui::InputBox(QStringLiteral("Lütfen Ftp Kullanıcı Adı Girin"), QStringLiteral("Ftp Kullanıcı Adı"));
    if (!user.isEmpty())
        password = ui::InputBox(QStringLiteral("Lütfen Ftp Kullanıcı Şifresi Girin"),
                                QStringLiteral("Ftp Kullanıcı Şifresi"), QString(), true);
    // An empty folder is the server's root ("/"); a name that could lead out of it is refused.
    bool usable = false;
    if (!password.isEmpty()) {
        folder = ui::InputBox(QStringLiteral("Lütfen Ftp Klasör Adı Girin"), QStringLiteral("FtpKlasör Adı"));
        // Slashes are dropped here and one is put back in front when FtpFolder is set: "/fis/"
        // becomes "fis" and then "/fis", and an empty answer becomes "/".
        folder.remove(u'/');
        usable = folder.isEmpty() || net::Inet::isPlainName(folder);
    }
    // Doubles as the outcome of the dialog: it stays empty after a missing answer, a refused
    // folder or a failed encryption, so one test below covers them all.
    QString sealed;
    if (usable) {
        try {
            sealed = io::SecretBox().encrypt(password);
        } catch (const std::exception &error) {
            warn(QStringLiteral("Ftp şifresi saklanamadı.\n%1").arg(QString::fromStdString(error.what())));
        }
    }
    if (sealed.isEmpty()) {
        f.options.FtpVar->setChecked(false);
        // An empty URL is what switches uploading off, as UploadReceiptFile returns on it; a user,
        // password or folder stored earlier stays in the settings.
        f.components.Inet1->setURL(QString());
        store(QStringLiteral("FtpUrl"), QString());
        return;
    }
    f.components.Inet1->setURL(server);
    f.components.Inet1->setUserName(user);
    // The control needs the plain password for this run, whereas the settings receive only the
    // sealed one.
    f.components.Inet1->setPassword(password);
    f.state.FtpFolder = u'/' + folder;
    store(QStringLiteral("FtpUrl"), server);
    store(QStringLiteral("FtpUser"), user);
    store(QStringLiteral("FtpPass"), sealed);
    store(QStringLiteral("FtpKlasör"), f.state.FtpFolder);
}

void ConnectionModes::waitForConnection()
{
    const Areas &f = m_areas;
    if (m_connected())
        return;
    f.noticeFrames.BaglantiFrm->show();
    // The pauses below run events, so without this the user could go on working the window during
    // the wait.
    f.window.mainWindow().setEnabled(false);
    // The wait also ends when the window is unloaded, so a return does not prove a connection; the
    // caller has to check isUnloaded() again.
    while (!f.window.isUnloaded() && !m_connected())
        ui::pause(kPollMs);
    f.noticeFrames.BaglantiFrm->hide();
    f.window.mainWindow().setEnabled(true);
}

void ConnectionModes::UploadReceiptFile(const QString &name)
{
    const Areas &f = m_areas;
    // Enables the button on every way out, including the early returns and an exception.
    const auto enable = qScopeGuard([&f] { f.printPanel.VzgCmd->setEnabled(true); });
    if (f.components.Inet1->URL().isEmpty())
        return;
    waitForConnection();
    if (f.window.isUnloaded())
        return;
    f.printPanel.VzgCmd->setEnabled(false);
    const QString local = io::toLocalPath(QStringLiteral("C:\\") + name);
    // FtpFolder brings its own leading slash, so "/fis" gives "inetpub/fis" and the root gives
    // "inetpub/".
    f.components.Inet1->upload(local, QStringLiteral("inetpub") + f.state.FtpFolder, name);
    WaitInet();
    // Only a file the server confirmed having stored may go.
    if (f.components.Inet1->lastResult().stored && QFile::remove(local))
        return;
    // A file that was stored but could not be removed also gets here; it brings no message, since
    // the data did arrive.
    if (!f.components.Inet1->lastResult().stored)
        ui::MsgBox(QStringLiteral("Veri Gitmedi"));
}

void ConnectionModes::WaitInet()
{
    // Looks every 5 ms (20 / 4) and sets no time limit of its own; with no transfer running it
    // returns at once.
    while (m_areas.components.Inet1->StillExecuting())
        ui::pause(kPollMs / 4);
}

void ConnectionModes::Inet1_StateChanged(int state)
{
    // The control's state numbers go into BusyState unchanged, so the busy constant for
    // "connected" must equal the control's own; a mismatch stops the build.
    static_assert(common::busy::kFtpConnected == float(net::Inet::icConnected));
    m_areas.state.BusyState = float(state);
}

} // namespace shell
