#pragma once

#include <QString>
#include <QStringList>

namespace devices {

// Whoever makes the sound: the machine's player in the programs, a recorder in the tests.
class SoundBackEnd
{
public:
    virtual ~SoundBackEnd() = default;
    // Starts playing the file and returns at once; a file or a device that is missing is no error.
    virtual void play(const QString &file) = 0;
    // The short warning sound of a refused key.
    virtual void beep() {}
};

// Plays short sounds without waiting for them. Nothing the caller does depends on whether the sound was heard.
class SoundPlayer
{
public:
    // Installs `backEnd` (nullptr: the machine's player again) and returns the one it replaces.
    static SoundBackEnd *install(SoundBackEnd *backEnd);
    static void playAsync(const QString &file);
    static void beep();
};

// The machine's player: `aplay` started detached when both it and the file exist, otherwise nothing; the beep is
// the windowing system's bell.
class SystemSound : public SoundBackEnd
{
public:
    void play(const QString &file) override;
    void beep() override;
};

// Keeps the files it was asked to play, for tests.
class RecordingSound : public SoundBackEnd
{
public:
    void play(const QString &file) override { m_played << file; }
    void beep() override { ++m_beeps; }
    const QStringList &played() const { return m_played; }
    int beeps() const { return m_beeps; }
    void clear()
    {
        m_played.clear();
        m_beeps = 0;
    }

private:
    QStringList m_played;
    int m_beeps = 0;
};

} // namespace devices
