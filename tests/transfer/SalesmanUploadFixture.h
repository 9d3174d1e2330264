#pragma once

#include "TransferFixture.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

// The salesman upload's journal lines on the tablet and its staging file in company 01.
class SalesmanUploadTest : public TransferFixture
{
protected:
    // A journal line of customer O'Ren, flagged new unless told otherwise; a Null kind when durum is Null.
    void line(const QString &id, const QVariant &durum, int yeni = 1) const
    {
        tablet(QStringLiteral("Tablet.mdb"),
               QStringLiteral("INSERT INTO Datam (DigerId, CariKod, CariAd, StokKod, StokAd, Fiyat, Miktar, Tutar, "
                              "Tarih, Tahsilat, Birim, Kar, Durum, Sube, yeni) "
                              "VALUES (?, 'C''1', 'O''Ren', 'P1', 'Nakit Tahsilat', 2.5, 4, 10, ?, 3, 'Ad', 1.25, "
                              "?, 'x', ?)"),
               {id, QDateTime(QDate(2026, 3, 5), QTime(14, 30, 0)), durum, yeni});
    }
    QString staging() const { return company().file(QStringLiteral("Plasiyer.mdb")); }
    QVariant staged(const QString &field, const QString &id) const
    {
        return valueOf(staging(), QStringLiteral("Select %1 From Plasiyer Where Diger=?").arg(field), {id});
    }
};
