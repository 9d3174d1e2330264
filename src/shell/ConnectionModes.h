#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace shell {

struct ComponentsArea;
struct CustomerListArea;
struct DataControlsArea;
struct ListViewsArea;
struct NoticeFramesArea;
struct OptionMenusArea;
struct PrintPanelArea;
struct SharedState;
class WindowServices;

// The two connection modes of the sales screen and the receipt upload.
//
// Network mode ("Network Çalışma") moves the data folder to the central computer's share: the dialog asks for the
// host and the firm number, and every data control is bound to the new folder at once, as the start-up binds them
// (the last folder level made, missing files seeded), so that no posting writes to two database sets. A host or firm
// number that cannot name a folder is refused with a message and network mode stays off; a folder that cannot be
// bound is reported once and local mode comes back.
//
// FTP mode ("Ftp Çalışma") keeps the data local and uploads each printed receipt's CSV file. Its dialog asks for the
// server, user, password (masked) and folder; an empty, cancelled or unusable server, user or password, or a folder
// that could lead out of the server's tree, switches FTP mode off and stores an empty server. No folder is the
// server's root ("/"). The password is stored sealed. Unticking the item clears the stored server.
//
// The upload waits, without a time limit, for a connection (the no-connection frame shown, the window disabled),
// sends the file once, and deletes it only when the server confirmed that it stored it; anything else shows
// "Veri Gitmedi" and keeps the file.
class ConnectionModes : public QObject
{
public:
    // The items and buttons the modes switch, the transfer control, and the group list a new folder refills.
    struct Areas
    {
        OptionMenusArea &options;
        CustomerListArea &customers;
        ListViewsArea &views;
        PrintPanelArea &printPanel;
        NoticeFramesArea &noticeFrames;
        ComponentsArea &components;
        DataControlsArea &data;
        SharedState &state;
        WindowServices &window;
    };
    // Binds every data control to the current DataPath as the start-up binds them; throws naming what failed.
    using Rebind = std::function<void()>;

    ConnectionModes(const Areas &areas, Rebind rebind);

    void OnLine_Click();
    void FtpVar_Click();
    // Binds the data controls to DataPath, refills the group combos and enables the invoice button exactly while
    // network mode is off. A whole rebinding leaves BusyState at 99 until the next routine that sets 0; one that
    // fails half way leaves 0, so that no list stays quiet for good.
    void BindDataControls();
    // Sends "C:\" + name; `name` is the receipt file's name without folder.
    void UploadReceiptFile(const QString &name);
    // Runs events until the transfer control has finished its transfer.
    void WaitInet();
    void Inet1_StateChanged(int state);

    // A host as the network dialog accepts it once cleaned: letters, digits, ".", "-".
    static bool isHostName(const QString &host);

    // What the connection wait asks; tests replace the system's answer.
    void setConnectionCheck(std::function<bool()> connected) { m_connected = std::move(connected); }

private:
    bool bindTo(const QString &dataPath);
    void switchNetworkOff();
    void fillGroupCombo();
    void waitForConnection();

    const Areas m_areas;
    const Rebind m_rebind;
    std::function<bool()> m_connected;
};

} // namespace shell
