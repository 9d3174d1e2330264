#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QString>

namespace print {

// The face that prints for a face the programs ask for. The faces of the original platform are never installed
// here, and the replacements must carry the Turkish letters: "MS Sans Serif" and "Arial" print in DejaVu Sans,
// "Courier New Tur" and "Courier New" in DejaVu Sans Mono. Any other installed face prints as itself; a face that
// is not installed prints in DejaVu Sans.
QString printedFace(const QString &asked);

// The font as it prints: the printed face, the size in points, the effects. Hinting is off, so a width measured
// here is the width the text takes on every device (a right-aligned figure ends exactly at its edge).
QFont printFont(const QString &asked, double points, bool bold, bool underline, bool strikethrough);

// Measures in twips, from the font's own outlines at 1440 units an inch.
double textWidthTwips(const QFont &font, const QString &text);
double textHeightTwips(const QFont &font);
double ascentTwips(const QFont &font);

// A font as it prints with its measures, made once for the many texts a page prints in the same font: building
// the font and its metrics again for every measure costs more than measuring.
class MeasuredFont
{
public:
    MeasuredFont(const QString &asked, double points, bool bold, bool underline, bool strikethrough);

    // Whether this is the font those settings print in.
    bool matches(const QString &asked, double points, bool bold, bool underline, bool strikethrough) const;

    const QFont &font() const { return m_font; }
    // The face that prints (printedFace of the face asked).
    QString face() const { return m_font.family(); }
    double width(const QString &text) const { return m_metrics.horizontalAdvance(text); }
    double height() const { return m_metrics.height(); }
    double ascent() const { return m_metrics.ascent(); }

private:
    QString m_asked;
    double m_points;
    bool m_bold;
    bool m_underline;
    bool m_strikethrough;
    QFont m_font;
    QFontMetricsF m_metrics;
};

} // namespace print
