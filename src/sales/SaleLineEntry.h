#pragma once

#include "core/posting/SaleLinePosting.h"

namespace shell {
class Screen;
}

namespace sales {

// The window's side of posting the entry line: it reads the controls into the posting's values, runs the posting,
// and shows what it wrote (the lists, the balance, the entry line made ready for the next line).
class SaleLineEntry
{
public:
    explicit SaleLineEntry(shell::Screen &form);

    // The entry line as the controls hold it now.
    SaleLineValues values() const;
    SaleLinePosting posting() const;
    // Throws PostingError when the line as it stands would be refused; writes nothing.
    void check() const;
    // Posts the line. A failure leaves every file, the entry line, the serial list and the identifiers as they
    // were, shows the failure box and puts the screen back (BusyState 0, OK usable). Returns whether it posted.
    bool PostSaleLine();

private:
    void showPosted(const SaleLinePosted &posted, const SaleLineValues &values);

    shell::Screen &m_form;
};

} // namespace sales
