#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace io {

// One settings file in memory: sections of key/value texts, kept in the order they were first written. Section
// and key names are matched without regard to case and keep the spelling of their first write; values keep
// theirs. The file form is UTF-8 "[Section]" / "key=value" lines; line breaks, backslashes and, in names, the
// characters that would end a name ("=", "[", "]", ";", "#") are written with a backslash so any text round-trips.
//
// The file may have been edited by hand, so a save changes only the lines of the values that changed: comments,
// blank lines, lines this store cannot read and untouched entries are written back as they were read. A backslash
// that starts no known escape is an ordinary character ("C:\TabletData\" typed by hand reads as it looks). Of a
// key written twice in one section, the later line wins. Parsing and lookups take time linear in the file.
class IniDocument
{
public:
    static IniDocument parse(const QByteArray &utf8);
    QByteArray serialize() const;

    std::optional<QString> value(const QString &section, const QString &key) const;
    void setValue(const QString &section, const QString &key, const QString &value);
    // Return whether something was there to remove. A section left without keys or other lines is dropped.
    bool removeSection(const QString &section);
    bool removeKey(const QString &section, const QString &key);
    QList<std::pair<QString, QString>> values(const QString &section) const;

private:
    struct Line
    {
        QString raw; // the line as read; empty once the entry is changed (or for a new entry)
        bool entry = false;
        QString key;
        QString folded;
        QString value;
    };
    struct Section
    {
        QString name;
        QString folded;
        QString header; // the header line as read; empty for a new section
        std::vector<Line> lines;
        QHash<QString, size_t> index; // folded key -> its winning line

        void reindex();
    };

    const Section *findSection(const QString &folded) const;
    Section *findSection(const QString &folded);
    Section &sectionFor(const QString &name);

    std::vector<QString> m_preamble; // lines before the first section
    std::vector<Section> m_sections;
    QHash<QString, size_t> m_sectionIndex;
};

} // namespace io
