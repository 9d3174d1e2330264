#pragma once

class QObject;

namespace shell {

class BarcodeEntry;
class WindowServices;

// Creates the barcode reader the main window listens to while "Barkod Oku" is on: a serial reader on the port
// "Tablet"\"BarkodPort" (default /dev/ttyACM0) at "Tablet"\"BarkodHiz" baud (default 9600), owned by the window,
// its codes going to the barcode entry. nullptr when the port does not open, in which case the program goes on
// without one. A reader that is created starts switched on.
QObject *createBarcodeReader(WindowServices &window, BarcodeEntry &entry);

// The reader's on/off switch: its "Enabled" property, which a reader reads before it reports a scan. With no
// reader (the option off, or none could be created) switching fails with std::runtime_error, as a switch on an
// empty reader must: callers that go on after errors skip it.
void setBarcodeReaderOn(QObject *reader, bool on);
bool barcodeReaderOn(const QObject *reader);

} // namespace shell
