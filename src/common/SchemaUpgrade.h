#pragma once

#include <QString>

namespace common {

// Brings a data file made from an older template up to the template's indexes, so that a tablet seeded before an
// index was added finds, lists and sums as fast as a new one. Only indexes are added: tables, columns and rows are
// never touched, and an index the file already has (by name) is kept as it is.
class SchemaUpgrade
{
public:
    enum class Result {
        UpToDate, // the file had every index of the template
        Upgraded, // the missing indexes were created
        LeftAsIs, // the file could not be changed now (read-only, busy, unreadable, or no template): nothing done
    };

    // Creates in dataFile every index of templateFile that dataFile lacks, in one transaction. An index whose
    // table or columns the file does not have is left out. A file that fails the schema check against its template
    // (see db::SchemaCheck) is left as it is. Never throws.
    static Result addMissingIndexes(const QString &dataFile, const QString &templateFile);
};

} // namespace common
