#pragma once

#include <QObject>
#include <QString>

namespace shell {
struct DataControlsArea;
struct EntryLineArea;
struct SerialFrameArea;
struct SharedState;
}

namespace sales {

// The serial-number frame Frame4 of a purchase line: one number per item is read into Text4 and collected in
// List1, which the posting of the line reads.
//
// A number is taken trimmed (a scanner's closing CR/LF and blanks dropped); a blank box adds nothing. A number
// already on file (in SeriNo's barcode or BarCode1) or a product's barcode is refused with a message and the box
// emptied; a number already in the list is ignored silently. Whenever the list holds as many numbers as the
// quantity box, the frame says so, closes and hands the focus to OK; a quantity that is not a whole number never
// completes. The product list is not moved by the checks: the line's product stays current.
class SerialEntry : public QObject
{
public:
    SerialEntry(shell::SerialFrameArea &serialFrame, shell::EntryLineArea &entry, shell::SharedState &state,
                shell::DataControlsArea &data);

    // Empties the box and the list, shows the frame in front of the other controls and puts the focus in the box.
    void open();
    void AddSerialNumber();
    void Command6_Click(int index);
    void Text4_Change();
    void Text4_KeyPress(int &keyAscii);

private:
    bool onFile(const QString &serial) const;
    bool isProductBarcode(const QString &serial) const;
    void checkComplete();

    shell::SerialFrameArea &m_serialFrame;
    shell::EntryLineArea &m_entry;
    shell::SharedState &m_state;
    shell::DataControlsArea &m_data;
};

} // namespace sales
