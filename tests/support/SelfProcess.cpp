/*
 * Runs the current executable again, filtered to one test, and returns at once with the process,
 * which the caller owns and waits for.
 */
#include "support/SelfProcess.h"

#include <QCoreApplication>
#include <QProcessEnvironment>

std::unique_ptr<QProcess> startSelf(const QString &testName,
                                    const std::vector<std::pair<QString, QString>> &environment)
{
    auto process = std::make_unique<QProcess>();
    // The child inherits this process's variables; the given ones replace those of the same name.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto &[name, value] : environment)
        env.insert(name, value);
    process->setProcessEnvironment(env);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_filter=") + testName, QStringLiteral("--gtest_brief=1")});
    return process;
}
