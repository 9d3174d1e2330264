#pragma once

#include "ActivatedFixture.h"

#include "platform/devices/SoundPlayer.h"

#include <QString>

namespace window {
class Form1;
}

// A started program with two customers and three products, shown and active, the entry line open for the customer
// "Kemal" (the customer list hidden) on the product "Elma" (list price 100), and refused keys counted.
class EntryFixture : public ActivatedFixture
{
public:
    EntryFixture();
    ~EntryFixture() override;

    QString file(const char *name) const { return dataFolder() + QLatin1Char('/') + QString::fromLatin1(name); }
    window::Form1 &entryLine();
    // Moves the product list to the card of that name and puts the name into the product box.
    void chooseProduct(const QString &name);
    // Each character as a key press into the box, which gets the focus first unless it has it.
    void type(QWidget &box, const QString &text);
    void key(QWidget &box, int qtKey, const QString &text = {});
    int beeps() const { return m_sound.beeps(); }

    window::Form1 *window = nullptr;

private:
    devices::RecordingSound m_sound;
};
