#include "shell/CompanyInfoFile.h"

#include "platform/io/TextFileLimit.h"
#include "platform/io/WinPath.h"
#include "platform/vb/NumberParsing.h"
#include "platform/vb/SequentialFile.h"

#include <QFile>

#include <optional>

namespace shell {

namespace {

bool isLineEnd(QChar c)
{
    return c == u'\r' || c == u'\n';
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// Splits the file into its entries as text. The header lines are texts, so an entry written without quotes is
// kept exactly as typed: a telephone number keeps its leading zero and a font size its decimal point, which
// reading it as a value would lose. A quoted entry loses its quotes (a doubled quote inside stands for one);
// entries end at a comma outside quotes or at a line end, and blank lines hold no entry.
QStringList entriesOf(const QString &text)
{
    QStringList entries;
    qsizetype pos = 0;
    const qsizetype size = text.size();
    while (true) {
        while (pos < size && (isBlank(text[pos]) || isLineEnd(text[pos])))
            ++pos;
        if (pos >= size)
            return entries;
        QString entry;
        if (text[pos] == u'"') {
            for (++pos; pos < size; ++pos) {
                if (text[pos] != u'"') {
                    entry += text[pos];
                } else if (pos + 1 < size && text[pos + 1] == u'"') {
                    entry += u'"';
                    ++pos;
                } else {
                    ++pos;
                    break;
                }
            }
            // Anything between the closing quote and the separator is not part of the entry.
            while (pos < size && text[pos] != u',' && !isLineEnd(text[pos]))
                ++pos;
        } else {
            const qsizetype from = pos;
            while (pos < size && text[pos] != u',' && !isLineEnd(text[pos]))
                ++pos;
            entry = text.mid(from, pos - from).trimmed();
        }
        entries << entry;
        if (pos < size && text[pos] == u',')
            ++pos;
    }
}

} // namespace

CompanyInfo CompanyInfoFile::defaults()
{
    return {QStringLiteral("Velmaris"),
            QStringLiteral("Adres"),
            QStringLiteral("Tel : 0 (212) 000 00 00"),
            QStringLiteral("8"),
            QStringLiteral("C:\\TabletData\\"),
            QStringLiteral("Mali Değeri Yoktur.")};
}

CompanyInfo CompanyInfoFile::loadOrCreate(const QString &path)
{
    const QString local = io::toLocalPath(path);
    if (!io::exists(local)) {
        const CompanyInfo info = defaults();
        vb::SequentialWriter writer(local);
        for (const QString &entry : info)
            writer.write({entry});
        writer.commit();
        return info;
    }
    QString problem;
    const std::optional<QByteArray> bytes = io::readWhole(local, problem);
    if (!bytes)
        throw vb::FileError("cannot read " + local.toStdString() + ": " + problem.toStdString());

    CompanyInfo info;
    const QStringList entries = entriesOf(vb::SequentialReader::decode(*bytes));
    for (qsizetype i = 0; i < qsizetype(info.size()) && i < entries.size(); ++i)
        info[size_t(i)] = entries.at(i);
    return info;
}

double CompanyInfoFile::printSize(const CompanyInfo &info)
{
    // Written so that a size that is no number at all (NaN) fails the range as well.
    const std::optional<double> size = vb::ParseNumber(info[3]);
    if (size && *size >= kSmallestPrintSize && *size <= kLargestPrintSize)
        return *size;
    return *vb::ParseNumber(defaults()[3]);
}

} // namespace shell
