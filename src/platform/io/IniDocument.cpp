/*
 * Turns INI text into sections of lines, changes them in memory and writes them back. Each line
 * keeps its raw text beside the decoded key and value; a changed entry loses the raw text, which
 * tells serialize() to build the line anew. Sections and entries are found through hashes that map
 * case-folded names to positions in the vectors. Whatever shifts those positions must therefore
 * rebuild the hash before the next lookup.
 */
#include "platform/io/IniDocument.h"

#include <algorithm>

namespace io {

namespace {

QString escaped(const QString &text, bool isName)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            out += QLatin1String("\\\\");
            break;
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        case u'\0':
            out += QLatin1String("\\0");
            break;
        case u'=':
        case u'[':
        case u']':
        case u';':
        case u'#':
            // A value may hold these bare, because parse() splits at the first unescaped '=' and
            // takes the rest whole: key "a=b" with value "c=d" is written as a\=b=c=d.
            if (isName)
                out += u'\\';
            out += c;
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Only the escapes this store writes are read as escapes; any other backslash is kept, as a hand-typed path has
// them.
QString unescaped(QStringView text, bool isName)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A backslash at the very end has nothing to escape and stands for itself.
        if (c != u'\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        switch (text[i + 1].unicode()) {
        case u'n':
            out += u'\n';
            break;
        case u'r':
            out += u'\r';
            break;
        case u'0':
            out += QChar(u'\0');
            break;
        case u'\\':
            out += u'\\';
            break;
        case u'=':
        case u'[':
        case u']':
        case u';':
        case u'#':
            // In a value, only the backslash is added here; `continue` leaves the next character
            // to the next turn, so "\;" stays as typed.
            if (!isName) {
                out += c;
                continue;
            }
            out += text[i + 1];
            break;
        default:
            out += c;
            continue;
        }
        // Steps over the second character of an escape that was read as a pair.
        ++i;
    }
    return out;
}

// Index of the first occurrence of `wanted` that is not escaped, or -1.
qsizetype findUnescaped(QStringView text, QChar wanted, qsizetype from = 0)
{
    for (qsizetype i = from; i < text.size(); ++i) {
        // Skips whatever follows a backslash, so a doubled backslash does not hide a separator
        // after it. In "a\=b=c" the search for '=' passes index 2 and returns 4.
        if (text[i] == u'\\')
            ++i;
        else if (text[i] == wanted)
            return i;
    }
    return -1;
}

} // namespace

// Needed after lines were inserted or removed among others, since the hash holds positions. Going
// from first to last lets a later line of the same key overwrite an earlier one.
void IniDocument::Section::reindex()
{
    index.clear();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].entry)
            index.insert(lines[i].folded, i);
    }
}

IniDocument IniDocument::parse(const QByteArray &utf8)
{
    IniDocument document;
    QString text = QString::fromUtf8(utf8);
    // With a byte order mark in front, a header on the first line would not start with '['.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // The pieces are views into `text`, which must stay alive and unchanged during the loop.
    QList<QStringView> lines = QStringView(text).split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the end of the last line, not a line of its own
    Section *current = nullptr;
    for (QStringView line : std::as_const(lines)) {
        // The carriage return of a CRLF line end would otherwise become part of the value.
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.startsWith(u'[')) {
            const qsizetype close = findUnescaped(line, u']', 1);
            // Without a closing bracket the rest of the line is the name: "[Main" and "[Main]"
            // both give "Main".
            const QString name = unescaped(line.mid(1, close < 0 ? -1 : close - 1), true);
            if (Section *known = document.findSection(name.toCaseFolded())) {
                // A section named twice goes on where the file goes on; its second header stays as it was.
                current = known;
                current->lines.push_back(Line{line.toString(), false, {}, {}, {}});
            } else {
                // sectionFor() may move all sections when the vector grows, so `current` is set
                // from its result and no older pointer is used.
                current = &document.sectionFor(name);
                current->header = line.toString();
            }
            continue;
        }
        const qsizetype equals = findUnescaped(line, u'=');
        const bool comment = line.startsWith(u';') || line.startsWith(u'#');
        // A comment is kept as text even when it contains '=', so "; a=b" does not become an
        // entry. Lines ahead of the first header go to the preamble, entries among them too.
        if (!current || equals < 0 || comment) {
            if (current)
                current->lines.push_back(Line{line.toString(), false, {}, {}, {}});
            else
                document.m_preamble.push_back(line.toString());
            continue;
        }
        const QString key = unescaped(line.left(equals), true);
        const QString folded = key.toCaseFolded();
        // Nothing is trimmed: "a = 1" gives the key "a " and the value " 1".
        current->lines.push_back({line.toString(), true, key, folded, unescaped(line.mid(equals + 1), false)});
        current->index.insert(folded, current->lines.size() - 1); // the later line wins
    }
    return document;
}

QByteArray IniDocument::serialize() const
{
    QString text;
    for (const QString &line : m_preamble)
        text += line + u'\n';
    for (const Section &section : m_sections) {
        if (section.header.isEmpty()) {
            // A new section is set off by one blank line, unless it opens the file or a blank line
            // is already there.
            if (!text.isEmpty() && !text.endsWith(QLatin1String("\n\n")))
                text += u'\n';
            text += u'[' + escaped(section.name, true) + QLatin1String("]\n");
        } else {
            text += section.header + u'\n';
        }
        for (const Line &line : section.lines) {
            // Empty raw text means a blank line when it is no entry, and a line to rebuild when it
            // is one. An entry that was read contains at least '=', so the two cannot be confused.
            if (!line.raw.isEmpty() || !line.entry)
                text += line.raw + u'\n';
            else
                text += escaped(line.key, true) + u'=' + escaped(line.value, false) + u'\n';
        }
    }
    return text.toUtf8();
}

const IniDocument::Section *IniDocument::findSection(const QString &folded) const
{
    // The pointer returned holds only until a section is added or removed.
    const auto it = m_sectionIndex.constFind(folded);
    return it == m_sectionIndex.constEnd() ? nullptr : &m_sections[*it];
}

IniDocument::Section *IniDocument::findSection(const QString &folded)
{
    return const_cast<Section *>(std::as_const(*this).findSection(folded));
}

IniDocument::Section &IniDocument::sectionFor(const QString &name)
{
    const QString folded = name.toCaseFolded();
    if (Section *s = findSection(folded))
        return *s;
    m_sections.push_back({name, folded, {}, {}, {}});
    m_sectionIndex.insert(folded, m_sections.size() - 1);
    return m_sections.back();
}

// A key that is present with an empty value gives an empty text, not nullopt.
std::optional<QString> IniDocument::value(const QString &section, const QString &key) const
{
    const Section *s = findSection(section.toCaseFolded());
    if (!s)
        return std::nullopt;
    const auto it = s->index.constFind(key.toCaseFolded());
    if (it == s->index.constEnd())
        return std::nullopt;
    return s->lines[*it].value;
}

void IniDocument::setValue(const QString &section, const QString &key, const QString &value)
{
    Section &s = sectionFor(section);
    const QString folded = key.toCaseFolded();
    if (const auto it = s.index.constFind(folded); it != s.index.constEnd()) {
        Line &line = s.lines[*it];
        // Writing the same value again keeps the raw line, and with it the way it was typed. On a
        // change the key keeps its first spelling, and of a repeated key the winning line is the
        // one altered.
        if (line.value != value) {
            line.value = value;
            line.raw.clear();
        }
        return;
    }
    // A new key follows the section's last entry, ahead of the blank lines that part it from the next section.
    size_t at = s.lines.size();
    // With an entry and two blank lines, `at` goes from 3 to 1 and the new line lands right after
    // the entry. A comment stops the walk, so the key is placed below it.
    while (at > 0 && !s.lines[at - 1].entry && s.lines[at - 1].raw.trimmed().isEmpty())
        --at;
    s.lines.insert(s.lines.begin() + qsizetype(at), Line{{}, true, key, folded, value});
    if (at + 1 == s.lines.size())
        s.index.insert(folded, at);
    else
        s.reindex();
}

bool IniDocument::removeSection(const QString &section)
{
    const QString folded = section.toCaseFolded();
    const bool removed = std::erase_if(m_sections, [&](const Section &s) { return s.folded == folded; }) > 0;
    if (removed) {
        // The sections behind the removed one have moved up, so all positions are entered again.
        m_sectionIndex.clear();
        for (size_t i = 0; i < m_sections.size(); ++i)
            m_sectionIndex.insert(m_sections[i].folded, i);
    }
    return removed;
}

bool IniDocument::removeKey(const QString &section, const QString &key)
{
    Section *s = findSection(section.toCaseFolded());
    if (!s)
        return false;
    const QString folded = key.toCaseFolded();
    // Every line of the key goes, an overruled earlier one too, so that it cannot come back at the next read.
    const bool removed = std::erase_if(s->lines, [&](const Line &l) { return l.entry && l.folded == folded; }) > 0;
    if (!removed)
        return false;
    s->reindex();
    // A remaining comment keeps the section; only blank lines do not. removeSection() ends the
    // life of `*s`, so nothing may use it afterwards.
    if (std::all_of(s->lines.begin(), s->lines.end(),
                    [](const Line &l) { return !l.entry && l.raw.trimmed().isEmpty(); }))
        removeSection(section);
    return true;
}

QList<std::pair<QString, QString>> IniDocument::values(const QString &section) const
{
    QList<std::pair<QString, QString>> result;
    if (const Section *s = findSection(section.toCaseFolded())) {
        for (size_t i = 0; i < s->lines.size(); ++i) {
            const Line &line = s->lines[i];
            // Leaves out overruled lines: a=1, b=2, a=3 gives b=2, then a=3.
            if (line.entry && s->index.value(line.folded) == i)
                result.append({line.key, line.value});
        }
    }
    return result;
}

} // namespace io
