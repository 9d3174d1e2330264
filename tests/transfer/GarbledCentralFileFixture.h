#pragma once

#include "TransferFixture.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

// The bytes of a file as they lie, and written back.
inline QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Writes `value` as the `size` bytes at `at`, the most significant first, as the engine's file header holds numbers.
inline void putBigEndian(QByteArray &bytes, qsizetype at, int size, quint32 value)
{
    for (int i = size - 1; i >= 0; --i, value >>= 8)
        bytes[at + i] = char(value & 0xff);
}

// Company 01 with 40 customers, some with movements for the tablet, a product, free pages in the customer file, and
// new cards and movements on the tablet.
class GarbledCentralFileTest : public TransferFixture
{
protected:
    void SetUp() override
    {
        company(true);
        seedTablet();
        for (int i = 1; i <= 40; ++i) {
            const QString code = QStringLiteral("C%1").arg(i);
            company().addCustomer(code, QStringLiteral("Merkez Müşterisi ") + code, 10 * i, 0);
            if (i % 4 == 0)
                company().addMovementForTablet(code, i, 0);
        }
        company().addProduct(QStringLiteral("P1"), QStringLiteral("Ürün"), 5, 0);
        for (int i = 1; i <= 5; ++i) {
            const QString code = QStringLiteral("T%1").arg(i);
            tablet(
                QStringLiteral("Cari.mdb"),
                QStringLiteral("INSERT INTO CariKartlar (CariKod, Unvan, Gurup, Yeni) VALUES (?, ?, 'Perakende', 1)"),
                {code, QStringLiteral("Tablet Müşterisi ") + code});
            tablet(QStringLiteral("Cari.mdb"),
                   QStringLiteral("INSERT INTO CariHareket (CariHarKod, Borc, DigerId, Yeni) VALUES (?, 7, ?, 1)"),
                   {code, QStringLiteral("300000000%1").arg(i)});
        }
        // Free pages in the file, for its list of them to be garbled.
        sqlite3 *raw = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(company().file(QStringLiteral("Cari.mdb"))).constData(), &raw),
                  SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(raw,
                               "CREATE TABLE Bos (x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                               "WHERE i < 6) INSERT INTO Bos SELECT randomblob(900) FROM n; DROP TABLE Bos;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(raw);
    }

    QTemporaryDir work;
};
