/*
 * Reads a whole ZIP archive into memory through libzip, keyed by entry name.
 */
#include "support/ZipEntries.h"

#include <QFile>

#include <zip.h>

std::map<QString, QByteArray> zipEntries(const QString &archive)
{
    std::map<QString, QByteArray> entries;
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &error);
    if (!zip)
        return entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t stat;
        if (zip_stat_index(zip, zip_uint64_t(i), 0, &stat) != 0)
            continue;
        QByteArray bytes(qsizetype(stat.size), '\0');
        if (zip_file_t *file = zip_fopen_index(zip, zip_uint64_t(i), 0)) {
            zip_fread(file, bytes.data(), stat.size);
            zip_fclose(file);
        }
        // Of two entries with the same name the later one stays, so the map can be smaller than
        // the archive's entry count.
        entries[QString::fromUtf8(stat.name)] = bytes;
    }
    // Closes the archive and frees the handle without writing anything back.
    zip_discard(zip);
    return entries;
}
