#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

namespace shell {

struct BackupFrameArea;
struct ComponentsArea;
struct NoticeFramesArea;
struct OptionMenusArea;
class WindowServices;

// The main window's shut-down and its backups. Whatever closes the window, the query-unload steps store the window
// layout and the fixed-layout option, close the keyboard and keypad windows and write the exit backup onto C:.
// The settings item "Yedekle" opens the backup frame, whose "Yedekle" backs up onto the drive picked in Drive1.
//
// A backup that fails shows its reason in a message box and nothing else: the shut-down goes on and closes the
// window, the frame's button re-enables the window without "Yedeklendi.".
class ShutDown : public QObject
{
public:
    ShutDown(OptionMenusArea &options, BackupFrameArea &backupFrame, NoticeFramesArea &noticeFrames,
             ComponentsArea &components, WindowServices &window);

    void Form_QueryUnload();
    void Command10_Click(int index);
    void Yedek_Click();

    // Runs the backup onto the drive ("C:", "d:"); false when it failed, after its message.
    bool backUp(const QString &drive);
    // The entries of the drive box: "c: [<home>]" and one "<letter>: [<folder>]" per drive the path layer maps.
    static QStringList driveEntries();

private:
    OptionMenusArea &m_options;
    BackupFrameArea &m_backupFrame;
    NoticeFramesArea &m_noticeFrames;
    ComponentsArea &m_components;
    WindowServices &m_window;
};

} // namespace shell
