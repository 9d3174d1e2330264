#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QVariantList>

namespace shell {
struct DataControlsArea;
struct InvoiceFrameArea;
struct ListViewsArea;
struct SharedState;
}

namespace invoices {

// The invoice screen: "Fatura" opens it for the current customer with today's uninvoiced sales lines, ticked up to
// the invoice line limit with the stock left after each; the user ticks and unticks lines, changes the day, lists
// invoiced lines too ("Düz Fatura"), and uses the small quantity-price-amount calculator of the in-stock list.
//
// The journal list's query always keeps the invoice's customer, the kind "Satış" and the screen's day, whatever
// the journal list's own record-change handling does to DateCriterion meanwhile, so that collections and returns
// never reach an invoice. The customer is the one the screen was opened for, not whatever card the customer list
// moves to later.
class InvoiceScreen : public QObject
{
    Q_OBJECT
public:
    InvoiceScreen(shell::ListViewsArea &views, shell::InvoiceFrameArea &invoice, shell::DataControlsArea &data,
                  shell::SharedState &state);

    void Command4_Click();
    void FatGrid_DblClick();
    void FatGrid_HeadClick(int column);
    void FatDTPicker_Change();
    void FatDTPicker_GotFocus();
    void FatDuzChk_Click();
    void Fat_Change(int index);
    void Fat_GotFocus(int index);
    void List2_Click();
    void NakitCmd_Click();
    void FatFrame_MouseDown(int button);
    void Fatura_Reposition();

    // The customer the screen was opened for ("" before the first opening).
    const QString &cariKod() const { return m_cariKod; }
    // Whether "Düz Fatura" lists every line of the day.
    bool plain() const;
    // The ticked lines of the current view, as a Jet select with its bound values.
    QString ticked(QVariantList &parameters) const;

    // "S" and the stored number plus one, zero-padded to the stored width; blanks around the stored text are
    // ignored, a stored text that is not digits counts as "000000", and a longer result is not cut.
    static QString nextNumber(const QString &stored);
    // "Durum='Satış' And Tarih>=#mm/dd/yyyy 00:00:00# And Tarih<=#mm/dd/yyyy 23:59:59#"
    static QString dayCriterion(const QDate &day);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class View { Uninvoiced, Open, All };
    QString conditions(View view, QVariantList &parameters) const;
    void show(View view);
    bool hasLines() const;
    void tickFirstLines();

    shell::ListViewsArea &m_views;
    shell::InvoiceFrameArea &m_invoice;
    shell::DataControlsArea &m_data;
    shell::SharedState &m_state;
    QString m_cariKod;
    QDate m_day;
    View m_view = View::Uninvoiced;
};

} // namespace invoices
