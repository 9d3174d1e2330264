#include "TransferFixture.h"

#include "support/HostileNeighbours.h"
#include "transfer/routines/JournalUpload.h"

#include <QElapsedTimer>
#include <QFile>

#include <unistd.h>

namespace {

using support::stateOf;

// The shared journal on the share is another name of the tablet's own journal (a hard link): the upload refuses it
// at once, naming it, and leaves the tablet's journal as it was.
class SecondNameOnTheShare : public TransferFixture
{
};

TEST_F(SecondNameOnTheShare, ASharedJournalThatIsTheTabletsOwnIsRefusedAtOnce)
{
    company();
    seedTablet();
    tablet(QStringLiteral("Tablet.mdb"), QStringLiteral("INSERT INTO Datam (DigerId, StokKod, Durum, Tutar, yeni) "
                                                        "VALUES ('101', 'P1', 'Satış', 12.5, 1)"));
    const QString own = tabletFile(QStringLiteral("Tablet.mdb"));
    const QString shared = centralFolder() + QStringLiteral("/Tablet.mdb");
    QFile::remove(shared);
    ASSERT_EQ(::link(QFile::encodeName(own).constData(), QFile::encodeName(shared).constData()), 0);
    const QByteArray before = stateOf(own);

    QElapsedTimer took;
    took.start();
    transfer::JournalUpload upload(paths(), transfer::Terminal(QStringLiteral("1")));
    EXPECT_FALSE(upload.run());
    EXPECT_LT(took.elapsed(), 5000);
    EXPECT_EQ(upload.stop(), transfer::StopKind::Damaged);
    EXPECT_EQ(upload.failures().firstCause(),
              QStringLiteral("Tablet.mdb Açık Olan Başka Bir Dosyanın Kendisi, Kullanılmadı"));
    EXPECT_EQ(stateOf(own), before);
}

} // namespace
