#pragma once

#include "shell/CompanyInfoFile.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>

namespace print {
class Printer;
}
namespace shell {
struct DataControlsArea;
struct EntryLineArea;
struct PrintPanelArea;
struct SharedState;
}

namespace reports {

// "Tahsilat Makbuzu" on the print panel: today's collections of the current customer by kind, their total, the
// balance before them, the amount collected and the balance left, on the current printer. The journal list shows
// the customer's lines of today afterwards.
class CollectionReceipt
{
public:
    CollectionReceipt(shell::EntryLineArea &entry, shell::PrintPanelArea &printPanel, shell::DataControlsArea &data,
                      shell::SharedState &state);

    void TahsilatCmd_Click();

    // What the receipt prints.
    struct Input
    {
        shell::CompanyInfo company; // the header, and the print size
        QString customerName;
        QDate pickedDay; // the print panel's day
        QDate today;
        // Today's collections by kind: cash, card, cheque, note.
        std::array<double, 4> sums{};
        double bakiye = 0; // the card's balance now, and its side
        QString hesap;
        QString priceFormat;
        float bottomLines = 0;
    };

    // Prints the receipt and ends the document. Throws on any failure; the caller cancels the document.
    static void print(print::Printer &printer, const Input &input);

    // The balance before today's collections as printed: side ("Borç" or "Alacak") and amount.
    static std::pair<QString, double> balanceBefore(double bakiye, const QString &hesap, double collected);

    // The customer's name in lines no wider than `width`: a piece that no longer fits with two blanks added is cut
    // after its last-but-one blank, else after its last blank, else by characters, so every name ends.
    template <typename Measure>
    static QStringList wrapName(const QString &name, double width, Measure textWidth);

private:
    shell::EntryLineArea &m_entry;
    shell::PrintPanelArea &m_printPanel;
    shell::DataControlsArea &m_data;
    shell::SharedState &m_state;
};

template <typename Measure>
QStringList CollectionReceipt::wrapName(const QString &name, double width, Measure textWidth)
{
    QStringList lines;
    QString rest = name.trimmed();
    while (textWidth(rest + u' ') > width) {
        int length = 1;
        while (length < rest.size() && textWidth(rest.left(length) + QStringLiteral("  ")) < width)
            ++length;
        const QString prefix = rest.left(length);
        const int last = prefix.lastIndexOf(u' ');
        const int lastButOne = last > 0 ? prefix.lastIndexOf(u' ', last - 1) : -1;
        int cut = lastButOne >= 0 ? lastButOne + 1 : last >= 0 ? last + 1 : qMax(1, length - 1);
        lines << rest.left(cut);
        rest = rest.mid(cut);
    }
    lines << rest;
    return lines;
}

} // namespace reports
