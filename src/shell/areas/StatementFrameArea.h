#pragma once

#include <vector>

class QGroupBox;
class QPushButton;

namespace ui {
class DBGrid;
}

namespace shell {

// The account statement shown on screen.
struct StatementFrameArea
{
    QGroupBox *CariFrame = nullptr;     // account statement shown on screen
    ui::DBGrid *CariDBGrid = nullptr;   // DataTmp: the account statement, in CariFrame
    std::vector<QPushButton *> CariCmd; // statement frame: 0 "Kapat", 1 "Yazdır"
};

} // namespace shell
