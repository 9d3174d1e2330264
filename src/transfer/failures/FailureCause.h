#pragma once

#include <QString>

#include <stdexcept>

namespace transfer {

// A row of the other side that cannot be taken as it stands: a card without a code, a text where an amount
// belongs, a code that is another row's code under the Turkish text rule. The row is skipped alone (the rows after
// it go on), and why() says so in the operator's words, naming the file, the table and the row.
class MalformedRow : public std::runtime_error
{
public:
    explicit MalformedRow(const QString &why);
    const QString &why() const { return m_why; }

private:
    QString m_why;
};

// A file of the tablet itself (its data folder) that could not be read or made: said naming the file and why, never
// as the central folder out of reach.
class TabletFileError : public std::runtime_error
{
public:
    TabletFileError(const QString &file, const QString &reason);
    const QString &words() const { return m_words; }

private:
    QString m_words;
};

// A transfer the tablet may not make as things stand (its folder's identity unreadable, its terminal number held by
// another tablet's folder): refused before anything was written, why() saying so in the operator's words.
class TransferRefused : public std::runtime_error
{
public:
    explicit TransferRefused(const QString &why);
    const QString &why() const { return m_why; }

private:
    QString m_why;
};

// Why a step or a row failed, in the operator's words, naming the file where the failure has one: a file missing,
// a folder, empty, not a database, cut short or damaged, read-only, held by another tablet, holding definitions the
// programs do not run, a statement on it stopped for running too long, a value or statement on it past the engine's
// size bound or its memory, or a malformed row. Only says: the code that caught the error notes a damaged file
// (see noteDamaged). The words follow the error's kind and code, but for one case, told by its message's start: a
// file refused as another name of a file open now, which the database layer raises as NotADatabase without a code
// of its own (db::OpenFileNames::kRefusal); the code alone would name it damaged.
QString failureCause(const std::exception &error);

// What an error means for the run, decided by its kind and code alone (never by its message's words):
// the file it names is no usable database (damaged, not a database, another name of a file open now), and the run
// refuses it from then on (see noteDamaged);
bool fileUnusable(const std::exception &error);
// every row after the one that failed with it would fail the same way (the file unusable, code of the file's own,
// a statement stopped for running too long, a value or statement past the engine's bounds): the batch ends on every
// side and the phase stops.
bool endsBatch(const std::exception &error);

// The words for central files held by another tablet (or program) beyond the transfers' wait.
QString filesInUseMessage();
// How a step that needs the central folder stopped: the folder out of reach (a file or the folder missing, a copy
// refused), a file held by another tablet beyond the wait, or a file there but unusable or a file of the tablet's
// own that failed (named by the cause).
enum class StopKind { Unreachable, Busy, Damaged };
StopKind stopKind(const std::exception &error);

} // namespace transfer
