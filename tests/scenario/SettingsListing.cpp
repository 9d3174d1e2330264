/*
 * Lists stored settings from the ini files on disk instead of asking the store for values.
 * sectionsOf() finds the section names in the raw bytes, and list() uses each name to fetch its
 * keys and values from the parsed document, so the names must be unescaped to the form the
 * document knows. The lines of all files are sorted together at the end, so the order of files and
 * sections does not show.
 */
#include "SettingsListing.h"

#include "ScenarioOutput.h"

#include "platform/io/IniDocument.h"
#include "platform/io/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

// The section names in the order of the file; a backslash in a name escapes the character after it.
QStringList SettingsListing::sectionsOf(const QByteArray &ini)
{
    QStringList sections;
    for (const QByteArray &raw : ini.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (!line.startsWith(u'[') || !line.endsWith(u']'))
            continue;
        QString name;
        const QString inner = line.mid(1, line.size() - 2);
        // The section line [a\]b] gives the name a]b. A backslash at the very end has nothing to
        // escape and is kept.
        for (qsizetype i = 0; i < inner.size(); ++i) {
            if (inner.at(i) == u'\\' && i + 1 < inner.size())
                ++i;
            name += inner.at(i);
        }
        sections << name;
    }
    return sections;
}

QStringList SettingsListing::list(const QString &application)
{
    io::SettingsStore &store = io::SettingsStore::shared();
    QStringList files;
    if (!application.isEmpty()) {
        files << store.fileFor(application);
    } else {
        const QDir folder(store.folder());
        for (const QString &name : folder.entryList({QStringLiteral("*.ini")}, QDir::Files | QDir::Hidden))
            files << folder.filePath(name);
    }
    QStringList lines;
    for (const QString &path : files) {
        QFile file(path);
        // A file that cannot be opened adds no lines, so a named application without a file gives
        // an empty list.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray content = file.readAll();
        // The file name is the application's name with unsafe characters written as %XX.
        const QString app = application.isEmpty()
                                ? QUrl::fromPercentEncoding(QFileInfo(path).completeBaseName().toUtf8())
                                : application;
        const io::IniDocument document = io::IniDocument::parse(content);
        for (const QString &section : sectionsOf(content)) {
            for (const auto &[key, value] : document.values(section))
                lines << QStringLiteral("%1\\%2\\%3=%4").arg(app, section, key, ScenarioOutput::oneLine(value));
        }
    }
    // A section header that occurs twice in a file is visited twice and would otherwise list its
    // values twice.
    lines.removeDuplicates();
    lines.sort();
    return lines;
}
