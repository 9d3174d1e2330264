#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace core {
class YearlyNumbers;
}
namespace ui {
class DBGrid;
}

namespace shell {

// What a handler may ask of the main window as a whole, beside the areas of the screen it works on: the window
// itself (to centre on, to map to, to close), its life, the on-screen keyboard and keypad, the yearly numbers, and
// the steps that restyle several areas at once.
class WindowServices
{
public:
    virtual QWidget &mainWindow() = 0;
    // Whether the window has been unloaded (closed), and whether it was ended at once (no unload steps).
    virtual bool isUnloaded() const = 0;
    virtual bool isEndedAtOnce() const = 0;
    virtual void EndAtOnce() = 0;

    virtual core::YearlyNumbers &yearlyNumbers() = 0;

    virtual bool keyboardLoaded() const = 0;
    virtual void unloadKeyboard() = 0;
    virtual void showKeyboard() = 0;
    virtual void showKeypad(bool modal = false, std::function<void()> whenClosed = {}) = 0;
    virtual bool keypadLoaded() const = 0;
    virtual void unloadKeypad() = 0;

    // The number formats of the settings, onto every grid that shows amounts.
    virtual void applyNumberFormats() = 0;
    // A grid's stored column layout for the list the window now shows.
    virtual void loadGridLayout(ui::DBGrid &grid) = 0;
    // The product grid's price column for a customer group.
    virtual void bindPriceColumn(const QString &customerGroup) = 0;

protected:
    ~WindowServices() = default;
};

} // namespace shell
