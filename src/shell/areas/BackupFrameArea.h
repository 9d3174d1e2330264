#pragma once

#include <vector>

class QComboBox;
class QGroupBox;
class QPushButton;

namespace shell {

// The backup frame.
struct BackupFrameArea
{
    QGroupBox *Frame1 = nullptr;          // " Yedekle ": the backup frame, shown by the settings item "Yedekle"
    QComboBox *Drive1 = nullptr;          // its drive box: "c: [<folder>]" and every mapped drive
    std::vector<QPushButton *> Command10; // 0 "Kapat", 1 "Yedekle"
};

} // namespace shell
