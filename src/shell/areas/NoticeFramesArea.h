#pragma once

class QFrame;
class QGroupBox;

namespace shell {

class Label;

// The frames that tell the user to wait: while the screen is readied, and while FTP mode waits for the centre.
struct NoticeFramesArea
{
    QFrame *Frame5 = nullptr;         // please-wait frame, shown until the first activation ends
    Label *Label16 = nullptr;         // its text
    QGroupBox *BaglantiFrm = nullptr; // " Bağlantı Yok " (objectName "BağlantıFrm"): shown while FTP mode waits
    Label *Label14 = nullptr;         // its text
};

} // namespace shell
