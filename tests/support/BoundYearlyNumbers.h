#pragma once

#include "core/base/RowRefresh.h"
#include "core/base/YearlyNumbers.h"
#include "platform/db/controls/DataControl.h"

#include <QObject>
#include <QString>

// The yearly numbers of an Index.mdb, with the two data controls of the sales window bound to it as the start-up
// binds them: draws as the postings make them. Header only, for the tests that link the core.
class BoundYearlyNumbers
{
public:
    explicit BoundYearlyNumbers(const QString &indexFile) : m_numbers(m_primary, m_secondary, {})
    {
        m_primary.setDatabaseName(indexFile);
        m_primary.setRecordSource(QStringLiteral("Tarih"));
        m_secondary.setDatabaseName(indexFile);
        m_secondary.setRecordSource(QStringLiteral("Mdbindex"));
        QObject::connect(&m_primary, &db::DataControl::reposition, [this] { m_numbers.IndexPrimary_Reposition(); });
        core::BofEof(m_primary, {});
        core::BofEof(m_secondary, {});
    }
    BoundYearlyNumbers(const BoundYearlyNumbers &) = delete;
    BoundYearlyNumbers &operator=(const BoundYearlyNumbers &) = delete;

    core::YearlyNumbers &numbers() { return m_numbers; }

private:
    db::DataControl m_primary;
    db::DataControl m_secondary;
    core::YearlyNumbers m_numbers;
};
