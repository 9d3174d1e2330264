#pragma once

#include "platform/db/files/SchemaText.h"

#include <QString>

#include <memory>
#include <vector>

namespace db {

// The tables and columns of one of the programs' templates: the database files the build makes beside the
// programs, from which every data file was first made (a tablet's file, the company's on the share with its
// prefix: "01Cari.mdb" is a "Cari.mdb").
struct FileTemplate
{
    QString file;
    std::vector<schematext::Table> tables;
};

// The template of a data file: the database beside the program whose name ends the file's name, letter case
// ignored (the longest such: "DataStok.mdb" before "Stok.mdb"); null when the program has none of that name or it
// cannot be read. Read once and kept while the template file stays the same.
std::shared_ptr<const FileTemplate> templateFor(const QString &dataFile);
// The same for a template named directly.
std::shared_ptr<const FileTemplate> readTemplate(const QString &templateFile);

} // namespace db
