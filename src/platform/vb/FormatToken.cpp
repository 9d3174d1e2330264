/*
 * Recognises quoted and escaped text in a format, so that the splitter here, and readers using the
 * same function, do not take a character inside a literal for a format sign.
 */
#include "platform/vb/FormatToken.h"

namespace vb {

int ReadFormatLiteral(const QString &format, int i, QString &text)
{
    const QChar c = format[i];
    if (c == u'\\') {
        // A backslash at the very end has nothing to escape: it is consumed alone, with empty
        // text.
        text = i + 1 < format.size() ? QString(format[i + 1]) : QString();
        return i + 1 < format.size() ? 2 : 1;
    }
    if (c == u'"') {
        const int close = format.indexOf(u'"', i + 1);
        const int end = close < 0 ? format.size() : close;
        text = format.mid(i + 1, end - i - 1);
        return (close < 0 ? format.size() : close + 1) - i;
    }
    return 0;
}

QStringList SplitFormatSections(const QString &format)
{
    QStringList sections;
    QString current;
    for (int i = 0; i < format.size();) {
        QString literal;
        if (const int n = ReadFormatLiteral(format, i, literal)) {
            // Quotes and backslashes are kept, so the section can be read for literals again.
            current += format.mid(i, n);
            i += n;
        } else if (format[i] == u';') {
            sections << current;
            current.clear();
            ++i;
        } else {
            current += format[i++];
        }
    }
    // Added even when empty, so the list holds at least one section.
    sections << current;
    return sections;
}

} // namespace vb
