#pragma once

#include <QString>

namespace transfer {

// Temporary files a routine writes into the shared folder before they take their final name. Each is named
// "<target>.<boot id>.<pid>.<suffix>": the machine's boot id and the process id tell the next run on this machine
// that the writer is gone (its process no longer runs, or the machine has been restarted since), so it removes
// the file at once. A temporary with another boot id may be another machine's (another tablet's upload still
// writing it): it is removed only once it has not been written for kStaleAfterSeconds.
namespace ShareTemporary {

constexpr int kStaleAfterSeconds = 600;

// The name this process writes `target`'s temporary under.
QString nameFor(const QString &target, const QString &suffix);

// Removes the temporaries of `target` (with the given suffix, and their SQLite journals) whose writer is gone, as
// above. Names of earlier versions, which carry only a process id ("<target>.<pid>.<suffix>", and the hidden
// ".<target>.<pid>.<suffix>.<random>.tmp" of a copy), tell no machine: they go once unwritten for
// kStaleAfterSeconds.
void removeDead(const QString &target, const QString &suffix);

// This machine's boot id (a new one at each start of the machine), or "noboot" where the machine tells none.
QString bootId();
// For tests: while one lives, this machine's boot id is `id` (another machine's; "noboot": a machine that tells
// none). Its end puts back the id before it. Not for use by the programs.
class BootIdForTests
{
public:
    explicit BootIdForTests(const QString &id);
    ~BootIdForTests();
    BootIdForTests(const BootIdForTests &) = delete;
    BootIdForTests &operator=(const BootIdForTests &) = delete;

private:
    QString m_before;
};

} // namespace ShareTemporary

} // namespace transfer
