#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

class QSerialPort;

namespace devices {

// A barcode scanner on a serial line (a USB scanner in serial mode, or any terminal device): it reads what the
// scanner sends and reports each code once its line has ended. Lines end with CR, LF or CR LF; control characters
// are dropped from a code, and a line with nothing left is no code.
//
// The switch ("Enabled") decides whether codes are reported: while it is off the line is still read and emptied,
// so that a code scanned meanwhile is not delivered late when it is switched on again. A reader starts switched on.
class SerialBarcodeReader : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool Enabled READ isEnabled WRITE setEnabled)
public:
    // Opens the port (a device name such as "ttyACM0" or a path) at the given speed, 8 data bits, no parity, one
    // stop bit; what the line held before is discarded. Returns nullptr when the port does not open; `error`, when
    // given, receives the system's reason.
    static std::unique_ptr<SerialBarcodeReader> open(const QString &port, int baudRate, QString *error = nullptr);
    ~SerialBarcodeReader() override;

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool on) { m_enabled = on; }
    QString portName() const;

    // The code of a line as it is reported: control characters (the line end among them) removed, blanks around
    // it trimmed.
    static QString cleanCode(const QByteArray &line);

signals:
    // A code read while the reader is switched on.
    void barcodeIn(const QString &barcode);
    // Every line read, reported or not (switched off, or empty): lets a caller know the line has been taken.
    void lineRead(const QString &barcode, bool reported);

private:
    explicit SerialBarcodeReader(std::unique_ptr<QSerialPort> port);
    void readAvailable();
    void takeLine(const QByteArray &line);

    std::unique_ptr<QSerialPort> m_port;
    QByteArray m_pending;
    bool m_enabled = true;
    bool m_afterCarriageReturn = false;
};

} // namespace devices
