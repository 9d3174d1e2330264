#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace db {
class DataControl;
}

namespace core {

// The journal identifier of a yearly number: the terminal digit, then the number padded to ten digits
// ("10000000261" for terminal 01 and "261").
QString digerIdOf(const QString &terminalNo, const QString &yearlyNumber);

// The per-year running counters of Index.mdb, from which postings build their
// journal identifiers. The counter text is the last two digits of the year
// followed by the count without leading zeros: 261, 262, ..., 269, 2610, ...
//
// IndexPrimary shows the year table (Tarih), IndexSecondary the counter table
// (Mdbindex) narrowed to the year of IndexPrimary's current row.
class YearlyNumbers
{
public:
    // How the program's events run while a list is read afresh (both may be empty: nothing runs). A draw happens
    // inside the caller's posting, whose transaction stays open until it commits, so inside a draw the events run
    // with taps and keys held back: a tap handled then would write into that transaction.
    struct Waiting
    {
        std::function<void()> letEventsRun;
        std::function<void()> letEventsRunHoldingInput;
    };

    YearlyNumbers(db::DataControl &IndexPrimary, db::DataControl &IndexSecondary, Waiting waiting);

    // Draws the next number of the year. The whole draw holds the write lock of
    // Index.mdb, and reads the counter afresh under it, so that two programs
    // sharing one central Index.mdb never draw the same number. Errors (a
    // counter that is not numeric after its two-digit prefix, a locked file)
    // go to the caller, and nothing of the draw is kept.
    QString NextYearlyNumber(const QString &year);
    // Draws the next count numbers of the year in one draw, as count draws in a row would: the counter is read
    // and written once, the numbers come out in order.
    QStringList NextYearlyNumbers(const QString &year, int count);

    // Record-change handler of IndexPrimary: narrows IndexSecondary to the
    // year of the current row and refreshes it, skipping a failing step.
    void IndexPrimary_Reposition();

    // The count after a counter text, blanks around it ignored: its first two
    // characters, then the rest plus one in decimal ("269" -> "2610"). Throws
    // on a rest that is not a whole number.
    static QString increment(const QString &counter);

private:
    // Reads a list afresh, letting events run as the moment allows.
    void refresh(db::DataControl &data);

    db::DataControl &m_primary;
    db::DataControl &m_secondary;
    Waiting m_waiting;
    bool m_drawing = false;
};

} // namespace core
