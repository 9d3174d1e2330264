/*
 * Starts the program on known cards, opens the entry line for one customer and one product, and
 * sends keys to its boxes. entryLine() has to run before chooseProduct(), which works on the
 * window it stores. type() passes each character through key(), and the sound recorder counts
 * beeps from construction to destruction.
 */
#include "EntryFixture.h"

#include "platform/db/controls/DataControl.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/ui/DBGrid.h"
#include "shell/TextBox.h"
#include "window/Form1.h"

#include <QApplication>
#include <QKeyEvent>

EntryFixture::EntryFixture()
{
    devices::SoundPlayer::install(&m_sound);
}

EntryFixture::~EntryFixture()
{
    // The form closes while the recorder is still installed; the recorder is then taken out
    // because it is destroyed with the fixture.
    closeForm();
    devices::SoundPlayer::install(nullptr);
}

window::Form1 &EntryFixture::entryLine()
{
    start();
    sql(file("Stok.mdb"), "INSERT INTO StokKartlar (StokKod, StokAdi, Barkod, Fiyat, Birim) VALUES "
                          "('E1', 'Elma', '869001', 100, 'KG'), ('S1', 'Su', '869002', 0, 'AD'), "
                          "('P1', 'Portakal', '', 12.75, 'KG')");
    sql(file("Cari.mdb"), "INSERT INTO CariKartlar (CariKod, Unvan, Gurup) VALUES ('K1', 'Kemal', 'Müşteri'), "
                          "('A1', 'Ali', 'Müşteri')");
    // Started again after the inserts, so that the window kept here opens with the cards on file.
    window = &start();
    window->show();
    window->activateWindow();
    QApplication::processEvents();
    window->CariGrid->hide();
    window->Text1.at(0)->setText(QStringLiteral("Kemal"));
    chooseProduct(QStringLiteral("Elma"));
    return *window;
}

void EntryFixture::chooseProduct(const QString &name)
{
    // The name goes into the criterion unchanged, so it must not contain an apostrophe.
    ASSERT_TRUE(window->StokData->Recordset()->FindFirst(QStringLiteral("StokAdi='") + name + QLatin1Char('\'')));
    window->Text1.at(1)->setText(name);
}

void EntryFixture::type(QWidget &box, const QString &text)
{
    if (!box.hasFocus())
        box.setFocus();
    // Only the period gets a real key code; other characters are carried by the event's text
    // alone.
    for (const QChar c : text)
        key(box, c == u'.' ? Qt::Key_Period : Qt::Key_unknown, QString(c));
}

void EntryFixture::key(QWidget &box, int qtKey, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
    QApplication::sendEvent(&box, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier, text);
    QApplication::sendEvent(&box, &release);
}
