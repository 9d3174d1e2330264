#pragma once

namespace turnover {

// One line of every kind on 13 December (the sale at its last second), a sale of another group that day, one on
// 2 December, a wholesale sale that never counts, and sales just outside 1-13 December: 30 November 23:59:59 and
// 14 December 00:00:00.
inline const char *const kJournal =
    "INSERT INTO Datam (DigerId, Tarih, CariAd, StokAd, Durum, Gurup, Tutar, Tahsilat) VALUES "
    "('1', '2026-12-13 23:59:59', 'Ayşe', 'Elma', 'Satış', 'Müşteri', 100, 0),"
    "('2', '2026-12-05 10:00:00', 'Toptancı', 'Elma', 'Satış', 'Toptan', 50, 0),"
    "('3', '2026-12-14 00:00:00', 'Ayşe', 'Armut', 'Satış', 'Müşteri', 7, 0),"
    "('4', '2026-11-30 23:59:59', 'Ayşe', 'Armut', 'Satış', 'Müşteri', 3, 0),"
    "('5', '2026-12-13 10:00:00', 'Ayşe', 'Nakit Tahsilat', 'Nakit', 'Müşteri', 0, 20),"
    "('6', '2026-12-13 10:00:00', 'Ayşe', 'K.Kartı Tahsilat', 'K.Kartı', 'Müşteri', 0, 30),"
    "('7', '2026-12-13 10:00:00', 'Ayşe', 'Çek Tahsilat', 'Çek', 'Müşteri', 0, 40),"
    "('8', '2026-12-13 10:00:00', 'Ayşe', 'Senet Tahsilat', 'Senet', 'Müşteri', 0, 60),"
    "('9', '2026-12-13 10:00:00', 'Ayşe', 'Elma', 'İade', 'Müşteri', 9, 0),"
    "('10', '2026-12-13 11:00:00', 'Ali', 'Elma', 'Satış', 'Ali''nin Grubu', 11, 0),"
    "('11', '2026-12-02 12:00:00', 'Ayşe', 'Kavun', 'Satış', 'Müşteri', 1000, 0)";

} // namespace turnover
