#pragma once

#include <QStringList>

// Every value in the settings store as "APP\SECTION\KEY=value", sorted; only one application's when it is named.
// Read from the store's files, as another program would see them.
class SettingsListing
{
public:
    static QStringList list(const QString &application = {});

private:
    static QStringList sectionsOf(const QByteArray &ini);
};
