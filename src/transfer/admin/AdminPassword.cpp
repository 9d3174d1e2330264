/*
 * Checks, validates and stores the administrator password held in one settings entry. The entry is
 * read afresh on each question, so a change takes effect at once. matches also writes: it replaces
 * a stored value that needs a new hash.
 */
#include "transfer/admin/AdminPassword.h"

#include "platform/io/PasswordHash.h"
#include "platform/io/SettingsStore.h"

namespace transfer {

namespace {
const QString kApplication = QStringLiteral("Tablet");
const QString kSection = QStringLiteral("Aktar");
const QString kKey = QStringLiteral("Sifre");

QString stored()
{
    return io::GetSetting(kApplication, kSection, kKey);
}
} // namespace

bool AdminPassword::isSet()
{
    return !stored().isEmpty();
}

bool AdminPassword::matches(const QString &typed)
{
    const QString value = stored();
    // An empty entry or empty input is refused before the hash is consulted, so an unset password
    // matches nothing.
    if (value.isEmpty() || typed.isEmpty() || !io::verifyPassword(value, typed))
        return false;
    // Only now is the typed text known to be the password, so only now can a fresh hash be made
    // from it.
    if (io::needsRehash(value))
        io::SaveSetting(kApplication, kSection, kKey, io::hashPassword(typed));
    return true;
}

QString AdminPassword::newPasswordProblem(const QString &first, const QString &second)
{
    if (first.size() != kLength)
        return QStringLiteral("Şifre %1 karakter olmalı.").arg(kLength);
    // Compared by code unit, so letters such as "ş" or "ı" are refused. Checking the first entry
    // is enough, since the second must equal it below.
    for (const QChar c : first)
        if (!((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')))
            return QStringLiteral("Şifre yalnız küçük harf (a-z) ve rakam içerebilir.");
    if (first != second)
        return QStringLiteral("İki giriş aynı değil.");
    return {};
}

void AdminPassword::store(const QString &password)
{
    io::SaveSetting(kApplication, kSection, kKey, io::hashPassword(password));
}

} // namespace transfer
