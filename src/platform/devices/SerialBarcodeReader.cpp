#include "platform/devices/SerialBarcodeReader.h"

#include <QSerialPort>

namespace devices {

namespace {
// A scanner that never ends its line must not make the reader hold an endless buffer.
constexpr qsizetype kLongestLine = 4096;
} // namespace

std::unique_ptr<SerialBarcodeReader> SerialBarcodeReader::open(const QString &port, int baudRate, QString *error)
{
    auto serial = std::make_unique<QSerialPort>(port);
    const bool opened = serial->setBaudRate(baudRate > 0 ? baudRate : QSerialPort::Baud9600)
                        && serial->open(QIODevice::ReadOnly);
    if (!opened || !serial->setDataBits(QSerialPort::Data8) || !serial->setParity(QSerialPort::NoParity)
        || !serial->setStopBits(QSerialPort::OneStop) || !serial->setFlowControl(QSerialPort::NoFlowControl)) {
        if (error)
            *error = serial->errorString();
        return nullptr;
    }
    // What the line holds from before (scanned while no reader listened) is not delivered now.
    serial->clear(QSerialPort::Input);
    return std::unique_ptr<SerialBarcodeReader>(new SerialBarcodeReader(std::move(serial)));
}

SerialBarcodeReader::SerialBarcodeReader(std::unique_ptr<QSerialPort> port) : m_port(std::move(port))
{
    connect(m_port.get(), &QSerialPort::readyRead, this, &SerialBarcodeReader::readAvailable);
}

SerialBarcodeReader::~SerialBarcodeReader()
{
    m_port->disconnect(this);
    m_port->close();
}

QString SerialBarcodeReader::portName() const
{
    return m_port->portName();
}

QString SerialBarcodeReader::cleanCode(const QByteArray &line)
{
    QString code = QString::fromUtf8(line);
    code.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    return code.trimmed();
}

void SerialBarcodeReader::readAvailable()
{
    const QByteArray chunk = m_port->readAll();
    for (const char c : chunk) {
        if (c == '\r' || c == '\n') {
            // The LF of a CR LF ends nothing: its line ended at the CR.
            if (!(c == '\n' && m_afterCarriageReturn))
                takeLine(m_pending);
            m_pending.clear();
            m_afterCarriageReturn = c == '\r';
            continue;
        }
        m_afterCarriageReturn = false;
        if (m_pending.size() < kLongestLine)
            m_pending.append(c);
    }
}

void SerialBarcodeReader::takeLine(const QByteArray &line)
{
    const QString code = cleanCode(line);
    const bool reported = m_enabled && !code.isEmpty();
    if (reported)
        emit barcodeIn(code);
    emit lineRead(code, reported);
}

} // namespace devices
