#include "TransferFixture.h"

#include "platform/db/Database.h"
#include "platform/db/DatabaseCopy.h"
#include "platform/db/Recordset.h"
#include "platform/db/WriteObserver.h"
#include "platform/io/WinPath.h"
#include "transfer/RowBatch.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <csignal>
#include <stdexcept>

TransferFixture::TransferFixture()
{
    io::setProgramFolder(QStringLiteral(VR_BIN_DIR));
}

TransferFixture::~TransferFixture()
{
    io::setProgramFolder({});
}

QString TransferFixture::centralFolder() const
{
    return home.uncRoot() + QStringLiteral("/127.0.0.1/KontaroData");
}

const CentralCompany &TransferFixture::company(bool exchange) const
{
    if (!m_company || exchange)
        m_company = CentralCompany::build(centralFolder(), QStringLiteral("01"), QStringLiteral(VR_BIN_DIR), exchange);
    return *m_company;
}

QString TransferFixture::tabletFolder() const
{
    return home.path() + QStringLiteral("/TabletData/");
}

void TransferFixture::seedTablet() const
{
    QDir().mkpath(tabletFolder());
    for (const char *name : {"Cari.mdb", "Stok.mdb", "Index.mdb", "Tablet.mdb", "SeriNo.mdb", "Fatura.mdb"}) {
        if (!QFileInfo::exists(tabletFile(QString::fromLatin1(name))))
            db::DatabaseCopy::createFrom(QStringLiteral(VR_BIN_DIR "/") + QString::fromLatin1(name),
                                         tabletFile(QString::fromLatin1(name)), 0600);
    }
}

qint64 TransferFixture::tablet(const QString &file, const QString &jetSql, const QVariantList &params) const
{
    db::Database database(tabletFile(file));
    return database.Execute(jetSql, params);
}

QStringList TransferFixture::rowsOf(const QString &path, const QString &table, const QStringList &leaveOut)
{
    db::Database database(path);
    auto rows = database.OpenRecordset(QStringLiteral("Select * From ") + table);
    QStringList out;
    for (; !rows->Eof(); rows->MoveNext()) {
        QStringList fields;
        for (int i = 0; i < rows->FieldCount(); ++i) {
            if (leaveOut.contains(rows->FieldName(i), Qt::CaseInsensitive))
                continue;
            const QVariant v = rows->value(i);
            fields << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        }
        out << fields.join(QLatin1Char('|'));
    }
    out.sort();
    return out;
}

QVariant TransferFixture::valueOf(const QString &path, const QString &jetSql, const QVariantList &params)
{
    db::Database database(path);
    auto rows = database.OpenRecordset(jetSql, params);
    return rows->Eof() ? QVariant() : rows->value(0);
}

transfer::TransferPaths TransferFixture::pathsUnder(const QString &folder)
{
    transfer::TransferPaths paths;
    paths.ServerPath = folder + QStringLiteral("/unc/127.0.0.1/KontaroData/01");
    paths.LocalPath = folder + QStringLiteral("/TabletData/");
    return paths;
}

void TransferFixture::copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + source.mid(from.size());
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(source, target);
    }
}

void TransferFixture::dieAtWrite(int n)
{
    db::setWriteObserver([n, writes = 0]() mutable {
        if (++writes == n)
            std::raise(SIGKILL);
    });
}

int TransferFixture::writesOf(const std::function<void()> &run)
{
    int writes = 0;
    db::setWriteObserver([&] { ++writes; });
    run();
    db::setWriteObserver({});
    return writes;
}

bool TransferFixture::refuseAtWrite(int n, const std::function<void()> &run)
{
    int counted = 0;
    bool refused = false;
    db::setWriteObserver([&] { ++counted; });
    transfer::RowBatch::setRowCheck([&] {
        if (!refused && counted >= n) {
            refused = true;
            throw std::runtime_error("refused");
        }
    });
    run();
    transfer::RowBatch::setRowCheck({});
    db::setWriteObserver({});
    return refused;
}
