#pragma once

#include "shell/OptionSettings.h"

#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QString>

#include <functional>

class QAction;

namespace shell {

struct EntryLineArea;
struct HeaderArea;
struct InvoiceFrameArea;
struct OptionMenusArea;
struct SharedState;
class WindowServices;

// The option menus of the sales screen: the on/off items of the settings popup, which store their state the moment
// it changes; the popup itself, opened by a press on the balance label; the minimum sale percentage behind the
// usage password; and the two logo items.
class OptionMenus : public QObject
{
public:
    // Asks for the company logo picture, starting at the given file; "" when the user cancels.
    using LogoChooser = std::function<QString(const QString &preset)>;

    // The on/off items are found among the window's children by their names.
    OptionMenus(OptionMenusArea &options, HeaderArea &header, EntryLineArea &entry, InvoiceFrameArea &invoice,
                SharedState &state, WindowServices &window);

    // A press on a header label; only the balance label (index 7) acts. Shift 2 is the Ctrl key alone. While the
    // layout is fixed nothing opens. The minimum-sale-percentage popup opens from the balance display's context
    // menu instead.
    void Label1_MouseDown(int index, int button, int shift, const QPoint &screenPos);
    void Yuzde_Click();
    void Logom_Click(int index);
    // Stores an on/off item's state after its check mark changed (the menu inverts it on a click). "Barkod Oku" is
    // not one of these: its reader comes and goes with it (BarcodeEntry).
    void optionClicked(QAction &item);

    void setLogoChooser(LogoChooser chooser) { m_chooseLogo = std::move(chooser); }

private:
    OptionMenusArea &m_options;
    HeaderArea &m_header;
    EntryLineArea &m_entry;
    InvoiceFrameArea &m_invoice;
    SharedState &m_state;
    OptionSettings m_settings;
    LogoChooser m_chooseLogo;
};

} // namespace shell
