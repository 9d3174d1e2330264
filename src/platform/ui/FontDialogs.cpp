/*
 * Lets the user pick a font through a replaceable handler and converts between FontSpec and QFont.
 * ShowFont asks the current handler, which is QtFontDialog unless another was installed. The
 * dialog's starting font goes through fontOf, which in turn uses installedFace to settle on a face
 * this machine can show.
 */
#include "platform/ui/FontDialogs.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>

#include <iterator>

namespace ui {

namespace {

FontDialogHandler *&installed()
{
    static FontDialogHandler *handler = nullptr;
    return handler;
}

struct StandIn
{
    const char *face;
    const char *lookAlike;
};

// Faces the screens name that no Linux machine has, with the free face of the same build that the install script
// provides.
constexpr StandIn kStandIns[] = {
    {"Agency FB", "Liberation Sans Narrow"},
};

} // namespace

FontDialogHandler *FontDialogService::install(FontDialogHandler *handler)
{
    FontDialogHandler *previous = installed();
    // Only the pointer is kept, so the handler must outlive its installation; putting the returned
    // one back restores the earlier state.
    installed() = handler;
    return previous;
}

FontDialogHandler &FontDialogService::current()
{
    if (FontDialogHandler *handler = installed())
        return *handler;
    static QtFontDialog dialog;
    return dialog;
}

std::optional<FontSpec> ShowFont(const FontRequest &request)
{
    return FontDialogService::current().chooseFont(request);
}

std::optional<FontSpec> QtFontDialog::chooseFont(const FontRequest &request)
{
    // Without a face name the whole preset is passed over, its size and bold flag included.
    const QFont start = request.preset.name.isEmpty() ? QApplication::font() : fontOf(request.preset);
    QFontDialog::FontDialogOptions options;
    // Compared as a whole value, not as a bit: cdlCFBoth is 3 and contains bit 2, but must not
    // narrow the list.
    if (request.flags == cdlCFPrinterFonts)
        options |= QFontDialog::ScalableFonts;
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, start, QApplication::activeWindow(), QStringLiteral("Yazı Tipi"),
                                              options);
    if (!ok)
        return std::nullopt;
    // A font given in pixels has no point size; its size as shown is the one to keep.
    const double size = chosen.pointSizeF() > 0 ? chosen.pointSizeF() : QFontInfo(chosen).pointSizeF();
    return FontSpec{chosen.family(), size, chosen.bold()};
}

QString installedFace(const QString &name)
{
    if (name.isEmpty())
        return name;
    const QStringList families = QFontDatabase::families();
    for (const QString &family : families) {
        if (family.compare(name, Qt::CaseInsensitive) == 0)
            return family;
    }
    // Reached only when the face itself isn't installed. The look-alike must be installed too,
    // otherwise the system's matching below decides.
    for (const StandIn &standIn : kStandIns) {
        if (name.compare(QLatin1String(standIn.face), Qt::CaseInsensitive) == 0
            && families.contains(QLatin1String(standIn.lookAlike), Qt::CaseInsensitive))
            return QString::fromLatin1(standIn.lookAlike);
    }
    return QFontInfo(QFont(name)).family();
}

QFont fontOf(const FontSpec &spec, QFont base)
{
    if (!spec.name.isEmpty())
        base.setFamily(installedFace(spec.name));
    if (spec.size > 0)
        base.setPointSizeF(spec.size);
    // Unlike face and size, the bold flag has no unset state: a default FontSpec turns a bold base
    // regular.
    base.setBold(spec.bold);
    return base;
}

} // namespace ui
