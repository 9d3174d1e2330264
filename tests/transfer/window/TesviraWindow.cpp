#include "TesviraWindow.h"

#include "platform/io/SettingsStore.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>

std::unique_ptr<transfer::Form1> TesviraWindow::startTesvira(const QString &terminal)
{
    io::SaveSetting(QStringLiteral("Terminal"), QStringLiteral("Trm"), QStringLiteral("No"), terminal);
    auto form = std::make_unique<transfer::Form1>();
    EXPECT_EQ(form->Form_Load(), transfer::Form1::LoadResult::Loaded);
    form->Form_Activate();
    form->show();
    return form;
}

QMap<QString, QString> TesviraWindow::filesByDigest(const QString &folder)
{
    QMap<QString, QString> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            files.insert(
                file.fileName(),
                QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex()));
    }
    return files;
}
