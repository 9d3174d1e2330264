/*
 * Measures the peak memory of a test by running that test again in a child process.
 * expectWithinTheProgramsMemory sets kReportPeak for the child, the child prints its peak through
 * reportPeakIfAsked, and runMeasured picks the number out of the child's output. The text
 * reportPeak prints and the pattern runMeasured looks for must stay the same.
 */
#include "support/PeakMemory.h"

#include "support/SelfProcess.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/resource.h>

qint64 peakResidentBytes()
{
    struct rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    // Linux counts ru_maxrss in KiB: 2048 there is 2097152 bytes.
    return qint64(usage.ru_maxrss) * 1024;
}

void reportPeak()
{
    std::printf("peak-resident-bytes %lld\n", static_cast<long long>(peakResidentBytes()));
    // Standard output is a pipe here and so buffered: without the flush, a child killed later
    // would lose the line.
    std::fflush(stdout);
}

MeasuredRun runMeasured(const QString &testName, const std::vector<std::pair<QString, QString>> &environment,
                        int timeoutMs)
{
    MeasuredRun run;
    QElapsedTimer took;
    took.start();
    const auto child = startSelf(testName, environment);
    run.finished = child->waitForFinished(timeoutMs);
    run.elapsedMs = took.elapsed();
    if (!run.finished) {
        child->kill();
        child->waitForFinished(10000);
    }
    run.exitCode = child->exitCode();
    run.output = QString::fromUtf8(child->readAllStandardOutput());
    QRegularExpressionMatchIterator peaks =
        QRegularExpression(QStringLiteral("peak-resident-bytes (\\d+)")).globalMatch(run.output);
    // The last report wins; with no match peakBytes stays -1.
    while (peaks.hasNext())
        run.peakBytes = peaks.next().captured(1).toLongLong();
    return run;
}

void reportPeakIfAsked()
{
    if (qEnvironmentVariableIsSet(kReportPeak))
        reportPeak();
}

void expectWithinTheProgramsMemory(const QString &testName)
{
    const MeasuredRun run = runMeasured(testName, {{QString::fromLatin1(kReportPeak), QStringLiteral("1")}}, 120000);
    ASSERT_TRUE(run.finished) << testName.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    if (!kPeakIsTheProgramsOwn)
        GTEST_SKIP() << kPeakNotTheProgramsOwn;
    // Without this a child that reported nothing (-1) would pass the bound below.
    ASSERT_GT(run.peakBytes, 0) << run.output.toStdString();
    EXPECT_LT(run.peakBytes, kMostProgramBytes);
}
