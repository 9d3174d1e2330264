#pragma once

#include "platform/print/PrintDocument.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// What the tests of printouts share: the size entries of the company file every printout is tried with, and ways of
// reading a printed document.

// Size entries a company file may hold, as users leave them, and the size each prints at: the entry read as a
// number when it is one a receipt printer prints, the default size (8) otherwise. Each size differs from the one
// before it, so that a printout that kept the previous document's size shows.
struct CompanySizeEntry
{
    const char *entry;
    double size;
};

// clang-format off
inline constexpr CompanySizeEntry kCompanySizeEntries[] = {
    {"9,5",  9.5},  // a decimal comma
    {"0",    8},
    {" 10 ", 10},   // blanks around
    {"-10",  8},
    {"",     8},    // empty, as a file short of the entry leaves it
    {"abc",  8},
    {"12",   12},
    {"1e9",  8},
};
// clang-format on

// Success when `lines` holds every line of `expected`, in that order (other lines may come between them).
inline ::testing::AssertionResult holdsInOrder(const QStringList &lines, const std::vector<std::string> &expected)
{
    qsizetype at = 0;
    for (const std::string &wanted : expected) {
        const QString line = QString::fromStdString(wanted);
        while (at < lines.size() && lines.at(at) != line)
            ++at;
        if (at == lines.size())
            return ::testing::AssertionFailure() << "\"" << wanted << "\" does not follow in order in:\n"
                                                 << lines.join(u'\n').toStdString();
        ++at;
    }
    return ::testing::AssertionSuccess();
}

// The first text printed as `text` exactly, null when there is none.
inline const print::PrintedText *printedText(const print::PrintedDocument &document, const QString &text)
{
    for (const print::PrintedPage &page : document.pages)
        for (const print::PrintedText &t : page.texts)
            if (t.text == text)
                return &t;
    return nullptr;
}
