#pragma once

#include <QObject>
#include <QPointer>

namespace shell {

class Label;

// Where scanned barcodes arrive.
struct BarcodeReaderArea
{
    Label *Label11 = nullptr; // hidden: each scanned barcode is written into its caption
    // The barcode reader while "Barkod Oku" is on; empty when none could be created.
    QPointer<QObject> BarScanner;
};

} // namespace shell
