#include "platform/io/PasswordHash.h"

#include "platform/io/Crypto.h"

#include <QStringList>

#include <optional>

namespace io {

namespace {

const QString method = QStringLiteral("pbkdf2-sha256");
constexpr int defaultIterations = 100000;
constexpr int maxIterations = 5000000;
constexpr int saltBytes = 16;
constexpr int hashBytes = 32;

struct Parsed
{
    int iterations;
    QByteArray salt;
    QByteArray hash;
};

std::optional<Parsed> parse(const QString &stored)
{
    const QStringList parts = stored.split(u'$');
    if (parts.size() != 4 || parts[0] != method)
        return std::nullopt;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < 1)
        return std::nullopt;
    const auto salt = QByteArray::fromBase64Encoding(parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto hash = QByteArray::fromBase64Encoding(parts[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !hash || salt.decoded.isEmpty() || hash.decoded.size() != hashBytes)
        return std::nullopt;
    return Parsed{iterations, *salt, *hash};
}

} // namespace

QString hashPassword(const QString &password)
{
    const QByteArray salt = crypto::randomBytes(saltBytes);
    const QByteArray hash = crypto::pbkdf2Sha256(password.toUtf8(), salt, defaultIterations);
    return method + u'$' + QString::number(defaultIterations) + u'$' + QString::fromLatin1(salt.toBase64()) + u'$'
        + QString::fromLatin1(hash.toBase64());
}

bool verifyPassword(const QString &stored, const QString &typed)
{
    const auto parsed = parse(stored);
    if (!parsed)
        return stored == typed;
    if (parsed->iterations > maxIterations)
        return false;
    const QByteArray hash = crypto::pbkdf2Sha256(typed.toUtf8(), parsed->salt, parsed->iterations);
    return crypto::constantTimeEquals(hash, parsed->hash);
}

bool isHashed(const QString &stored)
{
    return parse(stored).has_value();
}

} // namespace io
