#pragma once

#include "platform/ui/MessageService.h"

#include <QDialog>

class QComboBox;

namespace ui {

// The printer choice as the user sees it: the printers the box offers (system and PDF printers alike, which the
// system's own dialog cannot list), the paper and the orientation, starting on the box's default text
// "<printer>;<paper number>;<orientation>".
class PrinterChoiceDialog : public QDialog
{
public:
    PrinterChoiceDialog(const ShownBox &box, QWidget *parent);

    QString choice() const;

    // Shows the dialog modally; the choice, or "" when cancelled.
    static QString choose(const ShownBox &box, QWidget *parent);

private:
    QComboBox *m_printer;
    QComboBox *m_paper;
    QComboBox *m_orientation;
};

} // namespace ui
