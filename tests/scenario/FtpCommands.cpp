/*
 * Runs a test FTP server inside the scenario and points the program's settings at it. The server
 * has to exist before the settings are saved, because its address comes from the running object.
 * The listing reads the served folder straight from disk, not over FTP.
 */
#include "FtpCommands.h"

#include "FileListing.h"
#include "ProgramHost.h"
#include "ScenarioError.h"
#include "ScenarioHome.h"
#include "ScenarioOutput.h"

#include "platform/io/SecretBox.h"
#include "platform/io/SettingsStore.h"
#include "support/TestFtpServer.h"

FtpCommands::FtpCommands(ScenarioContext &context) : m_context(context)
{
}

// Defined here because the header only forward-declares TestFtpServer, and the unique_ptr needs
// the full type to delete it.
FtpCommands::~FtpCommands() = default;

void FtpCommands::registerInto(CommandMap &map)
{
    map[QStringLiteral("ftp-server")] = [this](const Command &c) { start(c); };
    map[QStringLiteral("ftp-files")] = [this](const Command &) { files(); };
}

void FtpCommands::start(const Command &command)
{
    if (m_server)
        throw ScenarioError(QStringLiteral("ftp-server runs already"));
    // One argument alone makes the two tests differ and is refused.
    if (command.has(0) != command.has(1))
        throw ScenarioError(QStringLiteral("ftp-server takes a user and a password, or neither"));
    const QString user = command.has(0) ? command.arg(0) : QStringLiteral("kasa");
    const QString password = command.has(1) ? command.arg(1) : QStringLiteral("kasa-şifre");
    m_server = std::make_unique<TestFtpServer>(
        m_context.home.path() + QStringLiteral("/ftp"),
        std::vector<TestFtpServer::User>{{user, password, QString::fromLatin1(TestFtpServer::kReadWrite)}});
    const QString app = m_context.host.name();
    const QString size = QStringLiteral("Size");
    io::SaveSetting(app, size, QStringLiteral("FtpUrl"), m_server->address());
    io::SaveSetting(app, size, QStringLiteral("FtpUser"), user);
    // The server was given the plain password; the settings get it encrypted.
    io::SaveSetting(app, size, QStringLiteral("FtpPass"), io::SecretBox().encrypt(password));
}

void FtpCommands::files()
{
    QStringList lines;
    for (const QString &line : FileListing::list(m_context.home.path() + QStringLiteral("/ftp")))
        lines << QStringLiteral("ftp-files: ") + line;
    m_context.output.look(lines);
}
