/*
 * Decides for a single key press which character code an entry box takes, where 0 drops the key.
 * The filters keep no state between calls; where one looks at the box, it sees the text as it
 * stood before the key.
 */
#include "shell/KeyFilters.h"

#include "common/KeyCodes.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"
#include "platform/vb/TurkishCase.h"

#include <QLineEdit>

namespace shell {

namespace {

bool swallowedControlKey(int code)
{
    switch (code) {
    case 1:
    case 7:
    case 14:
    case 16:
    case 19:
    case 20:
        return true;
    default:
        return false;
    }
}

bool wordStart(const QString &text, int selStart, bool slashCounts)
{
    if (selStart <= 0)
        return true;
    // The end of the whole text is tested here, wherever the caret stands.
    if (text.endsWith(u'.') || (slashCounts && text.endsWith(u'/')))
        return true;
    // The size test keeps at() in range; everything below "!" is a blank or control character.
    return selStart <= text.size() && text.at(selStart - 1) < QChar(u'!');
}

} // namespace

int ProperCaseKey(const QString &text, int selStart, int &keyAscii)
{
    if (swallowedControlKey(keyAscii)) {
        keyAscii = 0;
        return 0;
    }
    if (keyAscii <= 0 || keyAscii > 255)
        return keyAscii;
    static const QString smalls = QStringLiteral("ğüşiıöç");
    static const QString capitals = QStringLiteral("ĞÜŞİIÖÇ");
    const QString c = vb::Chr(keyAscii);
    const qsizetype turkish = smalls.indexOf(c);
    // Must come before the ASCII range: "i" is at index 3 and gives "İ", whereas subtracting 32
    // would give "I".
    if (turkish >= 0)
        return wordStart(text, selStart, false) ? vb::Asc(capitals.mid(turkish, 1)) : keyAscii;
    if (keyAscii >= 'a' && keyAscii <= 'z')
        return wordStart(text, selStart, true) ? keyAscii - 32 : keyAscii;
    return keyAscii;
}

int ProperCaseKey(const QLineEdit &box, int &keyAscii)
{
    return ProperCaseKey(box.text(), box.cursorPosition(), keyAscii);
}

int RejectWildcardKey(int keyAscii)
{
    return keyAscii == '*' || keyAscii == '?' || keyAscii == '!' ? 0 : keyAscii;
}

int LowerCaseKey(int keyAscii)
{
    if (keyAscii < 32 || keyAscii > 255)
        return keyAscii;
    return vb::Asc(vb::LCase(vb::Chr(keyAscii)));
}

int AmountKey(const QString &text, int keyAscii)
{
    using common::keys::kBackspace;
    if (keyAscii == '.')
        keyAscii = ',';
    if (keyAscii == '-' || keyAscii == '+')
        return 0;
    if (keyAscii == kBackspace)
        return keyAscii;
    // The full stop has become a comma by now, so "12" and "." are tested as "12,". The key is
    // tested at the end of the text even when the caret is elsewhere.
    return vb::IsNumeric(text + vb::Chr(keyAscii)) ? keyAscii : 0;
}

} // namespace shell
