#pragma once

#include "support/TempHome.h"

#include <QString>
#include <QVariant>

// A data folder "~/TabletData" in a temporary home, with database files built by the raw engine, so that the
// tests of the database layer do not depend on the layer itself to create them.
class DbTestFolder
{
public:
    DbTestFolder();

    QString folder() const;
    QString path(const QString &fileName) const;
    // Creates a database file holding the tables of a script; returns its path.
    QString create(const QString &fileName, const QString &script) const;
    // Runs SQL on a file through a separate raw connection.
    static void exec(const QString &file, const QString &sql);
    static QVariant scalar(const QString &file, const QString &sql);

    // Cari.mdb with CariKartlar: CariKod, Unvan, Bakiye REAL, HesKullan BOOLEAN, Tarih DATETIME, Adet INTEGER,
    // Gurup TEXT DEFAULT 'Müşteri'; rows given as "kod|unvan|bakiye" are inserted in order.
    QString createCari(const QStringList &rows = {}) const;
    // Stok.mdb with StokKartlar: StokKod, StokAdi, Fiyat REAL, KalanB REAL.
    QString createStok() const;

private:
    TempHome home_;
};
