#include "shell/GridFonts.h"

#include "platform/ui/DBGrid.h"
#include "platform/ui/FontDialogs.h"
#include "platform/ui/Waits.h"
#include "shell/ComboBox.h"
#include "shell/Label.h"
#include "shell/OptionSettings.h"
#include "shell/Screen.h"
#include "shell/TextBox.h"

#include <QCheckBox>
#include <QPushButton>

#include <algorithm>
#include <optional>

namespace shell {

namespace {

constexpr double kJournalSmaller = 4;
constexpr double kSmallestPoints = 1;
// The narrow face the amount boxes and totals are shown in.
const QString kAmountFace = QStringLiteral("Agency FB");

// The controls of the given kind that belong to the main window itself, not to a window it owns.
template <typename Control>
QList<Control *> controlsOf(Screen &form)
{
    QList<Control *> result;
    for (Control *control : form.findChildren<Control *>()) {
        if (control->window() == &form)
            result << control;
    }
    return result;
}

// The labels of the window: its captions, not the labels Qt composes other controls from (they have no name)
// nor the picture boxes.
QList<QLabel *> labelsOf(Screen &form)
{
    QList<QLabel *> result;
    for (QLabel *label : controlsOf<QLabel>(form)) {
        const QString name = label->objectName();
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_"))
            && std::find(form.Picture2.begin(), form.Picture2.end(), label) == form.Picture2.end())
            result << label;
    }
    return result;
}

// Sets a control's face (an installed one), and its size when given; optionally takes bold away.
template <typename Control>
void setFace(Control &control, const QString &face, std::optional<double> size = {}, bool unbold = false)
{
    QFont font = control.font();
    font.setFamily(face);
    if (size && *size > 0)
        font.setPointSizeF(*size);
    if (unbold)
        font.setBold(false);
    control.setFont(font);
}

void setHeadFace(ui::DBGrid &grid, const QString &face, std::optional<double> size = {})
{
    QFont font = grid.HeadFont();
    font.setFamily(face);
    if (size && *size > 0)
        font.setPointSizeF(*size);
    grid.setHeadFont(font);
}

} // namespace

void ApplyGridFonts(Screen &form)
{
    const ui::FontSpec window = form.WindowFont;
    const QString face = ui::installedFace(window.name);
    // The journal's grid is set in its smaller size at once: a first pass at the window's size would lay out its
    // million rows twice, for a size nobody sees.
    const double journal = std::max(window.size - kJournalSmaller, kSmallestPoints);
    for (ui::DBGrid *grid : controlsOf<ui::DBGrid>(form)) {
        const double size = grid == form.HareketGrid ? journal : window.size;
        setFace(*grid, face, size);
        setHeadFace(*grid, face, size);
        ui::doEvents();
    }
    setFace(*form.HareketGrid, face, journal);
    setHeadFace(*form.HareketGrid, face, journal);
}

void ApplySavedFonts(Screen &form)
{
    const OptionSettings settings;
    ui::FontSpec &window = form.WindowFont;
    const QString name = settings.text(QStringLiteral("Font"), QStringLiteral("FontName"));
    if (!name.isEmpty()) {
        window.name = ui::installedFace(name);
        // A size that is no positive number leaves the size the window font has.
        const std::optional<float> size = settings.number(QStringLiteral("Font"), QStringLiteral("FontSize"), {});
        if (size && *size > 0)
            window.size = *size;
    }

    for (ui::DBGrid *grid : {form.CariGrid, form.StokGrid}) {
        setHeadFace(*grid, window.name, window.size);
        setFace(*grid, window.name, window.size, true);
    }
    // The window font is a new font of that face and size, not bold.
    window = ui::FontSpec{window.name, window.size, false};
    const QString face = window.name;
    const QString amountFace = ui::installedFace(kAmountFace);

    for (TextBox *box : controlsOf<TextBox>(form))
        setFace(*box, face, {}, true);
    for (int i : {0, 1})
        setFace(*form.Text1.at(i), face, window.size);
    for (TextBox *box : form.Text2)
        setFace(*box, amountFace);
    for (QLabel *label : labelsOf(form))
        setFace(*label, face, {}, true);
    for (Label *label : {form.Label2, form.Label5})
        setFace(*label, amountFace);
    for (ui::DBGrid *grid : controlsOf<ui::DBGrid>(form)) {
        setHeadFace(*grid, face);
        setFace(*grid, face);
    }
    for (QCheckBox *box : controlsOf<QCheckBox>(form))
        setFace(*box, face, {}, true);
    for (QPushButton *button : controlsOf<QPushButton>(form))
        setFace(*button, face, {}, true);
    setFace(*form.GurupCombo, face);
}

} // namespace shell
