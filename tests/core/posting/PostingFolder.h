#pragma once

#include "core/base/YearlyNumbers.h"
#include "platform/db/controls/DataControl.h"
#include "support/TempHome.h"

#include <QString>

#include <memory>

class SmallDisk;

// A tablet's data folder under a temporary home, each file a copy of its shipped template (the payment cards "=100",
// "=150", "=500", "=600" and the invoice-VAT card "=110" on file as the template has them), and the yearly numbers
// of its Index.mdb bound as the program binds them. What a posting needs from a window is given to it as values.
class PostingFolder
{
public:
    PostingFolder();
    // The data folder on a small tmpfs of that size, where the test may mount one (see SmallDisk); disk() tells.
    explicit PostingFolder(int smallDiskKib);
    ~PostingFolder();

    QString folder() const;
    QString file(const char *name) const;
    void sql(const char *name, const QString &statement) const;
    // The first row of a query as "a|b|c" ("<null>" for Null, "" when there is no row).
    QString row(const char *name, const QString &query) const;
    // The counters of Index.mdb as "year:counter", the years joined by ",".
    QString yearlyCounters() const;

    core::YearlyNumbers &numbers() { return m_numbers; }
    // The small disk under the data folder; null when none was asked for.
    const SmallDisk *disk() const { return m_disk.get(); }

private:
    TempHome m_home;
    std::unique_ptr<SmallDisk> m_disk; // mounted before the files are copied, unmounted after they are closed
    db::DataControl m_primary;
    db::DataControl m_secondary;
    core::YearlyNumbers m_numbers;
};
