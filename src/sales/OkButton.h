#pragma once

#include <QObject>

namespace shell {
class Screen;
}

namespace sales {

class CollectionEntry;
class JournalLineActions;

// The OK button Command2 of the entry line. Every press disables it first, so a second tap cannot post the line
// twice; the amount boxes and the journal list enable it again. A routine that presses OK while it is disabled
// calls Command2_Click itself.
//
// In entry mode a press posts the line under the open receipt, taking the next receipt number first when none is
// open; "Bekleyin" and the wait pointer show while it runs.
class OkButton : public QObject
{
public:
    OkButton(shell::Screen &form, JournalLineActions &lineActions, CollectionEntry &collections);

    void Command2_Click();

private:
    void postEntryLine();

    shell::Screen &m_form;
    JournalLineActions &m_lineActions;
    CollectionEntry &m_collections;
};

} // namespace sales
