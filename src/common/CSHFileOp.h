#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace common {

// The one error the file-operation class reports to its caller itself.
class FileOpError : public std::runtime_error
{
public:
    FileOpError(unsigned int number, const QString &text) : std::runtime_error(text.toStdString()), m_number(number) {}
    unsigned int number() const { return m_number; }

private:
    unsigned int m_number;
};

// Copies, moves, deletes or renames lists of files, as the desktop shell's file
// operation did: a list of sources, a list of destinations, option flags, and a
// yes/no answer. Names may be Windows paths; a source name may end in a
// wildcard pattern. Failures are shown to the user in a message box unless the
// object is silent, and answered with false. A folder copied or moved onto a
// folder merges into it; a source is never put onto or below itself.
class CSHFileOp
{
public:
    // Flag values of the options, kept because callers and tests reason in them.
    enum Flag : unsigned int {
        MultiDestFiles = 0x1,
        Silent = 0x4,
        RenameOnCollisionFlag = 0x8,
        NoConfirmation = 0x10,
        AllowUndoFlag = 0x40,
        FilesOnly = 0x80,
        SimpleProgress = 0x100,
        NoConfirmMkDir = 0x200,
    };
    static constexpr unsigned int NoSourceError = 0x800403E8u;

    bool AllowUndo() const { return m_allowUndo; }
    void setAllowUndo(bool bAllowUndo) { m_allowUndo = bAllowUndo; }
    bool ConfirmMakeDir() const { return m_confirmMakeDir; }
    void setConfirmMakeDir(bool bConfirmMakeDir) { m_confirmMakeDir = bConfirmMakeDir; }
    bool ConfirmOperation() const { return m_confirmOperation; }
    void setConfirmOperation(bool bConfirmOperation) { m_confirmOperation = bConfirmOperation; }
    QString CustomText() const { return m_customText; }
    void setCustomText(const QString &sCustomText) { m_customText = sCustomText; }
    bool IncludeDirectories() const { return m_includeDirectories; }
    void setIncludeDirectories(bool bIncludeDirectories) { m_includeDirectories = bIncludeDirectories; }
    quint32 ParentWnd() const { return m_parentWnd; }
    void setParentWnd(quint32 hParentWnd) { m_parentWnd = hParentWnd; }
    bool RenameOnCollision() const { return m_renameOnCollision; }
    void setRenameOnCollision(bool bRenameOnCollision) { m_renameOnCollision = bRenameOnCollision; }
    bool SilentMode() const { return m_silentMode; }
    void setSilentMode(bool bSilentMode) { m_silentMode = bSilentMode; }

    bool MoveFiles();
    bool CopyFiles();
    bool DeleteFiles();
    bool RenameFiles();

    void ClearSourceFiles() { m_sources.clear(); }
    void AddSourceFile(const QString &sFilename) { m_sources.append(sFilename); }
    void ClearDestFiles() { m_dests.clear(); }
    void AddDestFile(const QString &sFilename) { m_dests.append(sFilename); }

    // The flags the next operation runs with.
    unsigned int flags() const;

private:
    enum class Operation { Move = 1, Copy = 2, Delete = 3, Rename = 4 };
    bool run(Operation op);
    bool transfer(Operation op, const QStringList &sources, const QStringList &dests);
    bool confirm(const QString &question) const;
    void report(const QString &message) const;
    QString collisionFreeName(const QString &target) const;

    bool m_allowUndo = false;
    bool m_confirmMakeDir = true;
    bool m_confirmOperation = true;
    QString m_customText;
    bool m_includeDirectories = true;
    quint32 m_parentWnd = 0;
    bool m_renameOnCollision = false;
    bool m_silentMode = false;
    QStringList m_sources;
    QStringList m_dests;
};

} // namespace common
