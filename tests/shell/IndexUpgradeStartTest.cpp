/*
 * Two data files are made to look like ones from an older template, with their own indexes
 * dropped, one index of another name and a few rows added. One start of the program then runs over
 * both. Afterwards each file is compared by index name with the template in the program folder,
 * and its rows with a dump taken before the start. The order matters: a dump taken after the start
 * could not show a changed row.
 */
#include "StartupFixture.h"

#include "window/Form1.h"

#include <QStringList>

using window::Form1;

namespace {

// SQLite keeps a NULL sql for the indexes it makes itself for UNIQUE and PRIMARY KEY, and DROP
// INDEX refuses those, so they are left out here.
const char *const kIndexNames = "SELECT group_concat(name, ',') FROM (SELECT name FROM sqlite_master "
                                "WHERE type='index' AND sql IS NOT NULL ORDER BY name)";

QStringList indexesOf(const QString &file)
{
    // With no index left group_concat gives NULL, which reads as empty text; skipping empty parts
    // turns that into an empty list rather than a list of one blank name.
    return StartupFixture::sqlValue(file, kIndexNames).toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
}

} // namespace

// A tablet seeded before its templates had today's indexes (its files made with binary ones of other names) gains
// them at the next start, rows untouched, so that it finds and sums as fast as a tablet seeded today.
TEST_F(StartupFixture, FilesSeededFromAnOlderTemplateGainItsIndexesAtTheNextStart)
{
    struct File
    {
        const char *name;
        const char *oldIndex;
        const char *rows;
        // Joins columns the insert fills, since || with a NULL would turn the whole row to NULL.
        // The customer dump picks K1 alone, so other cards in the file do not disturb the
        // comparison.
        const char *dump;
    };
    const File files[] = {
        {"Tablet.mdb", "CREATE INDEX ix_Datam_CariKod ON Datam (CariKod)",
         "INSERT INTO Datam (DigerId, CariKod, Tarih, Tutar, Durum) VALUES "
         "('D1', 'C1', '2026-12-13 09:00:00', 10, 'Satış'), ('D2', 'Çağ', '2026-12-14 09:00:00', 2.5, 'Nakit')",
         "SELECT group_concat(DigerId || CariKod || Tarih || Tutar || Durum, ';') FROM Datam"},
        {"Cari.mdb", "CREATE INDEX ix_CariKartlar_Unvan ON CariKartlar (Unvan)",
         "INSERT INTO CariKartlar (CariKod, Unvan, Gurup) VALUES ('K1', 'Işık Gıda', 'Müşteri')",
         "SELECT group_concat(CariKod || Unvan || Gurup, ';') FROM CariKartlar WHERE CariKod = 'K1'"},
    };
    std::vector<QString> before;
    for (const File &f : files) {
        const QString file = dataFolder() + QLatin1Char('/') + QString::fromLatin1(f.name);
        copyTemplate(QString::fromLatin1(f.name), file);
        for (const QString &index : indexesOf(file))
            sql(file, QStringLiteral("DROP INDEX \"%1\"").arg(index));
        sql(file, QString::fromUtf8(f.oldIndex));
        sql(file, QString::fromUtf8(f.rows));
        before.push_back(sqlValue(file, QString::fromUtf8(f.dump)).toString());
    }

    ASSERT_EQ(form().Form_Load(), Form1::LoadResult::Loaded);
    closeForm();

    for (std::size_t i = 0; i < std::size(files); ++i) {
        const File &f = files[i];
        SCOPED_TRACE(f.name);
        const QString file = dataFolder() + QLatin1Char('/') + QString::fromLatin1(f.name);
        const QStringList have = indexesOf(file);
        const QStringList wanted = indexesOf(programFolder() + QLatin1Char('/') + QString::fromLatin1(f.name));
        ASSERT_FALSE(wanted.isEmpty());
        for (const QString &index : wanted)
            EXPECT_TRUE(have.contains(index)) << index.toStdString();
        // The third word of the CREATE statement is the index's name: ix_Datam_CariKod for the
        // first file. The upgrade adds indexes beside the old one and does not replace it.
        EXPECT_TRUE(have.contains(QString::fromUtf8(f.oldIndex).section(QLatin1Char(' '), 2, 2)));
        EXPECT_EQ(sqlValue(file, QString::fromUtf8(f.dump)).toString(), before[i]);
        EXPECT_EQ(sqlValue(file, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    }
}
