#pragma once

class QObject;

namespace shell {

class Form1;

// Creates the barcode reader the main window listens to while "Barkod Oku" is on; nullptr when none can be created,
// in which case the program goes on without one.
QObject *createBarcodeReader(Form1 &form);

} // namespace shell
