/*
 * Runs the real scenario runner as a separate process on each script that is meant to fail and
 * compares its exit status and output with the script's own first line. The scripts are collected
 * from the folder when the tests are registered, so a new file becomes a test without a change
 * here.
 */
#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Each script under tests/scenarios/failing names, in its first line, the error it must stop with:
// "# error: line N: <why>". The runner must print exactly that and end with status 1.
std::vector<std::string> failingScripts()
{
    std::vector<std::string> names;
    for (const QString &name :
         QDir(QStringLiteral(VR_FAILING_SCENARIOS)).entryList({QStringLiteral("*.scenario")}, QDir::Files, QDir::Name))
        names.push_back(name.toStdString());
    return names;
}

class FailingScript : public ::testing::TestWithParam<std::string>
{
};

TEST_P(FailingScript, StopsOnItsLineWithStatusOne)
{
    const QString path = QStringLiteral(VR_FAILING_SCENARIOS "/") + QString::fromStdString(GetParam());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString header = QString::fromUtf8(file.readLine()).trimmed();
    ASSERT_TRUE(header.startsWith("# error: line ")) << header.toStdString();
    const QString expected = header.mid(2);

    QProcess runner;
    runner.start(QStringLiteral(VR_SCENARIO_RUNNER), {path});
    // A runner that hangs fails the test after one minute.
    ASSERT_TRUE(runner.waitForFinished(60000));
    const QStringList lines = QString::fromUtf8(runner.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(runner.exitCode(), 1);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.last(), expected);
    // The error must come last and only once; a script that went on after it could print more
    // lines.
    EXPECT_EQ(lines.filter(QStringLiteral("error: ")).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Scripts, FailingScript, ::testing::ValuesIn(failingScripts()),
                         [](const ::testing::TestParamInfo<std::string> &info) {
                             // GoogleTest allows only letters, digits and underscores in a test
                             // name, so "bad-date.scenario" becomes "bad_date".
                             QString name = QString::fromStdString(info.param);
                             name.chop(QStringLiteral(".scenario").size());
                             return name.replace('-', '_').toStdString();
                         });

} // namespace
