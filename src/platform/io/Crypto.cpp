/*
 * Wraps libsodium for hashing, random bytes and comparison; each public function first goes
 * through ensureSodium(), so callers need no set-up of their own. PBKDF2 and the single HMAC share
 * one keyed class.
 */
#include "platform/io/Crypto.h"

#include <sodium.h>

#include <stdexcept>

namespace io::crypto {

namespace {

const unsigned char *bytes(const QByteArray &data)
{
    return reinterpret_cast<const unsigned char *>(data.constData());
}

// HMAC with the key's state prepared once, for the many rounds of PBKDF2.
class Hmac
{
public:
    explicit Hmac(const QByteArray &key) { crypto_auth_hmacsha256_init(&m_keyed, bytes(key), size_t(key.size())); }

    QByteArray operator()(const QByteArray &message) const
    {
        // Works on a copy, so the keyed state stays fresh for the next message.
        crypto_auth_hmacsha256_state state = m_keyed;
        crypto_auth_hmacsha256_update(&state, bytes(message), quint64(message.size()));
        QByteArray out(crypto_auth_hmacsha256_BYTES, Qt::Uninitialized);
        crypto_auth_hmacsha256_final(&state, reinterpret_cast<unsigned char *>(out.data()));
        return out;
    }

private:
    crypto_auth_hmacsha256_state m_keyed{};
};

} // namespace

void ensureSodium()
{
    // The result is kept, so after a failed start each later call throws too.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}

QByteArray hmacSha256(const QByteArray &key, const QByteArray &message)
{
    ensureSodium();
    return Hmac(key)(message);
}

QByteArray pbkdf2Sha256(const QByteArray &password, const QByteArray &salt, int iterations)
{
    ensureSodium();
    const Hmac prf(password);
    // The first round takes the salt and the block number 1 as four big-endian bytes. The length
    // is given because the text starts with a zero byte.
    QByteArray u = prf(salt + QByteArray("\x00\x00\x00\x01", 4));
    QByteArray result = u;
    // Round one is done above, so the count starts at 1: three iterations run this loop twice.
    for (int i = 1; i < iterations; ++i) {
        u = prf(u);
        for (qsizetype j = 0; j < result.size(); ++j)
            result[j] = char(result[j] ^ u[j]);
    }
    return result;
}

QByteArray randomBytes(int count)
{
    ensureSodium();
    QByteArray out(count, Qt::Uninitialized);
    randombytes_buf(out.data(), size_t(count));
    return out;
}

bool constantTimeEquals(const QByteArray &a, const QByteArray &b)
{
    ensureSodium();
    // The sizes must match first, as sodium_memcmp reads the same number of bytes from both.
    return a.size() == b.size() && sodium_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

} // namespace io::crypto
