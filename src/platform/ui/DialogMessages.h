#pragma once

#include "platform/ui/MessageService.h"

namespace ui {

// Answers boxes with real modal dialogs (QMessageBox, QInputDialog) in Turkish, over the active window.
class DialogMessages : public MessageHandler
{
public:
    int showMessage(const ShownBox &box) override;
    QString showInput(const ShownBox &box) override;

    // The caption of an answer's button ("Tamam", "İptal", ...).
    static QString buttonText(int answer);
};

} // namespace ui
