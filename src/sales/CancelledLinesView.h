#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

namespace shell {
struct CustomerListArea;
struct DataControlsArea;
struct JournalListArea;
struct ListViewsArea;
struct SharedState;
class WindowServices;
}

namespace sales {

// "Silinenler": while ticked the journal list shows the cancelled lines of every customer, newest first, in the
// customer grid's place, and the stock-level box is disabled. The view is behind a usage password of its own: the
// first entry sets it (stored hashed), a wrong one ends the program at once.
class CancelledLinesView : public QObject
{
public:
    CancelledLinesView(shell::ListViewsArea &views, shell::JournalListArea &journal, shell::CustomerListArea &customers,
                       shell::SharedState &state, shell::DataControlsArea &data, shell::WindowServices &window);

    static const QString kQuery;

    void SilinenChk_Click();
    bool isOpen() const { return m_open; }

private:
    // Whether the entry opens the view; a wrong entry has already ended the program.
    bool passwordAccepted();
    void untick();

    shell::ListViewsArea &m_views;
    shell::JournalListArea &m_journal;
    shell::CustomerListArea &m_customers;
    shell::SharedState &m_state;
    shell::DataControlsArea &m_data;
    shell::WindowServices &m_window;
    bool m_open = false;
    // What opening the view put aside, given back on closing it.
    QString m_savedSource;
    QVariantList m_savedParameters;
    float SavedGridHeight = 0;
    float SavedGridTop = 0;
};

} // namespace sales
