#pragma once

#include <QObject>

namespace shell {
struct CollectionFrameArea;
struct DataControlsArea;
struct HeaderArea;
struct PrintPanelArea;
class WindowServices;
}

namespace sales {

class CollectionEntry;

// The quick collection frame TahsilatFrame: a cash or credit-card collection from the customer of the sales
// screen without going to the customer list, the amount typed in the collection box beside it.
//
// The payment buttons set the shared payment type (Label3), highlight themselves and name the frame; the printer
// toggle is remembered only while the program runs. "Tamam" always posts a collection (never a payment), with
// whatever payment type Label3 shows; only after the posting succeeded does it print the receipt by number (while
// the toggle reads "Yazıcı Var"), show the new balance and close. A refused or failed posting leaves the frame
// open, nothing printed and the balance label as it was. "Vazgeç" closes without posting.
class QuickCollection : public QObject
{
public:
    QuickCollection(shell::CollectionFrameArea &collectionFrame, shell::HeaderArea &header,
                    shell::PrintPanelArea &printPanel, shell::DataControlsArea &data, shell::WindowServices &window,
                    CollectionEntry &collections);

    // Centres the frame on the window and shows it in front.
    void ShowFrame();

    void Command8_Click(int index);
    void Command9_Click();
    void Command7_Click(int index);

private:
    shell::CollectionFrameArea &m_collectionFrame;
    shell::HeaderArea &m_header;
    shell::PrintPanelArea &m_printPanel;
    shell::DataControlsArea &m_data;
    shell::WindowServices &m_window;
    CollectionEntry &m_collections;
};

} // namespace sales
