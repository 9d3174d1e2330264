#pragma once

#include <QString>

#include <utility>
#include <vector>

// Whatever a data file holds, a program stays under a bound of memory: measured in a child process (this test
// executable started again on one test, see SelfProcess.h), whose peak resident size is its own from its start.
constexpr qint64 kMostProgramBytes = 256LL * 1024 * 1024;

// In the sanitizer build a process's peak is mostly the sanitizer's (freed blocks held back in its quarantine, the
// padding around every block, the shadow of both), not the program's: a bound of the program's memory is not checked
// there, and the test says so as it skips. The run itself and what else the test checks still count.
#ifdef VR_SANITIZE
inline constexpr bool kPeakIsTheProgramsOwn = false;
#else
inline constexpr bool kPeakIsTheProgramsOwn = true;
#endif
inline constexpr char kPeakNotTheProgramsOwn[] =
    "the sanitizer build's quarantine and padding make the peak its own, not the program's";

// The peak resident size of this process so far, in bytes.
qint64 peakResidentBytes();

// The child's side: says its peak so far on its standard output, for runMeasured.
void reportPeak();

struct MeasuredRun
{
    int exitCode = -1;
    bool finished = false;
    qint64 peakBytes = -1; // as the child last reported it; -1 when it reported none
    qint64 elapsedMs = 0;
    QString output;
};

// Runs one test of this executable as a child with the environment given, for at most timeoutMs.
MeasuredRun runMeasured(const QString &testName, const std::vector<std::pair<QString, QString>> &environment,
                        int timeoutMs);

// The environment under which a test says its peak at its end (see reportPeakIfAsked).
inline constexpr char kReportPeak[] = "VELMARIS_REPORT_PEAK";
// A test's TearDown calls this: as the child of expectWithinTheProgramsMemory, it says its peak.
void reportPeakIfAsked();
// Runs the test named as a child that says its peak, and expects it passed, within two minutes, below
// kMostProgramBytes (the bound skipped where the peak is not the program's own).
void expectWithinTheProgramsMemory(const QString &testName);
