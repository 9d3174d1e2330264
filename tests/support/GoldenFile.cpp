/*
 * Checks what a test made against a stored file and explains a mismatch as a line diff. matches()
 * first asks updating(): if it is on, the file is written, otherwise it is read, and when the
 * bytes differ both sides are decoded, split by shownLines() and passed to difference(). The
 * verdict rests on the bytes alone, so contents that decode to the same lines still fail, with an
 * empty diff.
 */
#include "support/GoldenFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <vector>

namespace golden {

namespace {

constexpr int kContext = 2;

QString folder()
{
    return QStringLiteral(VR_SOURCE_DIR "/tests/golden");
}

bool updating()
{
    const QByteArray value = qgetenv("VR_UPDATE_GOLDEN");
    return !value.isEmpty() && value != "0";
}

// Lines as shown: a carriage return before the line feed is made visible, so a changed line end shows too.
QStringList shownLines(const QString &text)
{
    QStringList lines = text.split(u'\n');
    // A final line feed leaves an empty last piece, which is no line of its own: a text of two
    // ended lines gives two entries, not three.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString &line : lines) {
        if (line.endsWith(u'\r'))
            line = line.chopped(1) + QStringLiteral("<CR>");
    }
    return lines;
}

} // namespace

QString difference(const QStringList &expected, const QStringList &actual)
{
    // The longest common run of lines, the classic table: what is not in it was removed or added.
    const qsizetype n = expected.size();
    const qsizetype m = actual.size();
    // common[i][j] is the length of the longest common run of expected from i on and actual from j
    // on. The extra row and column stay 0 for the ends, and filling backwards has the cells each
    // one needs ready. Memory grows with n times m.
    std::vector<std::vector<int>> common(n + 1, std::vector<int>(m + 1, 0));
    for (qsizetype i = n - 1; i >= 0; --i)
        for (qsizetype j = m - 1; j >= 0; --j)
            common[i][j] = expected[i] == actual[j] ? common[i + 1][j + 1] + 1
                                                    : std::max(common[i + 1][j], common[i][j + 1]);
    struct Step
    {
        char mark;
        qsizetype line; // in the file for ' ' and '-', in what was made for '+'
        QString text;
    };
    std::vector<Step> steps;
    qsizetype i = 0, j = 0;
    // On a tie the removed line goes first: a b c against a x c gives a, -b, +x, c, since at b and
    // x both neighbouring cells hold 1. Testing i == n first keeps common[i + 1] inside the table.
    while (i < n || j < m) {
        if (i < n && j < m && expected[i] == actual[j]) {
            steps.push_back({' ', i++, actual[j++]});
        } else if (j < m && (i == n || common[i][j + 1] > common[i + 1][j])) {
            steps.push_back({'+', j, actual[j]});
            ++j;
        } else {
            steps.push_back({'-', i, expected[i]});
            ++i;
        }
    }
    QString out;
    qsizetype shownUpTo = -1;
    for (qsizetype k = 0; k < qsizetype(steps.size()); ++k) {
        if (steps[k].mark == ' ')
            continue;
        // With single changes at steps 10 and 20, the first shows 8 to 12 and the second starts at
        // 18, after the dots; were the second at 15, it would start at 13 without dots.
        const qsizetype from = std::max(shownUpTo + 1, k - kContext);
        if (from > shownUpTo + 1 && shownUpTo >= 0)
            out += QStringLiteral("  ...\n");
        qsizetype to = k;
        while (to + 1 < qsizetype(steps.size()) && steps[to + 1].mark != ' ')
            ++to;
        to = std::min(qsizetype(steps.size()) - 1, to + kContext);
        // The text goes in last, so that a %1 within it is not taken for a placeholder.
        for (qsizetype s = from; s <= to; ++s)
            out += QStringLiteral("%1 %2| %3\n")
                       .arg(QLatin1Char(steps[s].mark))
                       .arg(steps[s].line + 1, 4)
                       .arg(steps[s].text);
        shownUpTo = to;
        k = to;
    }
    return out;
}

::testing::AssertionResult matches(const QString &name, const QByteArray &actual, const Decoder &decode)
{
    const QString path = QDir(folder()).filePath(name);
    if (updating()) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        // QSaveFile replaces the old file only at commit(), so a failed write leaves it as it was.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(actual) != actual.size() || !file.commit())
            return ::testing::AssertionFailure() << "could not rewrite " << path.toStdString();
        return ::testing::AssertionSuccess() << "rewrote " << path.toStdString();
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ::testing::AssertionFailure()
               << "no golden file " << path.toStdString() << " (VR_UPDATE_GOLDEN=1 writes it); what was made:\n"
               << decode(actual).toStdString();
    const QByteArray expected = file.readAll();
    if (expected == actual)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "differs from the golden file " << path.toStdString()
           << " (- the file's line, + what was made; VR_UPDATE_GOLDEN=1 rewrites it):\n"
           << difference(shownLines(decode(expected)), shownLines(decode(actual))).toStdString();
}

::testing::AssertionResult matches(const QString &name, const QStringList &lines)
{
    QByteArray text;
    for (const QString &line : lines)
        text += line.toUtf8() + '\n';
    return matches(name, text);
}

} // namespace golden
