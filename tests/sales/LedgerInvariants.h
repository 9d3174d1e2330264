#pragma once

#include <QMap>
#include <QString>

// The rules every posting keeps, checked against a baseline taken before it: each card's debit and credit totals
// moved exactly as much as its account movements, and its balance and side follow from them; each product's
// received and issued quantities moved exactly as much as its stock movements, and its stock figures follow from
// them; each goods line of the journal has one stock and one account movement under its identifier, each
// collection's legs balance, and every serial number belongs to a journal line.
class LedgerInvariants
{
public:
    explicit LedgerInvariants(const QString &dataFolder);

    // Adds a test failure for each rule broken since the baseline.
    void expectHold() const;

private:
    struct Totals
    {
        double card1 = 0; // Borc, or GirenMik
        double card2 = 0; // Alacak, or CikanMik
        double moved1 = 0;
        double moved2 = 0;
    };
    QMap<QString, Totals> customers() const;
    QMap<QString, Totals> products() const;
    QString file(const char *name) const;

    QString m_folder;
    QMap<QString, Totals> m_customers;
    QMap<QString, Totals> m_products;
};
