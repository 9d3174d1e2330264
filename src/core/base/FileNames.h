#pragma once

#include <QString>

// The names of the database files of a data folder (the tablet's own, or the central one with the firm's prefix),
// as their templates are named. Names are matched without regard to case.
namespace core::files {

inline const QString kCari = QStringLiteral("Cari.mdb");
inline const QString kStok = QStringLiteral("Stok.mdb");
inline const QString kIndex = QStringLiteral("Index.mdb");
inline const QString kTablet = QStringLiteral("Tablet.mdb");
inline const QString kSeriNo = QStringLiteral("SeriNo.mdb");
inline const QString kFatura = QStringLiteral("Fatura.mdb");
inline const QString kTemp = QStringLiteral("Temp.mdb");
inline const QString kDataStok = QStringLiteral("DataStok.mdb");
inline const QString kPlasiyer = QStringLiteral("Plasiyer.mdb");
// The program folder's template of the statement work table.
inline const QString kDataTemp = QStringLiteral("DataTemp.Mdb");

// The spelling the sales window binds its data controls with, as the controls' database names show it; the same
// files as above.
namespace bound {
inline const QString kCari = QStringLiteral("Cari.Mdb");
inline const QString kStok = QStringLiteral("Stok.Mdb");
inline const QString kIndex = QStringLiteral("Index.Mdb");
inline const QString kTablet = QStringLiteral("Tablet.Mdb");
inline const QString kSeriNo = QStringLiteral("SeriNo.Mdb");
inline const QString kFatura = QStringLiteral("Fatura.Mdb");
} // namespace bound

} // namespace core::files
