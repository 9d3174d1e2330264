#include "platform/db/jet/EngineText.h"

#include <QByteArray>
#include <QStringEncoder>

#include <cstring>
#include <utility>

namespace db {

EngineText::EngineText(QStringView text)
{
    QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const qsizetype most = encoder.requiredSpace(text.size());
    m_bytes = static_cast<char *>(sqlite3_malloc64(sqlite3_uint64(most) + 1));
    if (!m_bytes)
        return;
    char *const end = encoder.appendToBuffer(m_bytes, text);
    if (encoder.hasError()) {
        // A broken character: Qt's own conversion writes '?' for it, as the files have always been written, where
        // the encoder wrote the replacement character (three bytes, so the text fits where the encoder wrote).
        const QByteArray utf8 = text.toUtf8();
        std::memcpy(m_bytes, utf8.constData(), std::size_t(utf8.size()) + 1);
        m_size = sqlite3_uint64(utf8.size());
    } else {
        *end = '\0';
        m_size = sqlite3_uint64(end - m_bytes);
    }
    // A long text of characters beyond ASCII would hold up to three times its bytes for as long as it is bound.
    if (sqlite3_uint64(most) - m_size > 4096) {
        if (char *const shrunk = static_cast<char *>(sqlite3_realloc64(m_bytes, m_size + 1)))
            m_bytes = shrunk;
    }
}

EngineText::~EngineText()
{
    sqlite3_free(m_bytes);
}

char *EngineText::release()
{
    return std::exchange(m_bytes, nullptr);
}

void EngineText::result(sqlite3_context *context)
{
    if (!m_bytes) {
        sqlite3_result_error_nomem(context);
        return;
    }
    sqlite3_result_text64(context, release(), m_size, sqlite3_free, SQLITE_UTF8);
}

} // namespace db
