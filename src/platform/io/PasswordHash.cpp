/*
 * Makes and checks password hashes, choosing the method by the form of the stored text: Argon2id
 * first, then the PBKDF2 form, and plain text when neither parser accepts it. The parsers only
 * read the text and the costs it names; verifyPassword() holds those against the limits before any
 * hashing starts. After a successful check, needsRehash() tells whether to store a new result of
 * hashPassword().
 */
#include "platform/io/PasswordHash.h"

#include "platform/io/Crypto.h"

#include <QRegularExpression>
#include <QStringList>

#include <sodium.h>

#include <optional>

namespace io {

namespace {

const QString legacyMethod = QStringLiteral("pbkdf2-sha256");
constexpr int maxIterations = 5000000;
constexpr int hashBytes = 32;
// These two limits serve both hashPassword() and needsRehash(), so changing them makes the
// Argon2id hashes stored until then due for renewal.
constexpr unsigned long long opsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr size_t memLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;
// What a stored hash may ask of us before it is refused as absurd.
constexpr qint64 maxMemoryKiB = 1024 * 1024; // 1 GiB
constexpr qint64 maxPasses = 64;

struct Legacy
{
    int iterations;
    QByteArray salt;
    QByteArray hash;
};

std::optional<Legacy> parseLegacy(const QString &stored)
{
    const QStringList parts = stored.split(u'$');
    if (parts.size() != 4 || parts[0] != legacyMethod)
        return std::nullopt;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < 1)
        return std::nullopt;
    const auto salt = QByteArray::fromBase64Encoding(parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto hash = QByteArray::fromBase64Encoding(parts[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // The hash must be exactly the 32 bytes that pbkdf2Sha256() returns.
    if (!salt || !hash || salt.decoded.isEmpty() || hash.decoded.size() != hashBytes)
        return std::nullopt;
    return Legacy{iterations, *salt, *hash};
}

struct Argon2Cost
{
    qint64 memoryKiB;
    qint64 passes;
};

// The cost an Argon2id string names; nothing for any other text.
std::optional<Argon2Cost> parseArgon2(const QString &stored)
{
    // Ten digits at most keep the numbers well inside 64 bits, so toLongLong() cannot overflow.
    static const QRegularExpression form(QStringLiteral(
        "^\\$argon2id\\$v=19\\$m=(\\d{1,10}),t=(\\d{1,10}),p=(\\d{1,3})\\$[A-Za-z0-9+/]+\\$[A-Za-z0-9+/]+$"));
    const QRegularExpressionMatch match = form.match(stored);
    if (!match.hasMatch())
        return std::nullopt;
    return Argon2Cost{match.captured(1).toLongLong(), match.captured(2).toLongLong()};
}

} // namespace

QString hashPassword(const QString &password)
{
    crypto::ensureSodium();
    const QByteArray utf8 = password.toUtf8();
    // Has room for the closing zero, up to which fromLatin1() reads.
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), quint64(utf8.size()), opsLimit, memLimit) != 0)
        throw std::runtime_error("Not enough memory to hash the password");
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString &stored, const QString &typed)
{
    if (const auto cost = parseArgon2(stored)) {
        // The check below runs with the cost the stored text names, so it is judged first:
        // m=2097152 would take 2 GiB and is refused.
        if (cost->memoryKiB > maxMemoryKiB || cost->passes > maxPasses)
            return false;
        crypto::ensureSodium();
        const QByteArray utf8 = typed.toUtf8();
        return crypto_pwhash_str_verify(stored.toLatin1().constData(), utf8.constData(), quint64(utf8.size())) == 0;
    }
    const auto legacy = parseLegacy(stored);
    if (!legacy)
        return stored == typed;
    if (legacy->iterations > maxIterations)
        return false;
    const QByteArray hash = crypto::pbkdf2Sha256(typed.toUtf8(), legacy->salt, legacy->iterations);
    return crypto::constantTimeEquals(hash, legacy->hash);
}

bool isHashed(const QString &stored)
{
    // Looks at the form alone, so a hash whose cost verifyPassword() refuses still counts as one.
    return parseArgon2(stored).has_value() || parseLegacy(stored).has_value();
}

bool needsRehash(const QString &stored)
{
    if (!parseArgon2(stored))
        return true;
    crypto::ensureSodium();
    // libsodium answers non-zero when the cost differs from these limits, and also for a text it
    // cannot read.
    return crypto_pwhash_str_needs_rehash(stored.toLatin1().constData(), opsLimit, memLimit) != 0;
}

} // namespace io
