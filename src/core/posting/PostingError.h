#pragma once

#include <QString>

#include <stdexcept>

namespace sales {

// A posting refused or failed with a reason the salesman can read ("Ürün seçilmedi.", "Fiş numarası okunamadı:
// 000004a"). Nothing was written when it is thrown.
class PostingError : public std::runtime_error
{
public:
    explicit PostingError(const QString &reason) : std::runtime_error(reason.toStdString()), m_reason(reason) {}
    const QString &reason() const { return m_reason; }

private:
    QString m_reason;
};

} // namespace sales
