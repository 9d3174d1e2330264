#pragma once

#include "shell/OptionSettings.h"

#include <QObject>

#include <functional>

namespace shell {

class BarcodeEntry;
class Screen;

// The main window's first activation after its load: restores the options and print settings, clears old ledger
// rows when that option is on, waits for a connection in FTP mode, applies formats, layouts and fonts, fills the
// customer groups, binds the product grid's price column, makes sure the walk-in customer exists and takes the
// please-wait frame away. The exit button, disabled in the window's design, is the mark: once it is enabled every
// activation returns at once; and the pass runs once per window whatever the button's state later. Each step that
// fails is skipped and the next one runs; nothing is reported.
class FirstActivation : public QObject
{
public:
    FirstActivation(Screen &form, BarcodeEntry &barcodes);

    void Form_Activate();

    // Whether the machine is connected, asked again and again by the FTP mode's wait (the system's answer unless
    // a test replaces it).
    void setConnectionCheck(std::function<bool()> connected) { m_connected = std::move(connected); }

private:
    void restoreSwitches(std::initializer_list<QAction *> items);
    void takeGridFontsFromSettings();
    void purgeOldRows();
    void waitForConnection();
    void restorePrintSettings();
    void restoreTurnoverChoice();
    void restoreNumberFormats();
    void showCurrentCustomer();
    void allowColumnSizing();
    void fillCustomerGroups();
    void bindPriceColumn();
    void placeProductFrame();
    void ensureWalkInCustomer();
    void applyScreenFont();

    Screen &m_form;
    BarcodeEntry &m_barcodes;
    const OptionSettings m_settings;
    std::function<bool()> m_connected;
    // An activation raised while a pass waits (for the connection, or the hints re-showing the window) must not
    // start a second pass.
    bool m_running = false;
    // The exit button is disabled again while a sale line is posted; an activation then (after a message box of
    // the posting) must not run the pass again: it would re-enable the button mid-posting and append the customer
    // groups a second time.
    bool m_done = false;
};

} // namespace shell
