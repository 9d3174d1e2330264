#pragma once

namespace shell {

// What the lists below the entry line ask of it: the header taps, an amount box's keypad and the open sales of the
// chosen customer. The sales entry line answers; the customer and product lists only know this much of it.
class EntryLineActions
{
public:
    virtual void Label1_Click(int index) = 0;
    virtual void Text2_Click(int index) = 0;
    virtual void ShowOpenSales() = 0;

protected:
    ~EntryLineActions() = default;
};

} // namespace shell
