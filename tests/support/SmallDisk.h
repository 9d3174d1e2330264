#pragma once

#include <QString>

// A small tmpfs mounted on a folder for the life of the object, which a test can fill to stand for a full disk.
// Mounting needs the right to mount (root, or a mount namespace); where it is refused, mounted() is false and the
// test skips, leaving the fault-hook variant of it to run.
class SmallDisk
{
public:
    explicit SmallDisk(const QString &folder, int kibibytes = 1024);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return m_mounted; }
    QString folder() const { return m_folder; }
    QString why() const { return m_why; }
    // Writes a filler file until the disk refuses more, then gives `leftKib` KiB of it back: a writer then meets
    // the full disk at whichever write needs more than that.
    void fill(int leftKib = 0) const;
    // Removes the filler: the disk has room again.
    void removeFiller() const;

private:
    QString m_folder;
    QString m_why;
    bool m_mounted = false;
};
