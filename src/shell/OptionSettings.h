#pragma once

#include <QString>

#include <optional>
#include <vector>

class QAction;

namespace shell {

// The sales program's own values in the settings store (application = the executable's name, so each terminal's
// copy keeps its own options), read with their defaults. A stored text that does not convert reads as "no value":
// the caller then keeps what it had, as the first activation does with an unreadable option.
class OptionSettings
{
public:
    // An on/off option of the settings popup: the item's name, where its state is kept, and its default.
    struct Switch
    {
        QString item;
        QString section;
        QString key;
        bool defaultValue;
    };

    explicit OptionSettings(QString application = {});

    const QString &application() const { return m_application; }

    QString text(const QString &section, const QString &key, const QString &defaultValue = {}) const;
    void saveText(const QString &section, const QString &key, const QString &value) const;

    // "True"/"False" (or a number); nullopt when the stored text is no Boolean.
    std::optional<bool> boolean(const QString &section, const QString &key, bool defaultValue) const;
    void saveBoolean(const QString &section, const QString &key, bool value) const;

    // A single-precision number in the Turkish notation; nullopt when the stored text is no number.
    std::optional<float> number(const QString &section, const QString &key, const QString &defaultValue) const;

    // Every on/off option of the settings popup with its key and default.
    static const std::vector<Switch> &switches();
    // The switch of an item by name; nullptr for an item that is not one.
    static const Switch *switchFor(const QString &item);

    // Checks the item as stored; a value that is no Boolean leaves the item as it is.
    void restore(QAction &item) const;
    // Stores the item's current check state.
    void store(const QAction &item) const;

private:
    QString m_application;
};

} // namespace shell
