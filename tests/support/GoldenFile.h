#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

// Golden files: what a page or an export is expected to hold, kept under tests/golden and compared byte for byte.
// A difference fails with the changed lines, "-" for the file's and "+" for what was made, with their line numbers
// and a little context around them.
//
// To rewrite the files on purpose, run the tests with VR_UPDATE_GOLDEN=1: each compared file is written with what
// was made and the comparison passes; review the change with `git diff tests/golden` before committing it.
namespace golden {

// How a file's bytes are read as text for the difference shown.
using Decoder = std::function<QString(const QByteArray &)>;

::testing::AssertionResult matches(
    const QString &name, const QByteArray &actual,
    const Decoder &decode = [](const QByteArray &bytes) { return QString::fromUtf8(bytes); });
// A text of lines, each ended by a line feed, in UTF-8.
::testing::AssertionResult matches(const QString &name, const QStringList &lines);

// The lines that differ between two texts, as the failure shows them.
QString difference(const QStringList &expected, const QStringList &actual);

} // namespace golden
