#pragma once

#include <QString>

// A trigger that makes every <operation> ("INSERT", "UPDATE", "DELETE") on the table fail, as a write the disk or
// another program refuses would: the fault-injection tests of the postings run it on a chosen file.
inline QString faultTrigger(const char *operation, const char *table)
{
    return QStringLiteral("CREATE TRIGGER fault BEFORE %1 ON \"%2\" BEGIN SELECT RAISE(ABORT, 'injected fault'); END")
        .arg(QLatin1String(operation), QString::fromUtf8(table));
}
