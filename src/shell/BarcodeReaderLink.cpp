#include "shell/BarcodeReaderLink.h"

namespace shell {

QObject *createBarcodeReader(Form1 &)
{
    // No reader component is installed with this program yet: as when it cannot be created, there is no reader.
    return nullptr;
}

} // namespace shell
