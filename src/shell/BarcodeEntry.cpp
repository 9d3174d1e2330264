#include "shell/BarcodeEntry.h"

#include "core/base/ResumeNext.h"
#include "platform/devices/SerialBarcodeReader.h"
#include "platform/io/Clock.h"
#include "shell/BarcodeReaderLink.h"
#include "shell/Label.h"
#include "shell/OptionSettings.h"
#include "shell/TextBox.h"
#include "shell/WindowServices.h"
#include "shell/areas/BarcodeReaderArea.h"
#include "shell/areas/EntryLineArea.h"
#include "shell/areas/OptionMenusArea.h"

#include <QAction>
#include <QScopeGuard>
#include <QTime>
#include <QTimer>

namespace shell {

namespace {
// How often a waiting code looks at the clock: fine enough that a code is entered within a tenth of its second.
constexpr int kPollMs = 50;
} // namespace

BarcodeEntry::BarcodeEntry(OptionMenusArea &options, BarcodeReaderArea &reader, EntryLineArea &entry,
                           WindowServices &window)
    : m_options(options), m_reader(reader), m_entry(entry), m_window(window), m_timer(new QTimer(&window.mainWindow()))
{
    m_timer->setObjectName(QStringLiteral("BarcodeEntryTimer"));
    m_timer->setInterval(kPollMs);
    connect(m_timer, &QTimer::timeout, this, [this] { enterDueCodes(); });
    connect(m_options.BarkodOku, &QAction::triggered, this, [this] { BarkodOku_Click(); });
}

BarcodeEntry::~BarcodeEntry()
{
    m_timer->stop();
}

void BarcodeEntry::listenTo(QObject *reader)
{
    auto *serial = qobject_cast<devices::SerialBarcodeReader *>(reader);
    if (!serial)
        return;
    // Once per reader, however often it is handed over.
    disconnect(serial, &devices::SerialBarcodeReader::barcodeIn, this, nullptr);
    connect(serial, &devices::SerialBarcodeReader::barcodeIn, this,
            [this](const QString &code) { BarScanner_BarcodeIn(code); });
}

void BarcodeEntry::releaseReader()
{
    if (QObject *reader = m_reader.BarScanner.data()) {
        m_reader.BarScanner = nullptr;
        // The reader may be the sender of the signal being handled: it goes once control is back in the loop.
        reader->setProperty("Enabled", false);
        reader->deleteLater();
    }
}

void BarcodeEntry::BarkodOku_Click()
{
    // The menu has already inverted the check mark.
    QAction &item = *m_options.BarkodOku;
    releaseReader();
    if (item.isChecked()) {
        QObject *reader = nullptr;
        core::ResumeNext({[&] { reader = createBarcodeReader(m_window, *this); }});
        if (reader) {
            m_reader.BarScanner = reader;
            listenTo(reader);
            setBarcodeReaderOn(reader, true);
        } else {
            item.setChecked(false);
        }
    }
    OptionSettings().saveBoolean(QStringLiteral("Tablet"), QStringLiteral("BarkodOku"), item.isChecked());
}

void BarcodeEntry::BarScanner_BarcodeIn(const QString &barcode)
{
    const QString code = devices::SerialBarcodeReader::cleanCode(barcode.toUtf8());
    if (code.isEmpty())
        return;
    const QDateTime due = io::Clock::now().addMSecs(kDelayMs);
    core::ResumeNext({
        [&] { m_reader.Label11->setCaption(QString()); },
        [&] { m_entry.Text1.at(1)->setFocus(); },
    });
    m_queue.push_back({code, due});
    if (!m_timer->isActive())
        m_timer->start();
}

void BarcodeEntry::enterDueCodes()
{
    if (m_window.isUnloaded()) {
        m_queue.clear();
        m_timer->stop();
        return;
    }
    // A lookup that opens a message box runs the event loop, and with it this timer: the next code waits until the
    // one being entered is done.
    if (m_entering)
        return;
    m_entering = true;
    const auto done = qScopeGuard([this] { m_entering = false; });
    const QDateTime now = io::Clock::now();
    while (!m_queue.empty() && m_queue.front().due <= now) {
        const QString code = m_queue.front().code;
        m_queue.pop_front();
        // The caption goes through empty, so that the same code scanned twice is entered twice.
        core::ResumeNext({
            [&] { m_reader.Label11->setCaption(QString()); },
            [&] { m_reader.Label11->setCaption(code); },
        });
    }
    if (m_queue.empty())
        m_timer->stop();
}

} // namespace shell
