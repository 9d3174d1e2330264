/*
 * Maps a script's file name to a local path and refuses one that is not an existing file.
 */
#include "DataFiles.h"

#include "ProgramHost.h"
#include "ScenarioError.h"
#include "ScenarioHome.h"

#include "platform/io/WinPath.h"

#include <QDir>
#include <QFileInfo>

QString DataFiles::resolve(const QString &name, const ProgramHost &host, const ScenarioHome &home)
{
    static const QString central = QStringLiteral("central:");
    // "central:A\B.mdb" becomes A/B.mdb under the UNC root; other names are appended straight to
    // the data path.
    const QString path = name.startsWith(central)
                             ? QDir::cleanPath(home.uncRoot() + u'/' + name.mid(central.size()).replace(u'\\', u'/'))
                             : io::toLocalPath(host.dataPath() + name);
    if (!QFileInfo(path).isFile())
        throw ScenarioError(QStringLiteral("no data file %1 (%2)").arg(name, path));
    return path;
}
