/*
 * Keeps a folder's generation mark as one line of text: identity, generation, token and basis,
 * parted by single spaces. The line write() forms is the one of() parses, so the two must change
 * together. raisedFrom() only computes the next mark and saves nothing.
 */
#include "transfer/share/FolderGeneration.h"

#include "platform/io/Crypto.h"
#include "transfer/share/FolderFile.h"
#include "transfer/share/FolderIdentity.h"

#include <QDir>
#include <QRegularExpression>

namespace transfer {

namespace {

// An identity, a generation, a token and a basis ("-" for none), each 32 hexadecimal digits but the generation.
constexpr qint64 kMostBytes = 160;
const QString kWhat = QStringLiteral("Tablet Aktarım Kuşağı");

QString fileIn(const QString &folder)
{
    return QDir(folder).filePath(QString::fromLatin1(FolderGeneration::kFileName));
}

} // namespace

GenerationMark FolderGeneration::of(const QString &folder, const QString &identity)
{
    const QString file = fileIn(folder);
    const std::optional<QByteArray> bytes = FolderFile::read(file, kMostBytes, kWhat);
    if (!bytes)
        return {};
    // At most 18 digits without a leading zero always fit a qint64, so toLongLong() cannot
    // overflow. A mark with generation 0 or an empty token would not match when read back.
    static const QRegularExpression form(
        QStringLiteral("^([0-9a-f]{32}) ([1-9][0-9]{0,17}) ([0-9a-f]{32}) ([0-9a-f]{32}|-)\\n?$"));
    const QRegularExpressionMatch match = form.match(QString::fromLatin1(*bytes));
    if (!match.hasMatch())
        FolderFile::refuse(file, kWhat, QStringLiteral("bozuk"));
    if (match.captured(1) != identity)
        return {};
    const QString basis = match.captured(4);
    return {match.captured(2).toLongLong(), match.captured(3), basis == QStringLiteral("-") ? QString() : basis};
}

void FolderGeneration::write(const QString &folder, const QString &identity, const GenerationMark &mark)
{
    const QString line = QStringLiteral("%1 %2 %3 %4\n")
                             .arg(identity)
                             .arg(mark.generation)
                             .arg(mark.token, mark.basis.isEmpty() ? QStringLiteral("-") : mark.basis);
    FolderFile::write(fileIn(folder), line.toLatin1(), kWhat);
}

GenerationMark FolderGeneration::raisedFrom(const GenerationMark &current)
{
    // From generation 7 on token A comes generation 8 on a new token with basis A; the basis of
    // `current` is dropped.
    return {current.generation + 1, FolderIdentity::drawn(), current.token};
}

} // namespace transfer
