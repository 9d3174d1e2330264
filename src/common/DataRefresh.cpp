/*
 * Puts data controls on a wanted row and keeps the list of loaded windows. StandOnRow tries the
 * cheapest way first: the current row, then a search of the rows at hand, then a full re-read
 * through BofEof. The window functions share one static list of guarded pointers.
 */
#include "common/DataRefresh.h"

#include "core/base/RowRefresh.h"
#include "platform/db/controls/DataControl.h"
#include "platform/db/jet/SqlQuote.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/ui/Waits.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace common {

void BofEof(db::DataControl &BEdata)
{
    core::BofEof(BEdata, ui::doEvents);
}

void StandOnRow(db::DataControl &data, const QString &field, const QString &code)
{
    std::shared_ptr<db::Recordset> rows = data.Recordset();
    bool there = false;
    try {
        there = !rows->Bof() && !rows->Eof() && rows->value(field).toString() == code;
    } catch (const db::DatabaseError &) {
        // The current row was deleted by another program: it is not read again.
    }
    // A failed read leaves this false, so a deleted current row goes on to the search.
    if (there)
        return;
    const QString criteria = field + QLatin1Char('=') + db::quote(code);
    if (rows->RecordCount() > 0 && rows->FindFirst(criteria))
        return;
    BofEof(data);
    // Fetched again because the refresh may have given the control another recordset.
    rows = data.Recordset();
    if (rows->RecordCount() > 0)
        rows->FindFirst(criteria);
}

namespace {
std::vector<QPointer<QWidget>> &loadedForms()
{
    static std::vector<QPointer<QWidget>> forms;
    return forms;
}
} // namespace

void markFormLoaded(QWidget *window)
{
    // Keeps a window that loads twice from being listed twice.
    if (!IsFormLoaded(window))
        loadedForms().emplace_back(window);
}

void markFormUnloaded(QWidget *window)
{
    auto &forms = loadedForms();
    // Also sweeps out the entries of windows already destroyed.
    std::erase_if(forms, [window](const QPointer<QWidget> &w) { return w.isNull() || w.data() == window; });
}

bool IsFormLoaded(const QWidget *window)
{
    for (const QPointer<QWidget> &w : loadedForms()) {
        // Without the null test, asking about a null window would match a destroyed one's entry.
        if (!w.isNull() && w.data() == window)
            return true;
    }
    return false;
}

} // namespace common
