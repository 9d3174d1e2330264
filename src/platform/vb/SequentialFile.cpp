/*
 * Turns values into comma-separated lines of text and back. On the way out WriteField picks a
 * notation from the QVariant's type, WriteFields joins the fields, and SequentialWriter passes the
 * UTF-8 bytes to an io::AtomicFile that takes the target's place only at commit(). On the way in
 * SequentialReader holds the whole decoded file in m_text and moves m_pos through it; input() and
 * lineInput() share that position, which is why they can be mixed. Quoted fields come back as
 * text, and interpretBare decides the type of the others.
 */
#include "platform/vb/SequentialFile.h"

#include "platform/io/AtomicFile.h"
#include "platform/io/RegularFile.h"
#include "platform/io/TextFileLimit.h"
#include "platform/vb/Codepage1254.h"
#include "platform/vb/NumberText.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTime>

#include <charconv>

namespace vb {

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

bool isLineEndChar(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// Picks the shortest form that keeps the value: 2026-12-14 at midnight gives 2026-12-14, with
// 13:05 it gives 2026-12-14 13:05:00. Fractions of a second are dropped.
QString dateField(const QVariant &value)
{
    if (value.typeId() == QMetaType::QTime)
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    const QDateTime moment = value.typeId() == QMetaType::QDate ? QDateTime(value.toDate(), QTime(0, 0))
                                                                : value.toDateTime();
    const QTime t = moment.time();
    // 1899-12-30 is day zero of the runtime's Date type, so a moment on that day stands for a time
    // alone. At midnight the test fails and the day itself is written.
    if (moment.date() == QDate(1899, 12, 30) && t.isValid() && t != QTime(0, 0))
        return t.toString(QStringLiteral("HH:mm:ss"));
    if (!t.isValid() || t == QTime(0, 0))
        return moment.date().toString(QStringLiteral("yyyy-MM-dd"));
    return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// NumberText writes a decimal comma, which a reader would take for the separator between two
// fields; 12,5 must leave here as 12.5.
QString numberField(double value, int significantDigits)
{
    return NumberText(value, significantDigits).replace(u',', u'.');
}

// Meaning of an unquoted field.
QVariant interpretBare(const QString &field)
{
    // The length check keeps a lone # from serving as both opening and closing mark; it is
    // returned as text at the end.
    if (field.size() >= 2 && field.startsWith(u'#') && field.endsWith(u'#')) {
        const QString inner = field.mid(1, field.size() - 2).trimmed();
        const QString upper = inner.toUpper();
        if (upper == u"TRUE")
            return true;
        if (upper == u"FALSE")
            return false;
        if (upper == u"NULL")
            return QVariant();
        // Both patterns give a QDateTime, so a QDate written as #2026-12-14# is read back as a
        // QDateTime at midnight.
        for (const QString &pattern : {QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-dd")}) {
            const QDateTime d = QDateTime::fromString(inner, pattern);
            if (d.isValid())
                return d;
        }
        const QTime t = QTime::fromString(inner, QStringLiteral("HH:mm:ss"));
        if (t.isValid())
            return t;
        // A #...# field that fits no known form keeps its marks and is returned as text.
        return field;
    }
    // Needs a digit on at least one side of the point: 5., .5 and 1E+15 pass, a bare point does
    // not. It also keeps out words such as inf and nan, which std::from_chars would accept as
    // numbers.
    static const QRegularExpression number(
        QStringLiteral(R"(^[+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][+-]?[0-9]+)?$)"));
    if (number.match(field).hasMatch()) {
        // std::from_chars takes a leading minus but not a plus, so the plus is cut off first.
        const std::string text = field.startsWith(u'+') ? field.mid(1).toStdString() : field.toStdString();
        double v = 0;
        const auto res = std::from_chars(text.data(), text.data() + text.size(), v);
        // A number beyond the range of a double, such as 1E+999, fails here and falls through to
        // be returned as text.
        if (res.ec == std::errc())
            return v;
    }
    return field;
}

} // namespace

QString WriteField(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("#NULL#");
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("#TRUE#") : QStringLiteral("#FALSE#");
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::SChar:
        return QString::number(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UChar:
        return QString::number(value.toULongLong());
    case QMetaType::Double:
        return numberField(value.toDouble(), 15);
    case QMetaType::Float:
        // A float widened to double shows digits it never had: 0.1f would be 0.100000001490116 at
        // 15 digits, but is 0.1 at 7.
        return numberField(value.toDouble(), 7);
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime:
        return u'#' + dateField(value) + u'#';
    // Every type without a case above is written as its toString() text. Doubling the inner quotes
    // lets readQuoted tell them from the closing one: 5" pipe becomes "5"" pipe".
    default: {
        QString text = value.toString();
        text.replace(u'"', QStringLiteral("\"\""));
        return u'"' + text + u'"';
    }
    }
}

QString WriteFields(const QVariantList &values)
{
    QStringList fields;
    fields.reserve(values.size());
    for (const QVariant &v : values)
        fields << WriteField(v);
    return fields.join(u',');
}

// Append does not open the old file for writing: its bytes are copied unchanged to the start of
// the new one, so commit() puts old and new content in place together. A missing file simply
// starts empty.
SequentialWriter::SequentialWriter(const QString &path, Mode mode) : m_path(path)
{
    QByteArray old;
    // The old content is read as SequentialReader reads it (a regular file only, up to its bound): a file it could
    // not read back is not appended to either.
    if (mode == Mode::Append && !io::RegularFile(path).missing()) {
        QString problem;
        const std::optional<QByteArray> existing = io::readWhole(path, problem);
        if (!existing)
            throw FileError("cannot read " + path.toStdString() + ": " + problem.toStdString());
        old = *existing;
    }
    try {
        m_file = std::make_unique<io::AtomicFile>(path);
        m_file->write(old);
    } catch (const io::FileWriteError &error) {
        m_file.reset();
        throw FileError(std::string("cannot write ") + error.what());
    }
}

// Defined here because the header only declares io::AtomicFile, and unique_ptr needs the complete
// type to delete it.
SequentialWriter::~SequentialWriter() = default;

void SequentialWriter::put(const QString &text)
{
    if (!m_file)
        throw FileError("file already closed: " + m_path.toStdString());
    try {
        m_file->write(text.toUtf8());
    } catch (const io::FileWriteError &error) {
        // After a failed write the writer counts as closed, so a later commit() throws instead of
        // putting an incomplete file in place.
        m_file.reset();
        throw FileError(std::string("cannot write ") + error.what());
    }
}

void SequentialWriter::write(const QVariantList &values)
{
    put(WriteFields(values) + kLineEnd);
}

void SequentialWriter::printLine(const QString &text)
{
    put(text + kLineEnd);
}

void SequentialWriter::commit()
{
    if (!m_file)
        throw FileError("file already closed: " + m_path.toStdString());
    // Moving the file out closes the writer before the commit is tried; whether it succeeds or
    // fails, a further write or commit() throws.
    const std::unique_ptr<io::AtomicFile> file = std::move(m_file);
    try {
        file->commit();
    } catch (const io::FileWriteError &error) {
        throw FileError(std::string("cannot write ") + error.what());
    }
}

QString SequentialReader::decode(const QByteArray &bytes)
{
    // Stateless makes a sequence cut off at the end of the bytes an error instead of a state kept
    // for a next call. The result must be stored in a QString before hasError() is asked, since
    // the conversion runs only then.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return cp1254::decode(bytes);
    // A byte-order mark some editors put first is not part of the first value.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

SequentialReader::SequentialReader(const QString &path)
{
    QString problem;
    const std::optional<QByteArray> bytes = io::readWhole(path, problem);
    if (!bytes)
        throw FileError("cannot read " + path.toStdString() + ": " + problem.toStdString());
    m_text = decode(*bytes);
}

SequentialReader SequentialReader::fromText(const QString &content)
{
    SequentialReader r;
    r.m_text = content;
    return r;
}

// Looks ahead without moving m_pos, so lineInput() can still return the blank lines that are left.
bool SequentialReader::atEnd() const
{
    for (qsizetype i = m_pos; i < m_text.size(); ++i) {
        const QChar c = m_text[i];
        if (c != u' ' && c != u'\t' && !isLineEndChar(c))
            return false;
    }
    return true;
}

void SequentialReader::skipBlanks()
{
    while (m_pos < m_text.size() && (m_text[m_pos] == u' ' || m_text[m_pos] == u'\t'))
        ++m_pos;
}

bool SequentialReader::atLineEnd() const
{
    return m_pos >= m_text.size() || isLineEndChar(m_text[m_pos]);
}

// Takes one line end at most, with CR LF counting as one; a blank line that follows stays for
// lineInput().
void SequentialReader::skipLineEnd()
{
    if (m_pos < m_text.size() && m_text[m_pos] == u'\r')
        ++m_pos;
    if (m_pos < m_text.size() && m_text[m_pos] == u'\n')
        ++m_pos;
}

// Expects m_pos on the opening quote. In "a""b" the pair adds one quote and reading goes on,
// giving a"b. Commas and line ends inside the quotes belong to the value, and without a closing
// quote the value runs to the end of the text.
QString SequentialReader::readQuoted()
{
    ++m_pos; // opening quote
    QString out;
    while (m_pos < m_text.size()) {
        const QChar c = m_text[m_pos++];
        if (c != u'"') {
            out += c;
            continue;
        }
        if (m_pos < m_text.size() && m_text[m_pos] == u'"') {
            out += u'"';
            ++m_pos;
            continue;
        }
        break;
    }
    // Anything between the closing quote and the separator is not part of the value.
    while (m_pos < m_text.size() && m_text[m_pos] != u',' && !isLineEndChar(m_text[m_pos]))
        ++m_pos;
    return out;
}

QString SequentialReader::readBare()
{
    const qsizetype from = m_pos;
    while (m_pos < m_text.size() && m_text[m_pos] != u',' && !isLineEndChar(m_text[m_pos]))
        ++m_pos;
    return m_text.mid(from, m_pos - from).trimmed();
}

// Once the loop ends, m_pos is on a character that belongs to a field or is a comma. An empty
// field between two commas is returned as empty text.
QVariant SequentialReader::input()
{
    // Blank lines between values are skipped, as the runtime's Input # did.
    while (true) {
        skipBlanks();
        if (m_pos >= m_text.size())
            throw FileError("Input past end of file");
        if (!isLineEndChar(m_text[m_pos]))
            break;
        skipLineEnd();
    }
    QVariant value;
    if (m_text[m_pos] == u'"')
        value = readQuoted();
    else
        value = interpretBare(readBare());
    // Exactly one separator is consumed, a comma or a line end, so the next call starts at the
    // next field. After the last value of a line, lineInput() therefore returns the following
    // line.
    skipBlanks();
    if (m_pos < m_text.size() && m_text[m_pos] == u',')
        ++m_pos;
    else
        skipLineEnd();
    return value;
}

QString SequentialReader::lineInput()
{
    if (m_pos >= m_text.size())
        throw FileError("Input past end of file");
    const qsizetype from = m_pos;
    while (!atLineEnd())
        ++m_pos;
    const QString line = m_text.mid(from, m_pos - from);
    skipLineEnd();
    return line;
}

QVariantList SequentialReader::inputAll()
{
    QVariantList values;
    // Asking atEnd() each time keeps trailing blank lines from making input() throw.
    while (!atEnd())
        values << input();
    return values;
}

QVariantList ReadValuesFile(const QString &path)
{
    SequentialReader reader(path);
    return reader.inputAll();
}

void WriteValuesFile(const QString &path, const QList<QVariantList> &lines)
{
    SequentialWriter writer(path);
    for (const QVariantList &line : lines)
        writer.write(line);
    writer.commit();
}

} // namespace vb
