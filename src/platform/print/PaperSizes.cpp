/*
 * Answers paper lookups by linear search over one constant table, built on first use. Callers get
 * copies of its rows.
 */
#include "platform/print/PaperSizes.h"

#include <array>

namespace print {

namespace {

const std::array<Paper, 7> &table()
{
    // The row order matters: paperNumbers returns it, and paperName takes the first row with a
    // matching size.
    static const std::array<Paper, 7> papers = {{
        {1, QPageSize::Letter, QStringLiteral("Letter"), false},
        {5, QPageSize::Legal, QStringLiteral("Legal"), false},
        {8, QPageSize::A3, QStringLiteral("A3"), false},
        {9, QPageSize::A4, QStringLiteral("A4"), false},
        {11, QPageSize::A5, QStringLiteral("A5"), false},
        {70, QPageSize::A6, QStringLiteral("A6"), false},
        {78, QPageSize::A5, QStringLiteral("A5"), true},
    }};
    return papers;
}

} // namespace

std::vector<int> paperNumbers()
{
    std::vector<int> numbers;
    for (const Paper &paper : table())
        numbers.push_back(paper.number);
    return numbers;
}

std::optional<Paper> paperByNumber(int number)
{
    for (const Paper &paper : table()) {
        if (paper.number == number)
            return paper;
    }
    return std::nullopt;
}

std::optional<int> numberOfPaper(QPageSize::PageSizeId size)
{
    for (const Paper &paper : table()) {
        // A5 stands in two rows, 11 and 78. Skipping landscape rows makes A5 give 11 wherever the
        // rows stand.
        if (paper.size == size && !paper.landscape)
            return paper.number;
    }
    return std::nullopt;
}

QString paperName(QPageSize::PageSizeId size)
{
    for (const Paper &paper : table()) {
        if (paper.size == size)
            return paper.name;
    }
    return QPageSize::name(size);
}

QString orientationName(int orientation)
{
    // Any number other than kLandscape, 0 included, reads as "Portrait".
    return orientation == kLandscape ? QStringLiteral("Landscape") : QStringLiteral("Portrait");
}

} // namespace print
