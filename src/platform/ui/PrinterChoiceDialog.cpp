/*
 * Fills three drop-down lists from a box and turns the picked entries back into one text of three
 * parts joined by semicolons. The constructor selects the starting entries from the box's default
 * text, which has the same form. The static entry point builds the dialog, runs it modally and
 * reads the lists only after OK.
 */
#include "platform/ui/PrinterChoiceDialog.h"

#include "platform/print/PaperSizes.h"
#include "platform/ui/DialogMessages.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

namespace ui {

PrinterChoiceDialog::PrinterChoiceDialog(const ShownBox &box, QWidget *parent)
    : QDialog(parent), m_printer(new QComboBox(this)), m_paper(new QComboBox(this)), m_orientation(new QComboBox(this))
{
    setWindowTitle(box.title);
    // Parts missing from the default text read as empty, and a paper or orientation that is not a
    // number as 0, so a short default needs no check of its own.
    const QStringList start = box.defaultText.split(u';');
    m_printer->addItems(box.choices);
    // indexOf gives -1 for a printer that is not offered; raising it to 0 starts on the first
    // entry instead of on none.
    m_printer->setCurrentIndex(std::max<int>(0, int(box.choices.indexOf(start.value(0)))));
    for (const int number : print::paperNumbers()) {
        const print::Paper paper = *print::paperByNumber(number);
        // The paper number travels as the item's data, which findData and choice() read, so the
        // suffix shows in the list but never reaches the answer.
        m_paper->addItem(paper.landscape ? paper.name + QStringLiteral(" (yatay)") : paper.name, number);
    }
    m_paper->setCurrentIndex(std::max(0, m_paper->findData(start.value(1).toInt())));
    m_orientation->addItem(QStringLiteral("Dikey"), 1);
    m_orientation->addItem(QStringLiteral("Yatay"), 2);
    m_orientation->setCurrentIndex(std::max(0, m_orientation->findData(start.value(2).toInt())));

    auto *form = new QFormLayout(this);
    if (!box.prompt.isEmpty())
        form->addRow(new QLabel(box.prompt, this));
    form->addRow(QStringLiteral("Yazıcı"), m_printer);
    form->addRow(QStringLiteral("Kağıt"), m_paper);
    form->addRow(QStringLiteral("Yön"), m_orientation);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(DialogMessages::buttonText(vbOK));
    buttons->button(QDialogButtonBox::Cancel)->setText(DialogMessages::buttonText(vbCancel));
    // With no printer offered OK stays disabled, so the dialog can only be cancelled.
    buttons->button(QDialogButtonBox::Ok)->setEnabled(!box.choices.isEmpty());
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

QString PrinterChoiceDialog::choice() const
{
    return QStringLiteral("%1;%2;%3")
        .arg(m_printer->currentText())
        .arg(m_paper->currentData().toInt())
        .arg(m_orientation->currentData().toInt());
}

QString PrinterChoiceDialog::choose(const ShownBox &box, QWidget *parent)
{
    PrinterChoiceDialog dialog(box, parent);
    return dialog.exec() == QDialog::Accepted ? dialog.choice() : QString();
}

} // namespace ui
