#pragma once

#include <QObject>

#include <vector>

namespace shell {

struct DataControlsArea;
struct EntryLineArea;
struct OptionMenusArea;
class TextBox;
struct TouchInputArea;

// The box of a group that a routing target names: the element at that index, or none when the target is no whole
// index of the group (a value for such a target is dropped, never written to some other box).
TextBox *targetBox(const std::vector<TextBox *> &boxes, double index);

// Passes the keypad's value, written into the main window's hidden box Text3, on to the entry-line amount box that
// InputTarget names (0 price, 1 quantity, 2 collection, 3 discount), then empties Text3. With "Stoklu Satış" on, a
// quantity above the current product's stock on hand is cut to it; prices, collections and discounts pass as keyed.
// An empty value changes no box.
class KeypadRouting : public QObject
{
public:
    KeypadRouting(TouchInputArea &touchInput, EntryLineArea &entry, OptionMenusArea &options, DataControlsArea &data);

    void Text3_Change();

private:
    TouchInputArea &m_touchInput;
    EntryLineArea &m_entry;
    OptionMenusArea &m_options;
    DataControlsArea &m_data;
};

} // namespace shell
