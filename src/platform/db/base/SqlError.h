#pragma once

#include <QString>

#include <stdexcept>

namespace db {

// A SQL text that could not be translated or run; what() quotes the text.
class SqlError : public std::runtime_error
{
public:
    SqlError(const QString &message, const QString &sql)
        : std::runtime_error((message + QStringLiteral(": ") + sql).toStdString()), m_message(message), m_sql(sql)
    {
    }

    QString message() const { return m_message; }
    QString sql() const { return m_sql; }

private:
    QString m_message;
    QString m_sql;
};

} // namespace db
