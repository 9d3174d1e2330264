#pragma once

#include <QFont>
#include <QString>

#include <optional>

namespace ui {

// The font dialog's flags as the programs pass them: the printer's fonts, or screen and printer fonts. On Linux
// the printer uses the fonts the screen has, so both list every installed face; flags 2 offers only scalable ones.
inline constexpr int cdlCFPrinterFonts = 2;
inline constexpr int cdlCFBoth = 3;

// A font as the forms code handles it: a face name, a size in points and the bold flag.
struct FontSpec
{
    QString name;
    double size = 0;
    bool bold = false;

    bool operator==(const FontSpec &) const = default;
};

// What a font dialog was asked to show: the font it starts on and its flags.
struct FontRequest
{
    FontSpec preset;
    int flags = 0;
};

// Whoever answers the font dialogs: the real dialog in the programs, a script in the tests.
class FontDialogHandler
{
public:
    virtual ~FontDialogHandler() = default;
    // The font the user chose; nullopt when the dialog was cancelled.
    virtual std::optional<FontSpec> chooseFont(const FontRequest &request) = 0;
};

// The one way font dialogs are shown. With no handler installed the real dialog answers.
class FontDialogService
{
public:
    // Installs `handler` (nullptr: the real dialog again) and returns the one it replaces.
    static FontDialogHandler *install(FontDialogHandler *handler);
    static FontDialogHandler &current();
};

// Shows the font dialog; nullopt when the user cancels it.
std::optional<FontSpec> ShowFont(const FontRequest &request);

// Answers with Qt's font dialog over the active window.
class QtFontDialog : public FontDialogHandler
{
public:
    std::optional<FontSpec> chooseFont(const FontRequest &request) override;
};

// The installed face that stands for `name`: the face itself when it is installed (in its installed spelling),
// a free look-alike for a few faces of the original platform that are never installed here ("Agency FB" becomes
// a narrow sans face), otherwise the face the system's font matching picks as nearest. "" stays "".
QString installedFace(const QString &name);

// `base` with the face the FontSpec names (as installedFace gives it), its size (when above 0) and its bold flag.
QFont fontOf(const FontSpec &spec, QFont base = {});

} // namespace ui
