#include "platform/db/files/SchemaPages.h"

#include <QSet>

#include <sqlite3.h>

namespace db {

namespace {

constexpr int kDatabaseHeader = 100;
// A schema row larger than this is none the engine would read: its values are bounded far below (EngineLimits).
constexpr quint64 kMaxPayload = 1024 * 1024;
// Deeper than any table of a file the engine can address (a page holds at least four children).
constexpr int kMaxDepth = 32;

quint32 bigEndian(const QByteArray &bytes, qsizetype at, int size)
{
    quint32 value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | quint8(bytes.at(at + i));
    return value;
}

// A variable-length integer as the file keeps them, from `at`; false when it runs past `end`.
bool varint(const QByteArray &bytes, qsizetype &at, qsizetype end, quint64 &value)
{
    value = 0;
    for (int i = 0; i < 9; ++i) {
        if (at >= end)
            return false;
        const quint8 byte = quint8(bytes.at(at++));
        if (i == 8) {
            value = (value << 8) | byte;
            return true;
        }
        value = (value << 7) | (byte & 0x7f);
        if (!(byte & 0x80))
            return true;
    }
    return true;
}

class Reader
{
public:
    Reader(sqlite3_file *file, std::size_t maxRows) : m_file(file), m_maxRows(maxRows) {}

    std::optional<SchemaPages::Read> read()
    {
        QByteArray header;
        if (!readBytes(0, kDatabaseHeader, header))
            return std::nullopt;
        m_pageSize = bigEndian(header, 16, 2);
        if (m_pageSize == 1)
            m_pageSize = 65536;
        if (m_pageSize < 512 || m_pageSize > 65536 || (m_pageSize & (m_pageSize - 1)) != 0)
            return std::nullopt;
        m_usable = m_pageSize - quint8(header.at(20));
        if (m_usable < 480)
            return std::nullopt;
        sqlite3_int64 size = 0;
        if (m_file->pMethods->xFileSize(m_file, &size) != SQLITE_OK)
            return std::nullopt;
        m_pages = quint32(std::min<sqlite3_int64>(size / m_pageSize, 0x7fffffff));
        if (!walk(1, 0))
            return std::nullopt;
        return std::move(m_read);
    }

private:
    bool readBytes(qint64 offset, int length, QByteArray &into) const
    {
        into.resize(length);
        return m_file->pMethods->xRead(m_file, into.data(), length, offset) == SQLITE_OK;
    }

    bool page(quint32 number, QByteArray &into)
    {
        // A page out of the file, or one met before (pages that lead to each other), is none of a whole table's.
        if (number < 1 || number > m_pages || m_seen.contains(number))
            return false;
        m_seen.insert(number);
        return readBytes(qint64(number - 1) * m_pageSize, int(m_pageSize), into);
    }

    bool walk(quint32 number, int depth)
    {
        if (depth > kMaxDepth || m_read.more)
            return depth <= kMaxDepth;
        QByteArray bytes;
        if (!page(number, bytes))
            return false;
        const qsizetype at = number == 1 ? kDatabaseHeader : 0;
        const quint8 kind = quint8(bytes.at(at));
        if (kind != 0x05 && kind != 0x0d)
            return false;
        const bool interior = kind == 0x05;
        const quint32 cells = bigEndian(bytes, at + 3, 2);
        const qsizetype pointers = at + (interior ? 12 : 8);
        if (pointers + 2 * qsizetype(cells) > qsizetype(m_usable))
            return false;
        for (quint32 i = 0; i < cells && !m_read.more; ++i) {
            qsizetype cell = bigEndian(bytes, pointers + 2 * i, 2);
            if (cell < pointers + 2 * qsizetype(cells) || cell >= qsizetype(m_usable))
                return false;
            if (interior) {
                if (cell + 4 > qsizetype(m_usable) || !walk(bigEndian(bytes, cell, 4), depth + 1))
                    return false;
                continue;
            }
            if (!leafCell(bytes, cell))
                return false;
        }
        return !interior || m_read.more || walk(bigEndian(bytes, at + 8, 4), depth + 1);
    }

    bool leafCell(const QByteArray &bytes, qsizetype cell)
    {
        const qsizetype end = m_usable;
        quint64 size = 0;
        quint64 rowid = 0;
        if (!varint(bytes, cell, end, size) || !varint(bytes, cell, end, rowid) || size > kMaxPayload)
            return false;
        // What of the payload lies on the page, the rest on overflow pages, as the engine splits it.
        const quint64 maxLocal = m_usable - 35;
        quint64 local = size;
        if (size > maxLocal) {
            const quint64 minLocal = (quint64(m_usable - 12) * 32 / 255) - 23;
            const quint64 k = minLocal + (size - minLocal) % (m_usable - 4);
            local = k <= maxLocal ? k : minLocal;
        }
        if (cell + qsizetype(local) + (local < size ? 4 : 0) > end)
            return false;
        QByteArray payload = bytes.mid(cell, qsizetype(local));
        if (local < size) {
            quint32 next = bigEndian(bytes, cell + qsizetype(local), 4);
            while (quint64(payload.size()) < size) {
                QByteArray overflow;
                if (!page(next, overflow))
                    return false;
                next = bigEndian(overflow, 0, 4);
                payload += overflow.mid(4, qsizetype(std::min<quint64>(m_usable - 4, size - quint64(payload.size()))));
            }
        }
        if (m_read.rows.size() >= m_maxRows) {
            m_read.more = true;
            return true;
        }
        return record(payload);
    }

    // The record of a schema row: type, name, table, root page, definition.
    bool record(const QByteArray &payload)
    {
        qsizetype at = 0;
        quint64 headerSize = 0;
        if (!varint(payload, at, payload.size(), headerSize) || headerSize > quint64(payload.size()))
            return false;
        std::vector<quint64> types;
        while (at < qsizetype(headerSize)) {
            quint64 type = 0;
            if (!varint(payload, at, qsizetype(headerSize), type))
                return false;
            types.push_back(type);
        }
        if (types.size() < 5)
            return false;
        std::vector<QByteArray> texts(5);
        std::vector<bool> present(5, false);
        qsizetype value = qsizetype(headerSize);
        for (std::size_t i = 0; i < types.size(); ++i) {
            const quint64 type = types[i];
            static const int kFixed[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
            quint64 length = 0;
            if (type < 10)
                length = quint64(kFixed[type]);
            else if (type >= 12)
                length = (type - 12) / 2;
            else
                return false; // reserved kinds
            if (quint64(value) + length > quint64(payload.size()))
                return false;
            if (i < 5 && type >= 13 && type % 2 == 1) {
                texts[i] = payload.mid(value, qsizetype(length));
                present[i] = true;
            }
            value += qsizetype(length);
        }
        m_read.rows.push_back({texts[0], texts[1], texts[4], present[4]});
        return true;
    }

    sqlite3_file *m_file;
    std::size_t m_maxRows;
    quint32 m_pageSize = 0;
    quint32 m_usable = 0;
    quint32 m_pages = 0;
    QSet<quint32> m_seen;
    SchemaPages::Read m_read;
};

} // namespace

std::optional<SchemaPages::Read> SchemaPages::read(sqlite3_file *file, std::size_t maxRows)
{
    if (!file || !file->pMethods)
        return std::nullopt;
    return Reader(file, maxRows).read();
}

} // namespace db
