/*
 * Turns a text into a file name by escaping it character by character, then shortens the result
 * when its UTF-8 form is too long.
 */
#include "platform/io/SafeFileName.h"

#include <QCryptographicHash>
#include <QList>

namespace io {

namespace {
constexpr qsizetype maxNameBytes = 180; // leaves room for a suffix within the common 255-byte limit
}

QString safeFileName(const QString &name)
{
    QString result;
    const QByteArray utf8 = name.toUtf8();
    for (const char32_t c : name.toUcs4()) {
        const QString character = QString::fromUcs4(&c, 1);
        if (QChar::isLetterOrNumber(c) || c == U' ' || c == U'-' || c == U'_') {
            result += character;
        } else {
            for (const char byte : character.toUtf8())
                result += QStringLiteral("%%1").arg(static_cast<uchar>(byte), 2, 16, QLatin1Char('0')).toUpper();
        }
    }
    if (result.isEmpty())
        return QStringLiteral("%00");
    if (result.toUtf8().size() > maxNameBytes) {
        // The digest is taken from the full original name, so long names that share their
        // beginning still get different endings.
        const QString digest = QString::fromLatin1(
            QCryptographicHash::hash(utf8, QCryptographicHash::Sha256).toHex().left(16));
        QString shortened = result;
        // The 17 bytes kept free hold '~' and 16 hex digits: 163 + 17 = 180. Escaping turns '~'
        // into "%7E", so a shortened name cannot equal an unshortened one.
        while (shortened.toUtf8().size() > maxNameBytes - 17)
            shortened.chop(1);
        result = shortened + u'~' + digest;
    }
    return result;
}

} // namespace io
