#pragma once

#include <QByteArray>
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
class IniDocument
{
public:
    static IniDocument parse(const QByteArray &utf8);
    QByteArray serialize() const;

    std::optional<QString> value(const QString &section, const QString &key) const;
    void setValue(const QString &section, const QString &key, const QString &value);
    // Return whether something was there to remove. A section left without keys is dropped.
    bool removeSection(const QString &section);
    bool removeKey(const QString &section, const QString &key);
    QList<std::pair<QString, QString>> values(const QString &section) const;

private:
    struct Entry
    {
        QString key;
        QString folded;
        QString value;
    };
    struct Section
    {
        QString name;
        QString folded;
        std::vector<Entry> entries;
    };

    const Section *findSection(const QString &folded) const;
    Section *findSection(const QString &folded);

    std::vector<Section> m_sections;
};

} // namespace io
