#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <stdexcept>

// Text files in the notation of the runtime's Write # and Input # statements:
// values separated by commas, lines ended by CR LF, and per value
//   text            "in double quotes"; a quote inside is doubled ("") so the
//                   text reads back whole (the runtime wrote it bare and could
//                   not read it back)
//   number          plain digits, "." as the decimal point: 12.5, -3, 1E+15
//   Boolean         #TRUE# or #FALSE#
//   date and time   #2026-12-14# at midnight, #2026-12-14 13:05:00# otherwise,
//                   #13:05:00# for a time alone
//   Null            #NULL#
// Files are written in UTF-8 (no byte-order mark). Reading accepts UTF-8 with
// or without a mark, and falls back to Windows-1254 for a file that is not
// valid UTF-8, as old files from the tablets are.
namespace io {
class AtomicFile;
}

namespace vb {

// A file that cannot be opened, read or written.
class FileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// One value as Write # puts it.
QString WriteField(const QVariant &value);
// A line of values, comma-separated, without the line end.
QString WriteFields(const QVariantList &values);

// Writes a file through a temporary name: nothing replaces the old file until
// commit() succeeds (every byte written and synced), and a writer destroyed
// without commit() leaves the old file as it was. A failed write throws
// FileError naming the file; the old file stays.
class SequentialWriter
{
public:
    enum class Mode {
        Output, // a new file replaces the old one
        Append, // the new lines follow the old file's content
    };

    // In Append mode the old content is read as SequentialReader reads it: FileError when it is not a regular file
    // (a FIFO, a link, a folder) or cannot be read, io::FileTooLarge beyond the reader's bound.

    explicit SequentialWriter(const QString &path, Mode mode = Mode::Output);
    ~SequentialWriter();
    SequentialWriter(const SequentialWriter &) = delete;
    SequentialWriter &operator=(const SequentialWriter &) = delete;

    // Write #: the values on one line.
    void write(const QVariantList &values);
    // Print #: the text as it is, on one line.
    void printLine(const QString &text = QString());
    void commit();

private:
    void put(const QString &text);

    QString m_path;
    std::unique_ptr<io::AtomicFile> m_file;
};

// Reads values one after another (Input #) or whole lines (Line Input #),
// mixed as the caller likes. Values end at a comma outside quotes or at a line
// end (CR LF, LF or CR). A quoted value is returned as a text; an unquoted
// one as a double when it is a number written with ".", as a bool, a
// QDateTime (QTime for a time alone) or a null QVariant for the #...# forms,
// and otherwise as its text without surrounding blanks.
class SequentialReader
{
public:
    // Throws FileError when the file is missing or unreadable, and io::FileTooLarge when it holds more than the
    // programs read of a text file (io::kMostTextFileBytes): nothing of it is read then.
    explicit SequentialReader(const QString &path);
    static SequentialReader fromText(const QString &content);

    // True when only blanks and line ends are left.
    bool atEnd() const;
    // Input #: the next value; throws FileError when the file has no more.
    QVariant input();
    // Line Input #: the rest of the current line; throws FileError at the end.
    QString lineInput();
    // Every value left in the file.
    QVariantList inputAll();

    // The text of a file in UTF-8, or in Windows-1254 when it is not valid UTF-8.
    static QString decode(const QByteArray &bytes);

private:
    SequentialReader() = default;
    void skipBlanks();
    bool atLineEnd() const;
    void skipLineEnd();
    QString readQuoted();
    QString readBare();

    QString m_text;
    qsizetype m_pos = 0;
};

// Reads every value of a file, or writes lines of values to one.
QVariantList ReadValuesFile(const QString &path);
void WriteValuesFile(const QString &path, const QList<QVariantList> &lines);

} // namespace vb
