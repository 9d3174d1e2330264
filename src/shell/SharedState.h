#pragma once

#include "common/BusyStates.h"
#include "platform/ui/FontDialogs.h"
#include "shell/CompanyInfoFile.h"

#include <QString>

#include <array>
#include <memory>

namespace db {
class Database;
class Recordset;
}

namespace shell {

// The window-level state the screens share: the terminal, the open receipt and customer, the options read at the
// start, and the gates that keep re-entrant handlers quiet.
struct SharedState
{
    // Busy marker around bulk work, compared exactly; its values and what each keeps quiet: common/BusyStates.h.
    float BusyState = common::busy::kIdle;
    QString TerminalNo;             // "01" to "09"
    shell::CompanyInfo CompanyInfo; // the header lines of Firmam.txt
    bool SerialOnPurchase = false;
    QString CentralHost; // "" = network mode off
    QString FtpFolder;   // "/" + folder
    QString CustomerGroup;
    QString CurrentReceiptNo; // "" = no receipt open
    QString CurrentDigerId;
    QString CurrentCariKod;
    QString CorrectionDigerId;           // "" = no correction
    std::array<double, 4> PriceLevels{}; // 0 first (or group) price, 1 second, 2 third, 3 special
    float MinSalePercent = 0;
    QString PriceFormat;
    QString QuantityFormat;
    // The window's font as the screens measure and hand it on (name, size, bold). Setting it restyles no control:
    // only the routines that name controls change their fonts.
    ui::FontSpec WindowFont;
    QString ReceiptPrinterName;
    float InvoiceLineLimit = 0;
    QString InvoicePrintFlags; // ten "0"/"1" characters
    float BottomLines = 0;
    QString DateCriterion;
    double VatValue = 0; // the VAT rate of the invoice line being recorded
    // Rate and VAT amount per rate of the last invoice (rows 0-5); a row whose rate is 0 is free.
    std::array<std::array<double, 2>, 6> VatTotals{};
    QString FindText;
    // The serial number through which the product box found its product, and that product's code; both empty
    // when the product was found otherwise.
    QString ScannedSerial;
    QString ScannedSerialStokKod;
    float LongPressUntil = 0; // seconds since midnight; 0 = no long press pending
    float SwipeStartRow = 0;
    float SwipeEndRow = 0;
    // One sum query's connection and result.
    std::unique_ptr<db::Database> AdoConn;
    std::unique_ptr<db::Recordset> AdoRs;
};

} // namespace shell
