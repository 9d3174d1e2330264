#pragma once

#include <QDateTime>
#include <QString>

#include <array>
#include <optional>

namespace reports {

// The six totals of the turnover panel over a period of the journal (Datam): sales and returns sum the line
// amounts (Tutar), the four kinds of collection the collected amounts (Tahsilat). Lines of the wholesale group
// "Toptan" never count, nor do lines without a group value.
//
// Window-free: it takes the journal file and the period and returns numbers. Every value enters the queries
// bound, never as SQL text. The sums are read one after another in the fixed order sales, cash, card, note,
// cheque, returns; the first one that fails ends the computation, so the result says which totals were read.
class TurnoverTotals
{
public:
    // Indexes into Result::sums, in the order they are read.
    enum Total { Sales, Cash, Card, Note, Cheque, Returns, Count };

    // A period: from its first moment on, up to and including its last one when there is one.
    struct Period
    {
        QDateTime from;
        std::optional<QDateTime> to;
    };
    // Every line from the start of `day` on, however late.
    static Period fromDay(const QDate &day);
    // Whole days: from the first day at 00:00:00 through the last day at 23:59:59.
    static Period wholeDays(const QDate &first, const QDate &last);

    struct Result
    {
        // A total over no lines is empty (nullopt), as is a total that was not read.
        std::array<std::optional<double>, Count> sums{};
        // How many sums were read; below Count when one failed.
        int read = 0;
        // The failure that ended the computation; empty when every sum was read.
        QString error;
        bool complete() const { return read == Count; }
    };

    // Reads the six sums from the journal file. Never throws: a file that cannot be opened or a sum that cannot
    // be read ends the computation with `error` set.
    static Result compute(const QString &journalFile, const Period &period);

    // The kind of line (Durum) and the summed field of a total.
    static QString kind(Total total);
    static QString field(Total total);
};

} // namespace reports
