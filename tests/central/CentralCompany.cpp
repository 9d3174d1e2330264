/*
 * Builds the central company's folder of databases for tests and gives them short calls to put
 * rows into it. build() comes first and returns the object the other calls work on. Files
 * belonging to a firm carry its prefix, while exchange files in the same folder do not, and the
 * two path functions keep that difference in one place. The object holds just the folder and the
 * prefix; the databases are opened anew for each write, so no connection stays open between calls.
 */
#include "CentralCompany.h"

#include "platform/db/database/Database.h"
#include "platform/db/database/Transaction.h"
#include "platform/db/files/DatabaseCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <stdexcept>

namespace {

// The files that carry the firm prefix. Tablet.mdb is left out because it is an exchange file and
// is made only on request.
const QStringList &companyFiles()
{
    static const QStringList names = {
        QStringLiteral("Cari.mdb"),   QStringLiteral("Stok.mdb"),   QStringLiteral("Index.mdb"),
        QStringLiteral("SeriNo.mdb"), QStringLiteral("Fatura.mdb"), QStringLiteral("Plasiyer.mdb"),
    };
    return names;
}

// Four leading values, then the top and left of the 47 layout positions, one pair a line.
QByteArray layoutFile()
{
    QByteArray text = "0,0,0,0\r\n";
    // Tops grow by 20 a line while lefts cycle through six columns 60 apart: k=0 gives 10,10, k=7
    // gives 150,70 and the last, k=46, gives 930,250.
    for (int k = 0; k < 47; ++k)
        text += QByteArray::number(10 + 20 * k) + ',' + QByteArray::number(10 + (k % 6) * 60) + "\r\n";
    return text;
}

} // namespace

// Creates only what is absent, so calling it again on the same folder keeps the data already
// there. Throws if the folder or the layout file cannot be made.
CentralCompany CentralCompany::build(const QString &folder, const QString &firm, const QString &templateFolder,
                                     bool exchange)
{
    if (!QDir().mkpath(folder))
        throw std::runtime_error("cannot make the central folder");
    // The path is made absolute so that a later change of working directory does not matter.
    CentralCompany company(QDir(folder).absolutePath(), firm);
    for (const QString &name : companyFiles()) {
        if (!QFileInfo::exists(company.file(name)))
            db::DatabaseCopy::createFrom(templateFolder + QLatin1Char('/') + name, company.file(name), 0666);
    }
    const QString layout = company.file(QStringLiteral("FatSatir.Dat"));
    if (!QFileInfo::exists(layout)) {
        // QSaveFile puts the file in place only on commit. A failed write thus leaves no half file
        // for the exists check above to accept next time.
        QSaveFile out(layout);
        if (!out.open(QIODevice::WriteOnly) || out.write(layoutFile()) < 0 || !out.commit())
            throw std::runtime_error("cannot write the layout file");
    }
    const QString journal = company.exchangeFile(QStringLiteral("Tablet.mdb"));
    if (exchange && !QFileInfo::exists(journal))
        db::DatabaseCopy::createFrom(templateFolder + QStringLiteral("/Tablet.mdb"), journal, 0666);
    return company;
}

// The prefix is joined to the name with no separator: firm F1 and Cari.mdb give F1Cari.mdb.
QString CentralCompany::file(const QString &name) const
{
    return m_folder + QLatin1Char('/') + m_firm + name;
}

QString CentralCompany::exchangeFile(const QString &name) const
{
    return m_folder + QLatin1Char('/') + name;
}

// Picks the path by name: Tablet.mdb goes to the exchange file and any other name gets the firm
// prefix. Values belong in params, in the order of the question marks.
qint64 CentralCompany::execute(const QString &name, const QString &jetSql, const QVariantList &params) const
{
    db::Database database(name == QLatin1String("Tablet.mdb") ? exchangeFile(name) : file(name));
    return database.Execute(jetSql, params);
}

// Bakiye is stored as a positive difference and Hesap names the side. Borc 30 and alacak 50 give
// 20, Alacak; equal sums give 0, Borç.
void CentralCompany::addCustomer(const QString &code, const QString &title, double borc, double alacak,
                                 const QString &group) const
{
    const bool credit = alacak > borc;
    execute(QStringLiteral("Cari.mdb"),
            QStringLiteral("INSERT INTO CariKartlar (CariKod, Unvan, Gurup, Borc, Alacak, Bakiye, Hesap, Yeni) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, 0)"),
            {code, title, group, borc, alacak, credit ? alacak - borc : borc - alacak,
             credit ? QStringLiteral("Alacak") : QStringLiteral("Borç")});
}

// The difference goes to one of two columns and the other gets 0: 10 in and 4 out gives KalanB 6,
// while 4 in and 10 out gives KalanA 6.
void CentralCompany::addProduct(const QString &code, const QString &name, double girenMik, double cikanMik) const
{
    execute(QStringLiteral("Stok.mdb"),
            QStringLiteral("INSERT INTO StokKartlar (StokKod, StokAdi, GirenMik, CikanMik, KalanA, KalanB) "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
            {code, name, girenMik, cikanMik, cikanMik > girenMik ? cikanMik - girenMik : 0.0,
             cikanMik > girenMik ? 0.0 : girenMik - cikanMik});
}

// Sets the totals and does not add to them. The update is tried first and a row is inserted only
// if none matched; one transaction covers both steps.
void CentralCompany::setGirenCikan(const QString &code, double giren, double cikan) const
{
    db::Database invoices(file(QStringLiteral("Fatura.mdb")));
    db::Transaction write(invoices, db::Transaction::Mode::Immediate);
    if (invoices.Execute(QStringLiteral("UPDATE GirenCikan SET Giren=?, Cikan=? WHERE StokKod=?"), {giren, cikan, code})
        == 0)
        invoices.Execute(QStringLiteral("INSERT INTO GirenCikan (StokKod, Giren, Cikan) VALUES (?, ?, ?)"),
                         {code, giren, cikan});
    write.commit();
}

// The order matters: the totals are raised first, the balance is worked out from the new totals,
// and the movement then copies that balance. With totals 30 and 0, adding 50 to Alacak gives 30
// and 50, so the balance is 20, Alacak. An unknown code changes nothing, since the final SELECT
// finds no card to insert from.
void CentralCompany::addMovementForTablet(const QString &code, double borc, double alacak, const QString &lineId) const
{
    db::Database cari(file(QStringLiteral("Cari.mdb")));
    db::Transaction write(cari, db::Transaction::Mode::Immediate);
    cari.Execute(QStringLiteral("UPDATE CariKartlar SET Borc=Borc+?, Alacak=Alacak+? WHERE CariKod=?"),
                 {borc, alacak, code});
    // A separate statement, because expressions in an UPDATE see the values from before it and
    // would miss the sums just added.
    cari.Execute(QStringLiteral("UPDATE CariKartlar SET Bakiye=IIf(Alacak>Borc, Alacak-Borc, Borc-Alacak), "
                                "Hesap=IIf(Alacak>Borc, 'Alacak', 'Borç') WHERE CariKod=?"),
                 {code});
    cari.Execute(QStringLiteral("INSERT INTO CariHareket (CariHarKod, Borc, Alacak, Bakiye, Yeni, Server, "
                                "SeriNoDiger, Tarih) SELECT ?, ?, ?, Bakiye, 1, 1, ?, Now() FROM CariKartlar "
                                "WHERE CariKod=?"),
                 {code, borc, alacak, lineId, code});
    write.commit();
}

// Sets the column of every listed tablet to 1 and leaves the others to their defaults. Column
// names cannot be bound as parameters, so they are written into the text, and numbers outside 1 to
// 10 throw before anything is written.
void CentralCompany::addExchangeRow(const QString &digerId, const QString &stokKod, const QString &durum,
                                    const QList<int> &tablets, double tutar) const
{
    QString columns = QStringLiteral("DigerId, StokKod, Durum, Tutar");
    QString values = QStringLiteral("?, ?, ?, ?");
    for (int tablet : tablets) {
        if (tablet < 1 || tablet > 10)
            throw std::invalid_argument("a delivery column is Tablet1 to Tablet10");
        columns += QStringLiteral(", Tablet%1").arg(tablet);
        values += QStringLiteral(", 1");
    }
    execute(QStringLiteral("Tablet.mdb"), QStringLiteral("INSERT INTO Datam (%1) VALUES (%2)").arg(columns, values),
            {digerId, stokKod, durum, tutar});
}

// Sets the columns of tablets not listed to 0 in all rows: with 1 and 3 present, 2 and 4 to 10 are
// cleared. An empty list clears all ten.
void CentralCompany::clearAbsentTablets(const QList<int> &present) const
{
    QStringList sets;
    for (int tablet = 1; tablet <= 10; ++tablet)
        if (!present.contains(tablet))
            sets << QStringLiteral("Tablet%1=0").arg(tablet);
    // With all ten present there is nothing to set, and an UPDATE with an empty SET would be
    // invalid SQL.
    if (!sets.isEmpty())
        execute(QStringLiteral("Tablet.mdb"), QStringLiteral("UPDATE Datam SET ") + sets.join(QStringLiteral(", ")));
}

// Marks all staged rows of the salesman, not just new ones.
void CentralCompany::markStagedRows(const QString &plasiyer, const QString &mark) const
{
    execute(QStringLiteral("Plasiyer.mdb"), QStringLiteral("UPDATE Plasiyer SET Guncel=? WHERE Plasiyer=?"),
            {mark, plasiyer});
}

// True only if the archive was there and has now been removed; a missing file and a failed removal
// both give false.
bool CentralCompany::takeArchive() const
{
    const QString archive = exchangeFile(QStringLiteral("Tablet.rar"));
    return QFileInfo::exists(archive) && QFile::remove(archive);
}

// The group is a variant so that a test can also store Null. The name selects the file, which must
// have a Gurup table.
void CentralCompany::addGroup(const QString &name, const QVariant &group) const
{
    execute(name, QStringLiteral("INSERT INTO Gurup (Gurup) VALUES (?)"), {group});
}

void CentralCompany::stageRow(const QString &plasiyer, const QString &cariKod, const QString &stokKod,
                              const QString &durum, double tutar, double miktar, const QString &guncel) const
{
    execute(QStringLiteral("Plasiyer.mdb"),
            QStringLiteral("INSERT INTO Plasiyer (Plasiyer, CariHarKod, StokHarKod, durum, Tutar, Miktar, Yeni, "
                           "Guncel, Tarih) VALUES (?, ?, ?, ?, ?, ?, 1, ?, Now())"),
            {plasiyer, cariKod, stokKod, durum, tutar, miktar, guncel});
}

// Writes to the journal at the given path, not to this company's own files. The map's keys become
// column names in the SQL text, so they must be real columns, while the values are bound.
void CentralCompany::addSalesmanRow(const QString &journal, int tablet, const QVariantMap &fields)
{
    if (tablet < 1 || tablet > 10)
        throw std::invalid_argument("a delivery column is Tablet1 to Tablet10");
    QStringList columns = {QStringLiteral("Tablet%1").arg(tablet)};
    QStringList marks = {QStringLiteral("1")};
    QVariantList values;
    // Names, marks and values grow together, which keeps each value under its column. The tablet
    // column holds a literal 1 and therefore has no bound value; with no fields it is the only
    // column.
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        columns << it.key();
        marks << QStringLiteral("?");
        values << it.value();
    }
    db::Database(journal).Execute(QStringLiteral("INSERT INTO Datam (%1) VALUES (%2)")
                                      .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                                  values);
}
