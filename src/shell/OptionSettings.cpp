/*
 * Keeps option values as text in the settings store under one application name and links menu
 * items to their stored state. Reads go through text and writes through saveText; boolean and
 * number convert what text returns and turn a conversion error into an empty result. restore and
 * store look an item up by its object name in the table from switches, so renaming an item without
 * its table row cuts it off from its stored value.
 */
#include "shell/OptionSettings.h"

#include "platform/io/SettingsStore.h"
#include "platform/io/WinPath.h"
#include "platform/vb/Conversion.h"

#include <QAction>

namespace shell {

OptionSettings::OptionSettings(QString application)
    : m_application(application.isEmpty() ? io::exeName() : std::move(application))
{
}

QString OptionSettings::text(const QString &section, const QString &key, const QString &defaultValue) const
{
    return io::GetSetting(m_application, section, key, defaultValue);
}

void OptionSettings::saveText(const QString &section, const QString &key, const QString &value) const
{
    io::SaveSetting(m_application, section, key, value);
}

std::optional<bool> OptionSettings::boolean(const QString &section, const QString &key, bool defaultValue) const
{
    // The default is handed over as text, so it takes the same conversion as a stored value.
    const QString stored = text(section, key, defaultValue ? QStringLiteral("True") : QStringLiteral("False"));
    try {
        return vb::CBool(stored);
    } catch (const vb::ConversionError &) {
        return std::nullopt;
    }
}

void OptionSettings::saveBoolean(const QString &section, const QString &key, bool value) const
{
    // Fixed English words whatever the user's language, the same two that boolean passes as its
    // defaults.
    saveText(section, key, value ? QStringLiteral("True") : QStringLiteral("False"));
}

std::optional<float> OptionSettings::number(const QString &section, const QString &key,
                                            const QString &defaultValue) const
{
    // The default is converted too, so a default that is no number also ends in nullopt.
    const QString stored = text(section, key, defaultValue);
    try {
        return vb::CSng(stored);
    } catch (const vb::ConversionError &) {
        return std::nullopt;
    }
}

const std::vector<OptionSettings::Switch> &OptionSettings::switches()
{
    // Built on the first call and kept until the program ends, so the pointers switchFor hands out
    // stay valid. Section and key need not follow the item's name: Fiyat2 is kept in the section
    // FiyatSabit, and AraVer in Size.
    static const std::vector<Switch> table = {
        {QStringLiteral("A5"), QStringLiteral("A5"), QStringLiteral("A5"), false},
        {QStringLiteral("AraVer"), QStringLiteral("Size"), QStringLiteral("AraVer"), true},
        {QStringLiteral("AySil"), QStringLiteral("AySil"), QStringLiteral("AySil"), false},
        {QStringLiteral("Efatura80cm"), QStringLiteral("Efatura80cm"), QStringLiteral("Efatura80cm"), false},
        {QStringLiteral("Fiyat2"), QStringLiteral("FiyatSabit"), QStringLiteral("Fiyat2"), false},
        {QStringLiteral("FiyatSabit"), QStringLiteral("FiyatSabit"), QStringLiteral("FiyatSabit"), false},
        {QStringLiteral("SecimTamam"), QStringLiteral("Size"), QStringLiteral("SecimTamam"), false},
        {QStringLiteral("Silme"), QStringLiteral("Size"), QStringLiteral("Silme"), true},
        {QStringLiteral("Stoklu"), QStringLiteral("Stoklu"), QStringLiteral("Stoklu"), false},
        {QStringLiteral("BarkodOku"), QStringLiteral("Tablet"), QStringLiteral("BarkodOku"), false},
    };
    return table;
}

const OptionSettings::Switch *OptionSettings::switchFor(const QString &item)
{
    for (const Switch &entry : switches()) {
        // The match is exact, including case: "stoklu" would not find the row for "Stoklu".
        if (entry.item == item)
            return &entry;
    }
    return nullptr;
}

void OptionSettings::restore(QAction &item) const
{
    const Switch *entry = switchFor(item.objectName());
    if (!entry)
        return;
    // The condition asks whether a value was read, not whether it is true, so a stored False
    // enters as well and clears the check mark. setChecked does not raise triggered, the signal on
    // which OptionMenus stores an item, so restoring writes nothing back through it.
    if (const std::optional<bool> on = boolean(entry->section, entry->key, entry->defaultValue))
        item.setChecked(*on);
}

void OptionSettings::store(const QAction &item) const
{
    // An item without a row in the table is passed over and nothing is written.
    if (const Switch *entry = switchFor(item.objectName()))
        saveBoolean(entry->section, entry->key, item.isChecked());
}

} // namespace shell
