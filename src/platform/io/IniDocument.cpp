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
        case u'\\': out += QLatin1String("\\\\"); break;
        case u'\n': out += QLatin1String("\\n"); break;
        case u'\r': out += QLatin1String("\\r"); break;
        case u'\0': out += QLatin1String("\\0"); break;
        case u'=': case u'[': case u']': case u';': case u'#':
            if (isName)
                out += u'\\';
            out += c;
            break;
        default: out += c;
        }
    }
    return out;
}

QString unescaped(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar next = text[++i];
        if (next == u'n')
            out += u'\n';
        else if (next == u'r')
            out += u'\r';
        else if (next == u'0')
            out += QChar(u'\0');
        else
            out += next;
    }
    return out;
}

// Index of the first occurrence of `wanted` that is not escaped, or -1.
qsizetype findUnescaped(QStringView text, QChar wanted, qsizetype from = 0)
{
    for (qsizetype i = from; i < text.size(); ++i) {
        if (text[i] == u'\\')
            ++i;
        else if (text[i] == wanted)
            return i;
    }
    return -1;
}

} // namespace

IniDocument IniDocument::parse(const QByteArray &utf8)
{
    IniDocument document;
    QString text = QString::fromUtf8(utf8);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    Section *current = nullptr;
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            const qsizetype close = findUnescaped(line, u']', 1);
            const QString name = unescaped(line.mid(1, close < 0 ? -1 : close - 1));
            const QString folded = name.toCaseFolded();
            current = document.findSection(folded);
            if (!current) {
                document.m_sections.push_back({name, folded, {}});
                current = &document.m_sections.back();
            }
            continue;
        }
        const qsizetype equals = findUnescaped(line, u'=');
        if (!current || equals < 0)
            continue; // not something this store writes; dropped at the next save
        const QString key = unescaped(line.left(equals));
        const QString folded = key.toCaseFolded();
        const QString value = unescaped(line.mid(equals + 1));
        auto &entries = current->entries;
        const auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry &e) { return e.folded == folded; });
        if (it != entries.end())
            it->value = value; // the later line wins, as a reader of the file would expect
        else
            entries.push_back({key, folded, value});
    }
    return document;
}

QByteArray IniDocument::serialize() const
{
    QString text;
    for (const Section &section : m_sections) {
        if (!text.isEmpty())
            text += u'\n';
        text += u'[' + escaped(section.name, true) + QLatin1String("]\n");
        for (const Entry &entry : section.entries)
            text += escaped(entry.key, true) + u'=' + escaped(entry.value, false) + u'\n';
    }
    return text.toUtf8();
}

const IniDocument::Section *IniDocument::findSection(const QString &folded) const
{
    const auto it = std::find_if(m_sections.begin(), m_sections.end(),
                                 [&](const Section &s) { return s.folded == folded; });
    return it == m_sections.end() ? nullptr : &*it;
}

IniDocument::Section *IniDocument::findSection(const QString &folded)
{
    return const_cast<Section *>(std::as_const(*this).findSection(folded));
}

std::optional<QString> IniDocument::value(const QString &section, const QString &key) const
{
    const Section *s = findSection(section.toCaseFolded());
    if (!s)
        return std::nullopt;
    const QString folded = key.toCaseFolded();
    for (const Entry &entry : s->entries) {
        if (entry.folded == folded)
            return entry.value;
    }
    return std::nullopt;
}

void IniDocument::setValue(const QString &section, const QString &key, const QString &value)
{
    const QString sectionFolded = section.toCaseFolded();
    Section *s = findSection(sectionFolded);
    if (!s) {
        m_sections.push_back({section, sectionFolded, {}});
        s = &m_sections.back();
    }
    const QString folded = key.toCaseFolded();
    for (Entry &entry : s->entries) {
        if (entry.folded == folded) {
            entry.value = value;
            return;
        }
    }
    s->entries.push_back({key, folded, value});
}

bool IniDocument::removeSection(const QString &section)
{
    const QString folded = section.toCaseFolded();
    return std::erase_if(m_sections, [&](const Section &s) { return s.folded == folded; }) > 0;
}

bool IniDocument::removeKey(const QString &section, const QString &key)
{
    Section *s = findSection(section.toCaseFolded());
    if (!s)
        return false;
    const QString folded = key.toCaseFolded();
    const bool removed = std::erase_if(s->entries, [&](const Entry &e) { return e.folded == folded; }) > 0;
    if (s->entries.empty())
        removeSection(section);
    return removed;
}

QList<std::pair<QString, QString>> IniDocument::values(const QString &section) const
{
    QList<std::pair<QString, QString>> result;
    if (const Section *s = findSection(section.toCaseFolded())) {
        for (const Entry &entry : s->entries)
            result.append({entry.key, entry.value});
    }
    return result;
}

} // namespace io
