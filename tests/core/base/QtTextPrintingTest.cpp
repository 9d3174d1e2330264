/*
 * Runs a deliberately failing test in a second process and searches its output, to see that Qt
 * strings and lists are printed readably.
 */
#include "support/SelfProcess.h"

#include <QStringList>

#include <gtest/gtest.h>

// Child of the next test: two comparisons of texts that differ, which fail.
TEST(QtTextPrintingChild, FailingComparisons)
{
    if (qEnvironmentVariableIsEmpty("VR_FAIL_ON_PURPOSE"))
        GTEST_SKIP() << "runs only as a child of AFailingComparisonPrintsTheTexts";
    EXPECT_EQ(QStringLiteral("Çay şekeri"), QLatin1String("Tea"));
    EXPECT_EQ(QStringList({QStringLiteral("İpek"), QStringLiteral("Işık")}), QStringList({QStringLiteral("Işık")}));
}

TEST(QtTextPrinting, AFailingComparisonPrintsTheTexts)
{
    const auto child = startSelf(QStringLiteral("QtTextPrintingChild.FailingComparisons"),
                                 {{QStringLiteral("VR_FAIL_ON_PURPOSE"), QStringLiteral("1")}});
    ASSERT_TRUE(child->waitForFinished(60000));
    // A skipped child would exit with 0, so this also shows that the environment variable arrived.
    EXPECT_NE(child->exitCode(), 0);
    const std::string output = child->readAllStandardOutput().toStdString();
    for (const char *shown : {"\"Çay şekeri\"", "\"Tea\"", "{ \"İpek\", \"Işık\" }", "{ \"Işık\" }"})
        EXPECT_NE(output.find(shown), std::string::npos) << shown << " missing from:\n" << output;
    // GoogleTest dumps a type it cannot print as an "N-byte object", which must not appear for
    // these.
    EXPECT_EQ(output.find("byte object"), std::string::npos) << output;
}
