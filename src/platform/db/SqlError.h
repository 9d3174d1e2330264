#pragma once

#include <QString>

#include <stdexcept>

namespace db {

// A SQL text that could not be translated or run; what() quotes the text.
class SqlError : public std::runtime_error {
public:
    SqlError(const QString &message, const QString &sql)
        : std::runtime_error((message + QStringLiteral(": ") + sql).toStdString()), message_(message), sql_(sql)
    {
    }

    QString message() const { return message_; }
    QString sql() const { return sql_; }

private:
    QString message_;
    QString sql_;
};

} // namespace db
