#include "shell/SerialOptionFile.h"

#include "platform/io/WinPath.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/SequentialFile.h"

namespace shell {

bool SerialOptionFile::loadOrCreate(const QString &path, bool current)
{
    const QString local = io::toLocalPath(path);
    if (io::exists(local)) {
        vb::SequentialReader reader(local);
        return vb::CBool(reader.input());
    }
    vb::SequentialWriter writer(local);
    writer.write({current});
    writer.commit();
    return current;
}

} // namespace shell
