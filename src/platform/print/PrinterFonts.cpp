/*
 * Maps the face a program asks for to the one that prints, and measures it in twips. The free
 * functions and MeasuredFont share one tiny image whose resolution makes a device unit a twip, so
 * their figures agree. MeasuredFont keeps font and metrics together for repeated use, while the
 * free functions build metrics at each call.
 */
#include "platform/print/PrinterFonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>

namespace print {

namespace {

const QString kSans = QStringLiteral("DejaVu Sans");
const QString kMono = QStringLiteral("DejaVu Sans Mono");

// A paint device at 1440 dots an inch: one device unit is one twip.
const QImage &twipDevice()
{
    // Only the resolution matters, so one pixel is enough. 1440 / 0.0254 rounds to 56693 dots per
    // metre, and a 10 point font is then about 200 units in size.
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_Mono);
        const int dotsPerMetre = qRound(1440 / 0.0254);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }();
    return device;
}

} // namespace

QString printedFace(const QString &asked)
{
    const QString name = asked.trimmed();
    // Tested before the installed families, so these names are replaced even where a face of that
    // name is installed. Spaces around the name and letter case don't matter.
    for (const QString &sans : {QStringLiteral("MS Sans Serif"), QStringLiteral("Arial")}) {
        if (name.compare(sans, Qt::CaseInsensitive) == 0)
            return kSans;
    }
    for (const QString &mono : {QStringLiteral("Courier New Tur"), QStringLiteral("Courier New")}) {
        if (name.compare(mono, Qt::CaseInsensitive) == 0)
            return kMono;
    }
    if (!name.isEmpty() && QFontDatabase::hasFamily(name))
        return name;
    return kSans;
}

QFont printFont(const QString &asked, double points, bool bold, bool underline, bool strikethrough)
{
    QFont font(printedFace(asked));
    // Qt accepts only point sizes above zero, hence the fallback to 10.
    font.setPointSizeF(points > 0 ? points : 10);
    font.setBold(bold);
    font.setUnderline(underline);
    font.setStrikeOut(strikethrough);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

// m_metrics is built from m_font, so m_font must stay declared before it.
MeasuredFont::MeasuredFont(const QString &asked, double points, bool bold, bool underline, bool strikethrough)
    : m_asked(asked), m_points(points), m_bold(bold), m_underline(underline), m_strikethrough(strikethrough),
      m_font(printFont(asked, points, bold, underline, strikethrough)), m_metrics(m_font, &twipDevice())
{
}

// Compares the settings as asked, not the resulting face: "arial" and "Arial" print alike but do
// not match, which only costs a rebuild.
bool MeasuredFont::matches(const QString &asked, double points, bool bold, bool underline, bool strikethrough) const
{
    return points == m_points && bold == m_bold && underline == m_underline && strikethrough == m_strikethrough
           && asked == m_asked;
}

double textWidthTwips(const QFont &font, const QString &text)
{
    return QFontMetricsF(font, &twipDevice()).horizontalAdvance(text);
}

double textHeightTwips(const QFont &font)
{
    return QFontMetricsF(font, &twipDevice()).height();
}

double ascentTwips(const QFont &font)
{
    return QFontMetricsF(font, &twipDevice()).ascent();
}

} // namespace print
