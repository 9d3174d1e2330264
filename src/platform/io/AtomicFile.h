#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <stdexcept>
#include <utility>

namespace io {

// A file that could not be written in full. The message names the file and the system's reason.
class FileWriteError : public std::runtime_error
{
public:
    FileWriteError(const QString &file, const QString &reason);
    QString file() const { return m_file; }

private:
    QString m_file;
};

// Writes a file under a temporary name in the target's folder and puts it in place only when every byte is on the
// disk: each write is checked, the file is synced, renamed, and the folder is synced so that the rename lasts.
// Until commit() the target is untouched; an object destroyed without a commit removes its temporary file. A full
// disk, a folder where the file should be or an unwritable folder throws FileWriteError and leaves the old file as
// it was.
//
// A new file gets `newFileMode` (filtered by the umask, so a shared folder's files keep what the share gives);
// a replaced file keeps the mode of the one it replaces.
class AtomicFile
{
public:
    enum class Existing {
        Replace, // the usual save: the new content takes the old file's place
        Keep,    // a file that appeared under the name meanwhile stays; the new one is dropped
    };

    explicit AtomicFile(const QString &path, unsigned newFileMode = 0666);
    ~AtomicFile();
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;

    void write(const QByteArray &bytes);
    // Syncs and renames into place. With Existing::Keep, false when a file of that name was already there.
    bool commit(Existing existing = Existing::Replace);

    QString path() const { return m_path; }
    // The temporary file, for writers that fill it by name (a database copy); it exists until commit.
    QString temporaryPath() const { return m_temporary; }
    // Where the temporary file this object made lies on the disk (device, inode): what a writer that opens it by
    // name must find it opened, and not another file put under the name meanwhile. (0, 0) once closed.
    std::pair<quint64, quint64> temporaryIdentity() const;

    // Writes a whole file at once.
    static void save(const QString &path, const QByteArray &bytes, unsigned newFileMode = 0666);

    // Tests stand in for a full disk: while one lives, `hook` runs before every write and before the final sync with
    // the target's path, and a non-zero answer (an errno value) fails that step. Its end puts back the hook before
    // it. None (the default) fails nothing. Not for use by the programs.
    using FaultHook = std::function<int(const QString &path)>;
    class FaultHookForTests
    {
    public:
        explicit FaultHookForTests(FaultHook hook);
        ~FaultHookForTests();
        FaultHookForTests(const FaultHookForTests &) = delete;
        FaultHookForTests &operator=(const FaultHookForTests &) = delete;

    private:
        FaultHook m_before;
    };

private:
    [[noreturn]] void fail(const QString &what, int error);
    void discard();

    QString m_path;
    QString m_temporary;
    int m_fd = -1;
};

// Syncs a folder, so that a file created or renamed in it survives a power loss. Failures are ignored: some file
// systems (network shares among them) refuse to sync folders and make entries durable on their own.
void syncFolder(const QString &folder);

} // namespace io
