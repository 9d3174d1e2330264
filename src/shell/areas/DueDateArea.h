#pragma once

class QFrame;

namespace shell {

class Label;

// The due-date popup.
struct DueDateArea
{
    QFrame *Vadefrm = nullptr; // due-date popup
    Label *Label15 = nullptr;  // its day count; "999" until the first evaluation
};

} // namespace shell
