#pragma once

#include <QFont>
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

} // namespace print
