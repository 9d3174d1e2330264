#pragma once

#include <QString>

namespace shell {
struct EntryLineArea;
struct SharedState;
}

namespace sales {

// What the sales screen shows around a posting, shared by the sale line and the collection.
namespace posting_screen {

// The first line of every failed posting's box; the reason follows on the next line.
inline const QString kFailed = QStringLiteral("Kayıt yapılamadı, hiçbir değişiklik yapılmadı.");

// The failure box, title "Dikkat".
void showFailure(const QString &reason);
// After a posting that failed: BusyState 0, OK reads "Tamam" and is enabled exactly when the entry boxes would
// enable it, the default pointer. The entry line, the serial list and the identifiers are not touched.
void restoreAfterFailure(shell::EntryLineArea &entry, shell::SharedState &state);
// The default pointer back, when a wait pointer is shown.
void restorePointer();

} // namespace posting_screen

// The wait state of OK while a posting runs: "Bekleyin" and the wait pointer, taken back ("Tamam", default
// pointer) when it goes out of scope, however the posting ended.
class PostingWait
{
public:
    explicit PostingWait(shell::EntryLineArea &entry);
    ~PostingWait();
    PostingWait(const PostingWait &) = delete;
    PostingWait &operator=(const PostingWait &) = delete;

private:
    shell::EntryLineArea &m_entry;
};

} // namespace sales
