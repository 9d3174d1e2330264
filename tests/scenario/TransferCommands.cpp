/*
 * Prepares the server side of a transfer and runs single routines of the transfer program's main
 * window. Both commands work through the scenario's context: one writes below its UNC root, the
 * other takes the running window from its host. A wrong word or a wrong moment is reported as a
 * ScenarioError before anything is built or run.
 */
#include "TransferCommands.h"

#include "CentralCompany.h"
#include "ProgramHost.h"
#include "ScenarioError.h"
#include "ScenarioHome.h"

#include "platform/io/WinPath.h"
#include "transfer/window/Form1.h"

#include <QProgressBar>

#include <functional>
#include <map>

TransferCommands::TransferCommands(ScenarioContext &context) : m_context(context)
{
}

void TransferCommands::registerInto(CommandMap &map)
{
    map[QStringLiteral("central-company")] = [this](const Command &c) { centralCompany(c); };
    map[QStringLiteral("call")] = [this](const Command &c) { call(c); };
}

void TransferCommands::centralCompany(const Command &command)
{
    const bool exchange = command.has(2);
    if (exchange && command.arg(2) != QLatin1String("exchange"))
        throw ScenarioError(
            QStringLiteral("central-company HOST FIRM [exchange]: unknown word \"%1\"").arg(command.arg(2)));
    // For the host "srv" the folder is "srv/KontaroData" under the UNC root.
    const QString folder = m_context.home.uncRoot() + QLatin1Char('/') + command.arg(0)
                           + QStringLiteral("/KontaroData");
    CentralCompany::build(folder, command.arg(1), io::programFolder(), exchange);
}

void TransferCommands::call(const Command &command)
{
    // The cast gives null both when there is no main window and when the window belongs to another
    // program.
    auto *form = qobject_cast<transfer::Form1 *>(m_context.host.mainWindow());
    if (!form)
        throw ScenarioError(QStringLiteral("call works only while Tesvira runs"));
    // Names are matched exactly, including case; a routine can be called from a script only if it
    // is listed here.
    static const std::map<QString, std::function<void(transfer::Form1 &)>> routines = {
        {QStringLiteral("UploadCustomerAccounts"), [](transfer::Form1 &f) { f.UploadCustomerAccounts(); }},
        {QStringLiteral("UploadStockAndSerials"), [](transfer::Form1 &f) { f.UploadStockAndSerials(); }},
        {QStringLiteral("UploadInvoices"), [](transfer::Form1 &f) { f.UploadInvoices(); }},
        {QStringLiteral("DownloadGirenCikanAndExit"), [](transfer::Form1 &f) { f.DownloadGirenCikanAndExit(); }},
    };
    const auto found = routines.find(command.arg(0));
    if (found == routines.end())
        throw ScenarioError(QStringLiteral("no routine \"%1\" to call").arg(command.arg(0)));
    form->ProgressBar1->show();
    found->second(*form);
    // A routine may end the program and take the form with it, so the host is asked first and the
    // form is touched only while the program still runs.
    if (m_context.host.running() && form->ProgressBar1->isVisible())
        throw ScenarioError(QStringLiteral("%1 left the progress bar shown").arg(command.arg(0)));
}
