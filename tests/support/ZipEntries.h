#pragma once

#include <QByteArray>
#include <QString>

#include <map>

// The entries of a ZIP archive by name, with their contents; empty when the file is no readable archive.
std::map<QString, QByteArray> zipEntries(const QString &archive);
