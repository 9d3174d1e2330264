#pragma once

#include "transfer/walk/TransferStep.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace db {
class Recordset;
}

namespace transfer {

// The cards of one company table that a download brings onto the tablet.
struct CentralCards
{
    QString file;   // the file, the company's and the tablet's alike
    QString table;  // the table, the company's and the tablet's alike
    QString key;    // the code a card is known by
    QString select; // the company's cards the walk goes through: the table, or a select of it
    RowRead read = RowRead::Cached;
    // The fields that must hold a number (or nothing) where the tablet keeps a number; none named: every field of the
    // company's cards.
    std::optional<QStringList> numbers = std::nullopt;
};

// What a download does with each company card, its code and numbers checked.
struct CardCopy
{
    // A card the tablet lacks, written through `added` (the walk's appender, AddNew not yet called).
    std::function<void(const db::Recordset &central, db::Recordset &added)> add;
    // A card the tablet has, the current row of `own`.
    std::function<void(const db::Recordset &central, db::Recordset &own)> update;
};

// The walk every download's card copy runs, on the step's files: only the tablet's file is written; the company's is
// read, each read on its own. A company card without a code, or with a code an earlier card of the walk had under
// the Turkish text rule (see CodeClaims), or with a text where the tablet keeps a number, is skipped alone with its
// cause; any other one is given to `copy`, as a card the tablet lacks or as the tablet's card of its code.
void copyCentralCards(TransferStep &step, const CentralCards &cards, const CardCopy &copy);

} // namespace transfer
