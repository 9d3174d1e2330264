#pragma once

#include <QPageSize>
#include <QString>

#include <optional>
#include <vector>

namespace print {

// Orientation numbers as the programs store them.
inline constexpr int kPortrait = 1;
inline constexpr int kLandscape = 2;

// A paper by its number in the numbering the programs store ("Döks"): 1 Letter, 5 Legal, 8 A3, 9 A4, 11 A5, 70 A6,
// and 78, which is A5 turned sideways (it brings the landscape orientation with it).
struct Paper
{
    int number = 9;
    QPageSize::PageSizeId size = QPageSize::A4;
    QString name;           // "A4", "Letter", ...
    bool landscape = false; // the number itself asks for landscape
};

// Every number of the table, in its order.
std::vector<int> paperNumbers();
// nullopt for a number that is not in the table.
std::optional<Paper> paperByNumber(int number);
// The number of a page size (portrait numbering); nullopt for a size outside the table.
std::optional<int> numberOfPaper(QPageSize::PageSizeId size);
// The paper's name for a page size id: "A4", "A5", ...; Qt's own name for sizes outside the table.
QString paperName(QPageSize::PageSizeId size);
QString orientationName(int orientation);

} // namespace print
