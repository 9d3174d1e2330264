#include "shell/GridFonts.h"

#include "platform/ui/DBGrid.h"
#include "platform/ui/Waits.h"
#include "shell/ComboBox.h"
#include "shell/Form1.h"
#include "shell/Label.h"
#include "shell/OptionSettings.h"
#include "shell/TextBox.h"

#include <QCheckBox>
#include <QPushButton>

#include <array>
#include <optional>

namespace shell {

namespace {

constexpr double kJournalSmaller = 4;
// The narrow face the amount boxes and totals are shown in.
const QString kAmountFace = QStringLiteral("Agency FB");

std::array<ui::DBGrid *, 5> gridsOf(const Form1 &form)
{
    return {form.CariGrid, form.StokGrid, form.HareketGrid, form.FatGrid, form.CariDBGrid};
}

QFont withFace(QFont font, const QString &family, std::optional<double> size = {}, bool unbold = false)
{
    font.setFamily(family);
    if (size && *size > 0)
        font.setPointSizeF(*size);
    if (unbold)
        font.setBold(false);
    return font;
}

} // namespace

void ApplyGridFonts(Form1 &form)
{
    const QFont window = form.font();
    for (ui::DBGrid *grid : gridsOf(form)) {
        grid->setFont(withFace(grid->font(), window.family(), window.pointSizeF()));
        grid->setHeadFont(withFace(grid->HeadFont(), window.family(), window.pointSizeF()));
        ui::doEvents();
    }
    const double journal = window.pointSizeF() - kJournalSmaller;
    form.HareketGrid->setFont(withFace(form.HareketGrid->font(), window.family(), journal));
    form.HareketGrid->setHeadFont(withFace(form.HareketGrid->HeadFont(), window.family(), journal));
}

void ApplySavedFonts(Form1 &form)
{
    const OptionSettings settings;
    const QString name = settings.text(QStringLiteral("Font"), QStringLiteral("FontName"));
    if (name.isEmpty())
        return;
    QFont window = form.font();
    window.setFamily(name);
    if (const std::optional<float> size = settings.number(QStringLiteral("Font"), QStringLiteral("FontSize"), {});
        size && *size > 0)
        window.setPointSizeF(*size);
    form.setFont(window);
    const double windowSize = window.pointSizeF();

    for (ui::DBGrid *grid : {form.CariGrid, form.StokGrid}) {
        grid->setHeadFont(withFace(grid->HeadFont(), name, windowSize));
        grid->setFont(withFace(grid->font(), name, windowSize, true));
    }
    for (TextBox *box : form.findChildren<TextBox *>())
        box->setFont(withFace(box->font(), name, {}, true));
    for (TextBox *box : form.Text1)
        box->setFont(withFace(box->font(), name, windowSize));
    for (TextBox *box : form.Text2)
        box->setFont(withFace(box->font(), kAmountFace));
    for (Label *label : form.findChildren<Label *>())
        label->setFont(withFace(label->font(), name, {}, true));
    for (Label *label : {form.Label2, form.Label5})
        label->setFont(withFace(label->font(), kAmountFace));
    for (ui::DBGrid *grid : gridsOf(form)) {
        grid->setHeadFont(withFace(grid->HeadFont(), name));
        grid->setFont(withFace(grid->font(), name));
    }
    for (QPushButton *button : form.findChildren<QPushButton *>())
        button->setFont(withFace(button->font(), name, {}, true));
    for (QCheckBox *box : form.findChildren<QCheckBox *>())
        box->setFont(withFace(box->font(), name, {}, true));
    form.GurupCombo->setFont(withFace(form.GurupCombo->font(), name));
}

} // namespace shell
