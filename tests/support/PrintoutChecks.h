#pragma once

#include "platform/io/SettingsStore.h"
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

// Paper entries the receipt printer's choice may have left ("Döks"; null: no entry at all), as users leave them, and
// the paper a receipt goes on, as a page header names it: the stored paper when the entry names one, a PDF printer's
// own paper (A4) otherwise. Each differs from the one before it, so that a receipt that kept the previous document's
// paper shows.
struct ReceiptPaperEntry
{
    const char *entry;
    const char *paper;
};

// clang-format off
inline constexpr ReceiptPaperEntry kReceiptPaperEntries[] = {
    {"11",    "A5, Portrait"},
    {nullptr, "A4, Portrait"},
    {"78",    "A5, Landscape"}, // A5 turned sideways
    {"",      "A4, Portrait"},
    {" 70 ",  "A6, Portrait"},  // blanks around
    {"A5",    "A4, Portrait"},  // a word
    {"8",     "A3, Portrait"},
    {"256",   "A4, Portrait"},  // a number of no paper
    {"1",     "Letter, Portrait"},
    {"9,5",   "A4, Portrait"},
};
// clang-format on

// Leaves the entry in `application`'s settings as the printer choice would have, or no entry for a null one, and
// says which entry a failure below belongs to.
inline std::string storeReceiptPaper(const QString &application, const ReceiptPaperEntry &paper)
{
    if (paper.entry)
        io::SaveSetting(application, QStringLiteral("Size"), QStringLiteral("Döks"), QString::fromUtf8(paper.entry));
    else
        io::DeleteSetting(application, QStringLiteral("Size"), QStringLiteral("Döks"));
    return std::string(" on \"") + (paper.entry ? paper.entry : "(none)") + "\"";
}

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
