#pragma once

#include "support/TempHome.h"

#include <QDir>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// A temporary home with the system's printers switched off and one PDF printer, "PDF-Rcpt", writing into the
// folder "pdf" of the home.
class PdfPrinterFixture : public ::testing::Test
{
public:
    // Runs a tool and returns its standard output; fails the test when it does not exit with 0.
    static QString run(const QString &program, const QStringList &arguments);

protected:
    void SetUp() override;
    void TearDown() override;

    QString folder() const { return m_home.file(QStringLiteral("pdf")); }
    // Every file in the printer's folder, hidden ones included.
    QStringList files() const;
    // The one PDF written; fails the test when there is not exactly one.
    QString onlyPdf() const;

    TempHome m_home;
};
