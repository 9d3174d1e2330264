#include "shell/ConnectionModes.h"

#include "common/BusyStates.h"
#include "common/DataRefresh.h"
#include "core/base/FileNames.h"
#include "core/base/ResumeNext.h"
#include "platform/db/DataControl.h"
#include "platform/db/Recordset.h"
#include "platform/io/SecretBox.h"
#include "platform/io/WinPath.h"
#include "platform/net/Inet.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/Waits.h"
#include "shell/ComboBox.h"
#include "shell/ConnectionCheck.h"
#include "shell/DataFolder.h"
#include "shell/Screen.h"
#include "shell/OptionSettings.h"
#include "shell/ProgramState.h"
#include "shell/ScreenState.h"
#include "shell/Startup.h"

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

ConnectionModes::ConnectionModes(Screen &form)
    : m_form(form), m_connected(CheckInternetConnection)
{
    connect(m_form.OnLine, &QAction::triggered, this, [this] { OnLine_Click(); });
    connect(m_form.FtpVar, &QAction::triggered, this, [this] { FtpVar_Click(); });
    connect(m_form.Inet1, &net::Inet::StateChanged, this, [this](int state) { Inet1_StateChanged(state); });
}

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
    Screen &f = m_form;
    f.OnLine->setVisible(false);
    if (f.OnLine->isChecked()) {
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
            f.OnLine->setChecked(false);
            store(QStringLiteral("Online"), QString());
            return;
        }
        f.CentralHost = host;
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
    m_form.OnLine->setChecked(false);
    m_form.CentralHost.clear();
    store(QStringLiteral("Online"), QString());
    program().DataPath = DataFolder::localPath();
}

bool ConnectionModes::bindTo(const QString &dataPath)
{
    program().DataPath = dataPath;
    try {
        Startup(m_form).rebind();
        return true;
    } catch (const std::exception &error) {
        warn(QString::fromStdString(error.what()));
        return false;
    }
}

void ConnectionModes::BindDataControls()
{
    Screen &f = m_form;
    // A rebinding that ends half way leaves the lists answering again; a whole one leaves 99, as a switch of mode
    // leaves it, until the next routine that sets 0.
    auto idle = qScopeGuard([&f] { f.BusyState = common::busy::kIdle; });
    if (!bindTo(program().DataPath)) {
        if (program().DataPath == DataFolder::localPath())
            return;
        // The central folder could not be used: the tablet goes on with its own files.
        switchNetworkOff();
        if (!bindTo(program().DataPath))
            return;
    }
    fillGroupCombo();
    f.Command4->setEnabled(!f.OnLine->isChecked());
    idle.dismiss();
    f.BusyState = common::busy::kListRefilling;
}

void ConnectionModes::fillGroupCombo()
{
    Screen &f = m_form;
    const bool customerGroups = groupsOfCustomers(f);
    f.GurupData->setDatabaseName(program().DataPath
                                 + (customerGroups ? common::files::bound::kCari : common::files::bound::kStok));
    f.GurupData->setRecordSource(Startup::groupListQuery());
    f.BusyState = common::busy::kListRefilling;
    f.GurupCombo->clear();
    f.GurupCombo->addItem(QStringLiteral("Tüm Guruplar"));
    common::ResumeNext({[&] {
        common::BofEof(*f.GurupData);
        const std::shared_ptr<db::Recordset> groups = f.GurupData->Recordset();
        for (; !groups->Eof(); groups->MoveNext())
            f.GurupCombo->addItem(groups->value(QStringLiteral("Gurup")).toString());
    }});
    // Runs the group filter: the lists show every group of the new folder.
    f.GurupCombo->setListIndex(0);
}

void ConnectionModes::FtpVar_Click()
{
    Screen &f = m_form;
    f.FtpVar->setVisible(false);
    if (!f.FtpVar->isChecked()) {
        // Off for this run and the next start alike.
        f.Inet1->setURL(QString());
        store(QStringLiteral("FtpUrl"), QString());
        return;
    }
    f.OnLine->setVisible(false);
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
        folder.remove(u'/');
        usable = folder.isEmpty() || net::Inet::isPlainName(folder);
    }
    QString sealed;
    if (usable) {
        try {
            sealed = io::SecretBox().encrypt(password);
        } catch (const std::exception &error) {
            warn(QStringLiteral("Ftp şifresi saklanamadı.\n%1").arg(QString::fromStdString(error.what())));
        }
    }
    if (sealed.isEmpty()) {
        f.FtpVar->setChecked(false);
        f.Inet1->setURL(QString());
        store(QStringLiteral("FtpUrl"), QString());
        return;
    }
    f.Inet1->setURL(server);
    f.Inet1->setUserName(user);
    f.Inet1->setPassword(password);
    f.FtpFolder = u'/' + folder;
    store(QStringLiteral("FtpUrl"), server);
    store(QStringLiteral("FtpUser"), user);
    store(QStringLiteral("FtpPass"), sealed);
    store(QStringLiteral("FtpKlasör"), f.FtpFolder);
}

void ConnectionModes::waitForConnection()
{
    Screen &f = m_form;
    if (m_connected())
        return;
    f.BaglantiFrm->show();
    f.setEnabled(false);
    while (!f.isUnloaded() && !m_connected())
        ui::pause(kPollMs);
    f.BaglantiFrm->hide();
    f.setEnabled(true);
}

void ConnectionModes::UploadReceiptFile(const QString &name)
{
    Screen &f = m_form;
    const auto enable = qScopeGuard([&f] { f.VzgCmd->setEnabled(true); });
    if (f.Inet1->URL().isEmpty())
        return;
    waitForConnection();
    if (f.isUnloaded())
        return;
    f.VzgCmd->setEnabled(false);
    const QString local = io::toLocalPath(QStringLiteral("C:\\") + name);
    f.Inet1->upload(local, QStringLiteral("inetpub") + f.FtpFolder, name);
    WaitInet();
    // Only a file the server confirmed having stored may go.
    if (f.Inet1->lastResult().stored && QFile::remove(local))
        return;
    if (!f.Inet1->lastResult().stored)
        ui::MsgBox(QStringLiteral("Veri Gitmedi"));
}

void ConnectionModes::WaitInet()
{
    while (m_form.Inet1->StillExecuting())
        ui::pause(kPollMs / 4);
}

void ConnectionModes::Inet1_StateChanged(int state)
{
    static_assert(common::busy::kFtpConnected == float(net::Inet::icConnected));
    m_form.BusyState = float(state);
}

} // namespace shell
