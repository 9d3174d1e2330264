#include "ScannerCommands.h"

#include "ProgramHost.h"
#include "ScenarioError.h"

#include "platform/devices/SerialBarcodeReader.h"
#include "platform/io/SettingsStore.h"
#include "support/PseudoTerminal.h"
#include "window/Form1.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace {

// How long a scan may take to reach the program's reader, in real time (the program's clock does not move).
constexpr int kDeliveryMs = 3000;

} // namespace

ScannerCommands::ScannerCommands(ScenarioContext &context) : m_context(context)
{
}

ScannerCommands::~ScannerCommands() = default;

void ScannerCommands::registerInto(CommandMap &map)
{
    map[QStringLiteral("scanner")] = [this](const Command &) { scanner(); };
    map[QStringLiteral("scan")] = [this](const Command &c) { scan(c); };
}

void ScannerCommands::scanner()
{
    if (m_context.host.running())
        throw ScenarioError(QStringLiteral("scanner works only while the program is not running"));
    if (m_scanner)
        throw ScenarioError(QStringLiteral("the scanner is already there"));
    m_scanner = std::make_unique<PseudoTerminal>();
    io::SaveSetting(m_context.host.name(), QStringLiteral("Tablet"), QStringLiteral("BarkodPort"), m_scanner->path());
}

void ScannerCommands::scan(const Command &command)
{
    if (!m_scanner)
        throw ScenarioError(QStringLiteral("scan needs a scanner (the command scanner, before start)"));
    if (!m_context.host.running())
        throw ScenarioError(QStringLiteral("the program is not running"));
    if (!m_scanner->send(command.arg(0).toUtf8() + "\r\n"))
        throw ScenarioError(QStringLiteral("cannot write to the scanner"));

    // The program takes the line when its event loop next runs; wait for its reader to report it. With no reader
    // (the option off) nothing will take it: the events run once and the line stays unread.
    auto *window = qobject_cast<window::Form1 *>(m_context.host.mainWindow());
    auto *reader = window ? qobject_cast<devices::SerialBarcodeReader *>(window->BarScanner.data()) : nullptr;
    if (!reader) {
        QCoreApplication::processEvents();
        return;
    }
    bool taken = false;
    const QMetaObject::Connection seen = QObject::connect(reader, &devices::SerialBarcodeReader::lineRead, reader,
                                                          [&](const QString &, bool) { taken = true; });
    QElapsedTimer elapsed;
    elapsed.start();
    while (!taken && elapsed.elapsed() < kDeliveryMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (!taken)
            QThread::msleep(5);
    }
    QObject::disconnect(seen);
    if (!taken)
        throw ScenarioError(QStringLiteral("the program's reader did not take the scan"));
}
