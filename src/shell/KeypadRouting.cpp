/*
 * Hands a value keyed into the hidden box to one entry-line box and clears the hidden box for the
 * next value. The constructor ties Text3's textChanged signal to Text3_Change, which finds the
 * destination with targetBox and may lower a quantity to the figure stockOnHand reads from the
 * product recordset. Clearing Text3 at the end raises the signal once more, and the check for
 * empty text ends that second run.
 */
#include "shell/KeypadRouting.h"

#include "common/InputTargets.h"
#include "platform/db/controls/DataControl.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/vb/Conversion.h"
#include "shell/ProgramState.h"
#include "shell/TextBox.h"
#include "shell/areas/DataControlsArea.h"
#include "shell/areas/EntryLineArea.h"
#include "shell/areas/OptionMenusArea.h"
#include "shell/areas/TouchInputArea.h"

#include <QAction>

#include <cmath>
#include <optional>

namespace shell {

namespace {

// The current product's stock on hand, when there is a current product and it has a value.
std::optional<QVariant> stockOnHand(db::DataControl &products)
{
    if (!products.hasRecordset())
        return std::nullopt;
    const auto rows = products.Recordset();
    // A field can be read only on a current row; a recordset that is closed or stands before the
    // first or past the last row gives no figure, and the quantity then passes uncut.
    if (!rows->isOpen() || rows->Bof() || rows->Eof())
        return std::nullopt;
    const QVariant onHand = rows->value(QStringLiteral("KalanB"));
    if (onHand.isNull() || !onHand.isValid() || !vb::IsNumeric(onHand))
        return std::nullopt;
    return onHand;
}

} // namespace

TextBox *targetBox(const std::vector<TextBox *> &boxes, double index)
{
    // The first test is a negated >= so that NaN is rejected as well. An index of 1.5 fails the
    // floor test, and in a group of four boxes 3 is accepted and 4 is not.
    if (!(index >= 0) || index != std::floor(index) || index >= double(boxes.size()))
        return nullptr;
    return boxes.at(std::size_t(index));
}

KeypadRouting::KeypadRouting(TouchInputArea &touchInput, EntryLineArea &entry, OptionMenusArea &options,
                             DataControlsArea &data)
    : m_touchInput(touchInput), m_entry(entry), m_options(options), m_data(data)
{
    connect(m_touchInput.Text3, &QLineEdit::textChanged, this, [this] { Text3_Change(); });
}

void KeypadRouting::Text3_Change()
{
    const QString value = m_touchInput.Text3->text();
    if (value.isEmpty())
        return;
    const float target = program().InputTarget;
    if (TextBox *box = targetBox(m_entry.Text2, target)) {
        QString passed = value;
        // With 5 on hand, a keyed 8 becomes 5, while 5 or 3 passes as typed. Text that is not
        // numeric skips the comparison, so CDbl is not called on it.
        if (target == common::input::kQuantityBox && m_options.Stoklu->isChecked() && vb::IsNumeric(value)) {
            const std::optional<QVariant> onHand = stockOnHand(*m_data.StokData);
            if (onHand && vb::CDbl(value) > vb::CDbl(*onHand))
                passed = vb::CStr(*onHand);
        }
        box->setText(passed);
    }
    // Emptied even when no box matched; otherwise keying the same value again would be no change
    // and raise no signal.
    m_touchInput.Text3->setText(QString());
}

} // namespace shell
