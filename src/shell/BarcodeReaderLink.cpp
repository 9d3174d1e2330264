/*
 * Opens the serial reader from the stored port and speed, ties it to the window and the barcode
 * entry, and lets callers work its switch by property name on a plain QObject pointer.
 */
#include "shell/BarcodeReaderLink.h"

#include "platform/devices/SerialBarcodeReader.h"
#include "shell/BarcodeEntry.h"
#include "shell/OptionSettings.h"
#include "shell/WindowServices.h"

#include <QObject>
#include <QVariant>
#include <QWidget>

#include <stdexcept>

namespace shell {

namespace {
constexpr const char *kSwitch = "Enabled";
constexpr int kDefaultSpeed = 9600;
}

QObject *createBarcodeReader(WindowServices &window, BarcodeEntry &entry)
{
    const OptionSettings settings;
    const QString port = settings.text(QStringLiteral("Tablet"), QStringLiteral("BarkodPort"),
                                       QStringLiteral("/dev/ttyACM0"));
    bool numeric = false;
    int speed = settings.text(QStringLiteral("Tablet"), QStringLiteral("BarkodHiz")).trimmed().toInt(&numeric);
    // An empty entry, "fast", "0" and "-9600" all end at 9600, while " 19200 " is trimmed and
    // kept.
    if (!numeric || speed <= 0)
        speed = kDefaultSpeed;
    // A port that does not open is a reader that cannot be created: the option falls back to off, without a word.
    std::unique_ptr<devices::SerialBarcodeReader> reader = devices::SerialBarcodeReader::open(port, speed);
    if (!reader)
        return nullptr;
    reader->setParent(&window.mainWindow());
    reader->setObjectName(QStringLiteral("BarScanner"));
    entry.listenTo(reader.get());
    // The window became the parent above, so release() leaves it the sole owner; otherwise the
    // unique_ptr would delete the reader on return.
    return reader.release();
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
