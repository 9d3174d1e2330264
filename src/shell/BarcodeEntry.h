#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <deque>

class QTimer;

namespace shell {

struct BarcodeReaderArea;
struct EntryLineArea;
struct OptionMenusArea;
class WindowServices;

// The "Barkod Oku" option and the codes its reader reports. Checking the item creates a reader on the configured
// port (a reader that cannot be created leaves the item unchecked); unchecking switches the reader off and releases
// it. The state is stored under "Tablet"\"BarkodOku" either way.
//
// A reported code gives the focus to the product box at once and is entered there one second later (program's
// clock), through Label11, whose change handler looks it up as a typed code plus Enter. Codes that arrive within
// that second queue behind it and are entered in the order they came, each one second after its arrival.
class BarcodeEntry : public QObject
{
public:
    BarcodeEntry(OptionMenusArea &options, BarcodeReaderArea &reader, EntryLineArea &entry, WindowServices &window);
    ~BarcodeEntry() override;

    void BarkodOku_Click();
    void BarScanner_BarcodeIn(const QString &barcode);
    // Connects a reader the window holds (the first activation's or the item's) to BarScanner_BarcodeIn.
    void listenTo(QObject *reader);

    static constexpr int kDelayMs = 1000;

private:
    struct Pending
    {
        QString code;
        QDateTime due;
    };
    void enterDueCodes();
    void releaseReader();

    OptionMenusArea &m_options;
    BarcodeReaderArea &m_reader;
    EntryLineArea &m_entry;
    WindowServices &m_window;
    QTimer *m_timer;
    std::deque<Pending> m_queue;
    bool m_entering = false;
};

} // namespace shell
