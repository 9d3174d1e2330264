#pragma once

#include <QHash>
#include <QString>

namespace db {
class Database;
}

namespace core {

// The yearly numbers that the identifiers of one terminal have used (see digerIdOf: the terminal digit, then the
// number padded to ten digits, or to nine on an invoice), and a tablet folder's counters continued past them, so that
// a folder that takes up a terminal number never draws an identifier that an earlier folder of that number left
// behind. A counter is the year's last two digits followed by the count, and once padded the year's digits run into
// the count ("0000000261" is 2026's first number, but could be 2002's sixty-first): every year a noted number may
// belong to is continued past it, so that none of them is drawn again whichever year it was drawn in.
class UsedYearlyNumbers
{
public:
    // terminalNo: "1" ... "9" (or "01": its numeric value is the digit, as in digerIdOf).
    explicit UsedYearlyNumbers(const QString &terminalNo);

    // The terminal digit that this terminal's identifiers begin with.
    const QString &digit() const { return m_digit; }
    // Notes an identifier. One of another terminal, of another form (not nine or ten digits after the terminal's),
    // or with blanks around it is no number this terminal drew, and is passed over.
    void note(const QString &identifier);

    // In an open write transaction of a folder's Index.mdb: raises the counter of each year the file counts,
    // of `currentYear`, and of each year of this century that a noted number's first two digits name, wherever a
    // noted number may belong to that year, so that the year's next draw gives a number above all of them. A year
    // without a counter gets one (and its row in the year table); a counter already above them, or one that is no
    // number (which no draw gets past), is left as it is.
    void continueIn(const db::Database &index, int currentYear) const;

private:
    // The highest count noted after a number's first digits, by those digits (none, one or two).
    const QString *highestAfter(const QString &digits) const;

    QString m_digit;
    QHash<QString, QString> m_highest;
};

} // namespace core
