#pragma once

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// The central side, as the tests play it: a company folder built from the templates, and the duties the central
// accounting program performs on it between the tablets' transfers (rows for tablets in the shared exchange
// journal, movements and card changes, processed marks on staged rows, taking the journal archive away).
// Every write goes through the data layer, so the files stay readable and writable by the programs.
class CentralCompany
{
public:
    // Builds the company `firm` in `folder` (the local path of the central data folder, "<UNC root>/HOST/KontaroData"):
    // "<firm>Cari.mdb" ... "<firm>Plasiyer.mdb" from the templates in templateFolder, a valid "<firm>FatSatir.Dat",
    // and with `exchange` an empty shared exchange journal "Tablet.mdb". Files already there are kept.
    static CentralCompany build(const QString &folder, const QString &firm, const QString &templateFolder,
                                bool exchange = false);

    CentralCompany(QString folder, QString firm) : m_folder(std::move(folder)), m_firm(std::move(firm)) {}

    const QString &folder() const { return m_folder; }
    const QString &firm() const { return m_firm; }
    // "<folder>/<firm><name>": a company file.
    QString file(const QString &name) const;
    // "<folder>/<name>": a shared exchange file.
    QString exchangeFile(const QString &name) const;

    // A Jet action query on a company file ("Cari.mdb") with "?" values bound; returns the rows changed.
    qint64 execute(const QString &name, const QString &jetSql, const QVariantList &params = {}) const;

    // Cards and totals.
    void addCustomer(const QString &code, const QString &title, double borc = 0, double alacak = 0,
                     const QString &group = {}) const;
    void addProduct(const QString &code, const QString &name, double girenMik = 0, double cikanMik = 0) const;
    void setGirenCikan(const QString &code, double giren, double cikan) const;
    // A movement entered centrally for one tablet to take (Yeni 1, Server 1), posted onto the card.
    void addMovementForTablet(const QString &code, double borc, double alacak, const QString &lineId = {}) const;
    // A row of the shared exchange journal addressed to the given tablets (delivery columns 1..10).
    void addExchangeRow(const QString &digerId, const QString &stokKod, const QString &durum, const QList<int> &tablets,
                        double tutar = 0) const;
    // Clears the delivery columns of tablets that do not exist, so that downloads can delete the rows.
    void clearAbsentTablets(const QList<int> &present) const;
    // Marks a salesman's staged rows processed (a non-empty Guncel; Yeni stays 1).
    void markStagedRows(const QString &plasiyer, const QString &mark = QStringLiteral("OK")) const;
    // Takes the journal archive away; true when one was there.
    bool takeArchive() const;

    // Salesman mode. A group row of the customer ("Cari.mdb") or product ("Stok.mdb") file; a null name stays Null.
    void addGroup(const QString &name, const QVariant &group) const;
    // A staged row as a salesman's upload leaves it (Yeni 1), processed when `guncel` is not empty.
    void stageRow(const QString &plasiyer, const QString &cariKod, const QString &stokKod, const QString &durum,
                  double tutar, double miktar, const QString &guncel = QStringLiteral("OK")) const;
    // A row the central side addresses to one salesman tablet in that tablet's own journal (`journal`, a local
    // path): the fields given, with the tablet's delivery column at 1.
    static void addSalesmanRow(const QString &journal, int tablet, const QVariantMap &fields);

private:
    QString m_folder;
    QString m_firm;
};
