#pragma once

#include <QStringView>

#include <sqlite3.h>

namespace db {

// A text in the files' encoding (UTF-8) in memory the engine takes over, so that a bound value or a function's
// result is written once rather than converted into one buffer and copied by the engine into another. The bytes
// are those QString::toUtf8 gives (a broken character becomes '?'), followed by a NUL that `size` does not count.
class EngineText
{
public:
    explicit EngineText(QStringView text);
    EngineText(const EngineText &) = delete;
    EngineText &operator=(const EngineText &) = delete;
    ~EngineText();

    // False when no memory could be had: nothing is handed over.
    bool valid() const { return m_bytes != nullptr; }
    sqlite3_uint64 size() const { return m_size; }
    // The bytes, for the engine to free with sqlite3_free (as a bind does, whether it succeeds or not).
    char *release();
    // Makes the text a function's result (an out-of-memory error without it).
    void result(sqlite3_context *context);

private:
    char *m_bytes = nullptr;
    sqlite3_uint64 m_size = 0;
};

} // namespace db
