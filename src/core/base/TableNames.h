#pragma once

#include <QString>

// The names of the tables the programs open, query and copy, in the files of common/FileNames.h.
namespace core::tables {

// Cari.mdb: the customer cards and their account movements.
inline const QString kCariKartlar = QStringLiteral("CariKartlar");
inline const QString kCariHareket = QStringLiteral("CariHareket");
// Stok.mdb: the product cards, their movements and the groups; Cari.mdb keeps a group table of the same name.
inline const QString kStokKartlar = QStringLiteral("StokKartlar");
inline const QString kStokHareket = QStringLiteral("StokHareket");
inline const QString kGurup = QStringLiteral("Gurup");
// Tablet.mdb and Temp.mdb: the journal.
inline const QString kDatam = QStringLiteral("Datam");
// Index.mdb: the years and their counters of the yearly numbers.
inline const QString kTarih = QStringLiteral("Tarih");
inline const QString kMdbindex = QStringLiteral("Mdbindex");
// SeriNo.mdb: the serial numbers.
inline const QString kSeriNo = QStringLiteral("SeriNo");
// Fatura.mdb: the invoices, their lines and the stock totals.
inline const QString kFaturalar = QStringLiteral("Faturalar");
inline const QString kFatHareket = QStringLiteral("FatHareket");
inline const QString kGirenCikan = QStringLiteral("GirenCikan");
// Plasiyer.mdb: the salesman journal the central side exchanges.
inline const QString kPlasiyer = QStringLiteral("Plasiyer");

} // namespace core::tables
