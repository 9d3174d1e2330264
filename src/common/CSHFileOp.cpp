#include "common/CSHFileOp.h"

#include "platform/io/AtomicFile.h"
#include "platform/io/RegularFile.h"
#include "platform/io/WinPath.h"
#include "platform/ui/MessageService.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace common {

namespace {

bool hasWildcard(const QString &name)
{
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

// Expands one source name: a plain path stays as it is (existing or not), a
// wildcard in the last component lists the matching entries of its folder.
QStringList expandSource(const QString &name, bool filesOnly)
{
    const QString local = io::toLocalPath(name);
    const QFileInfo info(local);
    if (!hasWildcard(info.fileName()))
        return {local};
    QDir dir(info.path());
    QDir::Filters filters = QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot;
    if (!filesOnly)
        filters |= QDir::Dirs;
    dir.setFilter(filters);
    dir.setNameFilters({info.fileName()});
    QStringList found;
    for (const QFileInfo &entry : dir.entryInfoList(filters, QDir::Name | QDir::IgnoreCase))
        found << entry.filePath();
    return found;
}

// Copies a file through a temporary name in the target folder, so that a half-written copy never stands under the
// final name. The source is read only as a regular file: a FIFO, a device or a link under its name fails the copy
// rather than holding it for ever or copying what the link leads to.
bool copyFile(const QString &from, const QString &to)
{
    const io::RegularFile in(from);
    if (!in.isOpen())
        return false;
    try {
        // The copy keeps the source's permissions, as the shell's copy kept a file's attributes.
        io::AtomicFile out(to, in.permissions());
        constexpr qint64 kChunk = 1 << 16;
        for (qint64 at = 0; at < in.size();) {
            const QByteArray chunk = in.read(at, std::min(kChunk, in.size() - at));
            if (chunk.isEmpty())
                return false;
            out.write(chunk);
            at += chunk.size();
        }
        out.commit();
    } catch (const io::FileWriteError &) {
        return false;
    }
    return true;
}

bool copyTree(const QString &from, const QString &to)
{
    // A link to a folder is not a folder to walk into: it goes to copyFile, which refuses it.
    const QFileInfo info(from);
    if (!info.isDir() || info.isSymLink())
        return copyFile(from, to);
    if (!QDir().mkpath(to))
        return false;
    const QDir source(from);
    for (const QFileInfo &entry : source.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (!copyTree(entry.filePath(), QDir(to).filePath(entry.fileName())))
            return false;
    }
    return true;
}

// The path with every existing leading part resolved (links, ".", ".."), so that two spellings of one place
// compare equal even when its last parts do not exist yet.
QString resolvedPath(const QString &path)
{
    QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    QString rest;
    while (!info.exists() && !info.isSymLink()) {
        const QString parent = info.path();
        if (parent == info.filePath())
            return QDir::cleanPath(info.filePath() + rest);
        rest.prepend(QLatin1Char('/') + info.fileName());
        info = QFileInfo(parent);
    }
    return QDir::cleanPath(info.canonicalFilePath() + rest);
}

// Whether the operation would put the source onto itself or below itself: replacing the target first would
// delete the only copy, and a folder copied into itself would never stop growing.
bool overlaps(const QString &source, const QString &target)
{
    const QString from = resolvedPath(source);
    const QString to = resolvedPath(target);
    if (from == to)
        return true;
    const QString below = from.endsWith(QLatin1Char('/')) ? from : from + QLatin1Char('/');
    return QFileInfo(source).isDir() && to.startsWith(below);
}

bool removeEntry(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    return QFile::remove(path);
}

} // namespace

unsigned int CSHFileOp::flags() const
{
    unsigned int f = 0;
    if (m_allowUndo)
        f |= AllowUndoFlag;
    if (!m_confirmMakeDir)
        f |= NoConfirmMkDir;
    if (!m_confirmOperation)
        f |= NoConfirmation;
    if (!m_customText.isEmpty())
        f |= SimpleProgress;
    if (!m_includeDirectories)
        f |= FilesOnly;
    if (m_renameOnCollision)
        f |= RenameOnCollisionFlag;
    if (m_silentMode)
        f |= Silent;
    if (m_dests.size() > 1)
        f |= MultiDestFiles;
    return f;
}

bool CSHFileOp::MoveFiles()
{
    return run(Operation::Move);
}
bool CSHFileOp::CopyFiles()
{
    return run(Operation::Copy);
}
bool CSHFileOp::DeleteFiles()
{
    return run(Operation::Delete);
}
bool CSHFileOp::RenameFiles()
{
    return run(Operation::Rename);
}

bool CSHFileOp::confirm(const QString &question) const
{
    return ui::MsgBox(question, ui::vbYesNo | ui::vbQuestion, m_customText) == ui::vbYes;
}

void CSHFileOp::report(const QString &message) const
{
    if (!m_silentMode)
        ui::MsgBox(message, ui::vbCritical, m_customText);
}

QString CSHFileOp::collisionFreeName(const QString &target) const
{
    const QFileInfo info(target);
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int n = 2;; ++n) {
        const QString candidate = info.dir().filePath(QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix));
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

bool CSHFileOp::run(Operation op)
{
    if (m_sources.isEmpty())
        throw FileOpError(NoSourceError, QStringLiteral("No source files specified file operation"));

    QStringList sources;
    for (const QString &name : std::as_const(m_sources)) {
        const QStringList expanded = expandSource(name, !m_includeDirectories);
        if (expanded.isEmpty() || (expanded.size() == 1 && !QFileInfo::exists(expanded.first()))) {
            report(QStringLiteral("Dosya bulunamadı: %1").arg(name));
            return false;
        }
        sources << expanded;
    }

    if (op == Operation::Delete) {
        if (m_confirmOperation && !confirm(QStringLiteral("%1 öğe silinsin mi?").arg(sources.size())))
            return false;
        for (const QString &source : std::as_const(sources)) {
            const bool ok = m_allowUndo ? QFile::moveToTrash(source) : removeEntry(source);
            if (!ok) {
                report(QStringLiteral("Silinemedi: %1").arg(source));
                return false;
            }
        }
        return true;
    }

    // A rename target given as a bare name stays in its source's folder.
    QStringList dests;
    for (const QString &name : std::as_const(m_dests)) {
        const bool bareName = !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
        dests << (op == Operation::Rename && bareName ? name : io::toLocalPath(name));
    }
    return transfer(op, sources, dests);
}

bool CSHFileOp::transfer(Operation op, const QStringList &sources, const QStringList &dests)
{
    if (dests.isEmpty()) {
        report(QStringLiteral("Hedef belirtilmedi."));
        return false;
    }
    const bool pairwise = dests.size() > 1 || op == Operation::Rename;
    if (pairwise && dests.size() != sources.size()) {
        report(QStringLiteral("Kaynak ve hedef sayıları uyuşmuyor."));
        return false;
    }

    for (int i = 0; i < sources.size(); ++i) {
        const QString &source = sources.at(i);
        QString target;
        if (pairwise) {
            target = dests.at(i);
        } else {
            // One destination: a folder receives every source under its own
            // name; otherwise it names the single copy.
            const QFileInfo dest(dests.first());
            const bool intoFolder = dest.isDir() || sources.size() > 1;
            target = intoFolder ? QDir(dests.first()).filePath(QFileInfo(source).fileName()) : dests.first();
        }
        if (op == Operation::Rename && !target.contains(QLatin1Char('/')))
            target = QFileInfo(source).dir().filePath(target);
        const bool sourceIsFolder = QFileInfo(source).isDir();
        // A file copied or moved onto a folder goes into it, as with a single destination; a file never replaces
        // a folder, nor a folder a file (unless the new one takes a free name instead).
        if (op != Operation::Rename && !sourceIsFolder && QFileInfo(target).isDir())
            target = QDir(target).filePath(QFileInfo(source).fileName());
        if (!m_renameOnCollision && QFileInfo::exists(target) && QFileInfo(target).isDir() != sourceIsFolder) {
            report(QStringLiteral("Dosya ile klasör birbirinin yerine konamaz: %1 -> %2").arg(source, target));
            return false;
        }
        if (overlaps(source, target)) {
            report(QStringLiteral("Kaynak ve hedef aynı yer: %1 -> %2").arg(source, target));
            return false;
        }

        const QString folder = QFileInfo(target).path();
        if (!QFileInfo(folder).isDir()) {
            // Without confirmations every question is answered yes, the new-folder one included.
            if (m_confirmMakeDir && m_confirmOperation
                && !confirm(QStringLiteral("'%1' klasörü yok. Oluşturulsun mu?").arg(folder)))
                return false;
            if (!QDir().mkpath(folder)) {
                report(QStringLiteral("Klasör oluşturulamadı: %1").arg(folder));
                return false;
            }
        }
        if (QFileInfo::exists(target)) {
            if (m_renameOnCollision) {
                target = collisionFreeName(target);
            } else {
                if (m_confirmOperation && !confirm(QStringLiteral("'%1' zaten var. Değiştirilsin mi?").arg(target)))
                    return false;
                // A folder onto a folder merges: what the target holds beyond the source stays.
                if (!sourceIsFolder && !removeEntry(target)) {
                    report(QStringLiteral("Değiştirilemedi: %1").arg(target));
                    return false;
                }
            }
        }

        bool ok = false;
        if (op == Operation::Copy)
            ok = copyTree(source, target);
        else
            ok = QDir().rename(source, target) || (copyTree(source, target) && removeEntry(source));
        if (!ok) {
            report(QStringLiteral("İşlem yapılamadı: %1 -> %2").arg(source, target));
            return false;
        }
    }
    return true;
}

} // namespace common
