/*
 * Turns a selection of journal lines into one recorded invoice. record first reads the lines,
 * finds a product card for each and gives its VAT rate a row in the table, refusing before
 * anything is written. Then it draws the numbers, appends the invoice lines while adding up the
 * totals, and writes the header and the VAT account from those totals. Last it walks the same
 * journal recordset again to mark the lines. The writes share one transaction, so new checks
 * belong ahead of them and new writes ahead of the commit.
 */
#include "core/posting/InvoiceRecording.h"

#include "core/base/AmountHelpers.h"
#include "core/base/CardRules.h"
#include "core/base/FileNames.h"
#include "core/base/YearlyNumbers.h"
#include "platform/db/database/Database.h"
#include "platform/db/database/Transaction.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Format.h"

#include <QRegularExpression>

#include <memory>
#include <vector>

namespace invoices {

namespace {

const QString kMoney = QStringLiteral("#,##0.00");
const QString kVatAccount = QStringLiteral("=110");

// A journal or card value that is empty or Null counts as 0.
double numberOf(const QVariant &value)
{
    if (value.isNull())
        return 0;
    const QString text = value.toString().trimmed();
    return text.isEmpty() ? 0 : vb::CDbl(value);
}

// Rounds by formatting and reading the text back, so vb::Format and vb::CDbl must agree on the
// separators; 1234.567 comes back as 1234.57.
double twoDecimals(double amount)
{
    return vb::CDbl(vb::Format(amount, kMoney));
}

struct Product
{
    QString stokKod;
    QString stokAdi;
    QString birim;
    double kdv = 0;
    double maliyet = 0;
};

// Filled in two passes: the journal figures first, then the product card and vatRow, the index of
// the line's rate in the result's VAT table.
struct Line
{
    QString stokKod;
    double miktar = 0;
    double fiyat = 0;
    double tutar = 0;
    Product product;
    int vatRow = 0;
};

// Product cards by code through one recordset, requeried for each code rather than translated and opened anew.
class Products
{
public:
    explicit Products(db::Database &stok) : m_stok(stok) {}
    Product of(const QString &code);

private:
    db::Database &m_stok;
    std::unique_ptr<db::Recordset> m_card;
};

// The first call opens the recordset and later ones requery it with the next code. The values are
// handed back as copies, since the requery for the following line replaces the record they came
// from.
Product Products::of(const QString &code)
{
    if (m_card)
        m_card->Requery({code});
    else
        m_card = m_stok.OpenRecordset(QStringLiteral("Select * From StokKartlar Where StokKod=?"), {code});
    const db::Recordset *card = m_card.get();
    if (card->Eof())
        throw InvoiceRefused(code + QStringLiteral(" Kodlu Stok Kartı Bulunamadı"));
    return {card->value(QStringLiteral("StokKod")).toString(), card->value(QStringLiteral("StokAdi")).toString(),
            card->value(QStringLiteral("Birim")).toString(), numberOf(card->value(QStringLiteral("Kdv"))),
            numberOf(card->value(QStringLiteral("Maliyet")))};
}

// The row of VatTotals a rate goes to: its own, else the first free one; -1 when all six hold other rates.
int vatRowOf(VatTable &vat, double rate)
{
    for (int i = 0; i < int(vat.size()); ++i) {
        if (vat[i][0] == rate || vat[i][0] == 0) {
            vat[i][0] = rate;
            return i;
        }
    }
    return -1;
}

} // namespace

LineVat lineVat(double amount, double rate, bool vatIncluded)
{
    // At 20 % the factor is 1.2. With VAT included, 120 gives 120 - 100 = 20 VAT and a gross of
    // 120; without it, 100 gives a gross of 120 and the same 20 VAT.
    const double factor = (rate + 100) / 100;
    if (vatIncluded)
        return {twoDecimals(amount - amount / factor), amount};
    const double gross = amount * factor;
    return {gross - twoDecimals(amount), gross};
}

InvoiceRecording::InvoiceRecording(QString dataFolder, core::YearlyNumbers &numbers)
    : m_folder(std::move(dataFolder)), m_numbers(numbers)
{
    // file() joins folder and name as they are, so the separator has to be in place here.
    if (!m_folder.endsWith(QLatin1Char('/')))
        m_folder += QLatin1Char('/');
}

QString InvoiceRecording::file(const QString &name) const
{
    return m_folder + name;
}

// "S12" passes the form; "12", "s12" and a bare "S" are refused before the file is opened.
void InvoiceRecording::checkNumber(const QString &number) const
{
    static const QRegularExpression form(QStringLiteral("^S[0-9]+$"));
    if (!form.match(number).hasMatch())
        throw InvoiceRefused(QStringLiteral("Fatura No Hatalı"));
    db::Database fatura(file(core::files::kFatura));
    const auto same = fatura.OpenRecordset(QStringLiteral("Select FaturaNo From Faturalar Where FaturaNo=?"), {number});
    if (!same->Eof())
        throw InvoiceRefused(number + QStringLiteral(" Numaralı Fatura Zaten Kayıtlı"));
}

InvoiceRecording::Recorded InvoiceRecording::record(const InvoiceValues &values) const
{
    checkNumber(values.number);

    // Every file is attached before the transaction begins: none can be attached inside it.
    db::Database fatura(file(core::files::kFatura));
    db::Database cari(file(core::files::kCari));
    db::Database tablet(file(core::files::kTablet));
    db::Database stok(file(core::files::kStok));
    db::Database index(file(core::files::kIndex));
    // Stok is only read: it stays out of the write lock and out of the commit.
    db::Transaction recording(db::Transaction::Lock::WrittenFiles, {fatura, cari, tablet, index});

    // The lines and everything they need, checked before the first write.
    const auto journal = tablet.OpenRecordset(values.selection, values.selectionParameters);
    std::vector<Line> lines;
    for (; !journal->Eof(); journal->MoveNext()) {
        Line line;
        line.stokKod = journal->value(QStringLiteral("StokKod")).toString();
        line.miktar = numberOf(journal->value(QStringLiteral("Miktar")));
        line.fiyat = numberOf(journal->value(QStringLiteral("Fiyat")));
        line.tutar = numberOf(journal->value(QStringLiteral("Tutar")));
        lines.push_back(line);
    }
    if (lines.empty())
        throw InvoiceRefused(QStringLiteral("Faturada Satır Yok"));
    // Exactly lineLimit lines still pass; 17 lines against a limit of 15 are refused as 2 too
    // many.
    if (double(lines.size()) > values.lineLimit)
        throw InvoiceRefused(QString::number(double(lines.size()) - values.lineLimit)
                             + QStringLiteral(" Satır Fazla\nFaturaya Sığmaz..!"));
    Recorded result;
    Products products(stok);
    for (Line &line : lines) {
        line.product = products.of(line.stokKod);
        // Claiming the rows here, before the first write, lets a seventh rate refuse the invoice
        // while nothing has to be undone.
        line.vatRow = vatRowOf(result.vat, line.product.kdv);
        if (line.vatRow < 0)
            throw InvoiceRefused(QStringLiteral("Faturada 6'dan Fazla Kdv Oranı Var"));
    }
    // The rates were only claimed so far; the amounts come with the lines below.
    for (auto &row : result.vat)
        row[1] = 0;

    const QString moment = values.now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QString year = QString::number(values.now.date().year());
    const QString terminal = QString::number(values.terminalNo.toInt());
    // The header's number and one per line, in one draw: the transaction holds Index's lock throughout, so no
    // other program could draw in between anyway.
    const QStringList numbers = m_numbers.NextYearlyNumbers(year, int(lines.size()) + 1);
    // Terminal "03" and a drawn 42 give 3000000042. Line identifiers are padded to ten digits
    // instead of nine, so 43 gives 30000000043.
    result.digerId = terminal + numbers.front().rightJustified(9, QLatin1Char('0'));

    const auto card = cari.OpenRecordset(QStringLiteral("Select CariKod, Unvan From CariKartlar Where CariKod=?"),
                                         {values.cariKod});
    // A customer without a card does not stop the recording; the header's title is then empty.
    const QString title = card->Eof() ? QString() : card->value(QStringLiteral("Unvan")).toString();

    // One appender for the lines: the same insert for every line, never re-translated.
    const auto invoiceLines = fatura.OpenRecordset(QStringLiteral("Select * From FatHareket Where False"));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line &line = lines[i];
        const LineVat vat = lineVat(line.tutar, line.product.kdv, values.vatIncluded);
        // The totals take the VAT as lineVat returns it, while Kdvsi stores it formatted to two
        // decimals: 9.99 at 18 % without VAT adds 1.7982 to the totals but is stored as 1.80.
        result.vat[line.vatRow][1] += vat.vat;
        result.vatTotal += vat.vat;
        result.grossTotal += vat.gross;
        const QString lineId = terminal + numbers.at(qsizetype(i) + 1).rightJustified(10, QLatin1Char('0'));
        // Quantity times the margin per unit: 3 pieces at 10 with a cost of 7 give 9. The text
        // returned is stored in FatKar and also read back for the header's profit, so both rest on
        // the same figure.
        const QString profit = core::CalcAmount(core::AmountProduct, QVariant(line.miktar),
                                                QVariant(line.fiyat - line.product.maliyet));
        invoiceLines->AddNew();
        // clang-format off
        const std::pair<QString, QVariant> fields[] = {
            {QStringLiteral("FatHarNo"), values.number},
            {QStringLiteral("FatGirisCikis"), 0},
            {QStringLiteral("Tarih"), moment},
            {QStringLiteral("FatCari"), values.cariKod},
            {QStringLiteral("FatStok"), line.product.stokKod},
            {QStringLiteral("FatAciklama"), line.product.stokAdi},
            {QStringLiteral("FatKdv"), line.product.kdv},
            {QStringLiteral("Nerde"), QStringLiteral("F")},
            {QStringLiteral("DigerId"), result.digerId},
            {QStringLiteral("SeriNoDiger"), lineId},
            {QStringLiteral("Yeni"), 1},
            {QStringLiteral("Birim"), line.product.birim},
            {QStringLiteral("FatMiktar"), line.miktar},
            {QStringLiteral("FatFiyat"), line.fiyat},
            {QStringLiteral("Kdvsi"), vb::Format(vat.vat, kMoney)},
            {QStringLiteral("FatTutar"), line.tutar},
            {QStringLiteral("FatTotal"), line.tutar},
            {QStringLiteral("FatKar"), profit}};
        // clang-format on
        for (const auto &[field, value] : fields)
            invoiceLines->setValue(field, value);
        invoiceLines->Update();
        result.lineTotal += line.tutar;
        result.profit += vb::CDbl(profit);
        ++result.lines;
    }

    // Written after the lines because the totals are complete only once the loop has ended; the
    // shared DigerId ties the header, its lines and the VAT movement together.
    fatura.Execute(QStringLiteral("Insert Into Faturalar (FaturaNo, FatTarih, FatCari, FatGirisCikis, Nakit, DigerId, "
                                  "Unvan, Yeni, FatTop, FatKdvTut, Toplam, Gurup, FatKar) "
                                  "Values (?, ?, ?, 0, 1, ?, ?, 1, ?, ?, ?, ?, ?)"),
                   {values.number, moment, values.cariKod, result.digerId, title, result.lineTotal, result.vatTotal,
                    result.grossTotal, QStringLiteral("Müşteri"), result.profit});

    cari.Execute(QStringLiteral("Insert Into CariHareket (CariHarKod, Tarih, Aciklama, Borc, DigerId, Nerde, yeni) "
                                "Values (?, ?, ?, ?, ?, 'F', 1)"),
                 {kVatAccount, moment, values.number + QStringLiteral(" Fatura ile"), result.vatTotal, result.digerId});

    auto account = cari.OpenRecordset(QStringLiteral("Select * From CariKartlar Where CariKod=?"), {kVatAccount});
    if (account->Eof()) {
        cari.Execute(QStringLiteral("Insert Into CariKartlar (CariKod, Unvan) Values (?, ?)"),
                     {kVatAccount, QStringLiteral("Hesaplanan KDV")});
        // The first recordset was opened before the card existed, so the query is run again to get
        // a record that can be edited.
        account = cari.OpenRecordset(QStringLiteral("Select * From CariKartlar Where CariKod=?"), {kVatAccount});
    }
    // A card just created may hold no Borc or Alacak yet, which numberOf reads as 0. With 150 on
    // file, a VAT total of 20 makes Borc 170.
    const double borc = numberOf(account->value(QStringLiteral("Borc"))) + result.vatTotal;
    const double alacak = numberOf(account->value(QStringLiteral("Alacak")));
    account->Edit();
    account->setValue(QStringLiteral("Borc"), borc);
    core::setBalance(*account, borc, alacak, core::BalanceRounding::AsTheTotalsGive);
    account->Update();

    // The first pass left the recordset at its end, so it goes back to the start. Aciklama is
    // replaced, not added to.
    for (journal->MoveFirst(); !journal->Eof(); journal->MoveNext()) {
        journal->Edit();
        journal->setValue(QStringLiteral("Aciklama"), QStringLiteral("FatNo ") + values.number);
        journal->Update();
    }

    recording.commit();
    return result;
}

} // namespace invoices
