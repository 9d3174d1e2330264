#include "platform/io/Crypto.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace io::crypto {

namespace {

constexpr int blockSize = 64; // SHA-256 input block

// HMAC with the key's padded blocks computed once, for the many rounds of PBKDF2.
class Hmac
{
public:
    explicit Hmac(QByteArray key)
    {
        if (key.size() > blockSize)
            key = QCryptographicHash::hash(key, QCryptographicHash::Sha256);
        key.resize(blockSize, '\0');
        m_inner = key;
        m_outer = key;
        for (int i = 0; i < blockSize; ++i) {
            m_inner[i] = char(m_inner[i] ^ 0x36);
            m_outer[i] = char(m_outer[i] ^ 0x5c);
        }
    }

    QByteArray operator()(const QByteArray &message)
    {
        m_hash.reset();
        m_hash.addData(m_inner);
        m_hash.addData(message);
        const QByteArray inner = m_hash.result();
        m_hash.reset();
        m_hash.addData(m_outer);
        m_hash.addData(inner);
        return m_hash.result();
    }

private:
    QByteArray m_inner;
    QByteArray m_outer;
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
};

} // namespace

QByteArray hmacSha256(const QByteArray &key, const QByteArray &message)
{
    return Hmac(key)(message);
}

QByteArray pbkdf2Sha256(const QByteArray &password, const QByteArray &salt, int iterations)
{
    Hmac prf(password);
    QByteArray u = prf(salt + QByteArray("\x00\x00\x00\x01", 4));
    QByteArray result = u;
    for (int i = 1; i < iterations; ++i) {
        u = prf(u);
        for (qsizetype j = 0; j < result.size(); ++j)
            result[j] = char(result[j] ^ u[j]);
    }
    return result;
}

QByteArray randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    QRandomGenerator *generator = QRandomGenerator::system();
    for (int i = 0; i < count; ++i)
        bytes[i] = char(generator->bounded(256));
    return bytes;
}

bool constantTimeEquals(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

} // namespace io::crypto
