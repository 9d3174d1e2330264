#include "shell/BarcodeReaderLink.h"

#include <QObject>
#include <QVariant>

#include <stdexcept>

namespace shell {

namespace {
constexpr const char *kSwitch = "Enabled";
}

QObject *createBarcodeReader(Form1 &)
{
    // No reader component is installed with this program yet: as when it cannot be created, there is no reader.
    return nullptr;
}

void setBarcodeReaderOn(QObject *reader, bool on)
{
    if (!reader)
        throw std::runtime_error("no barcode reader");
    reader->setProperty(kSwitch, on);
}

bool barcodeReaderOn(const QObject *reader)
{
    return reader && reader->property(kSwitch).toBool();
}

} // namespace shell
