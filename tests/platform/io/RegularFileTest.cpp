#include "platform/io/RegularFile.h"

#include "platform/io/TextFileLimit.h"
#include "support/CaseName.h"
#include "support/HostileNeighbours.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Whatever stands under the name instead of a regular file is never opened, and the answer comes at once: a FIFO
// would hold a plain open until a writer came, and a link would be read where it leads. Only a name with nothing at
// all under it is missing (a caller may then make the file).
class NotARegularFile : public ::testing::TestWithParam<support::Stranger>
{
};

TEST_P(NotARegularFile, IsNeitherOpenedNorMissingAndAnswersAtOnce)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("CariDBGrid.dat"));
    support::plantStranger(GetParam(), path);

    QElapsedTimer took;
    took.start();
    const io::RegularFile file(path);
    QString problem;
    EXPECT_EQ(io::readWhole(path, problem), std::nullopt);
    EXPECT_LT(took.elapsed(), 2000);

    EXPECT_FALSE(file.isOpen());
    EXPECT_FALSE(file.missing());
    EXPECT_FALSE(file.problem().isEmpty());
    EXPECT_EQ(file.read(0, 10), QByteArray());
    EXPECT_EQ(file.duplicateDescriptor(), -1);
    EXPECT_FALSE(problem.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, NotARegularFile, ::testing::ValuesIn(support::kStrangers), support::CaseNamed());

TEST(RegularFile, AMissingOneIsMissingAndARegularOneIsReadWithItsPermissions)
{
    const QTemporaryDir folder;
    const QString missing = folder.filePath(QStringLiteral("none.dat"));
    EXPECT_TRUE(io::RegularFile(missing).missing());
    EXPECT_FALSE(io::RegularFile(missing).isOpen());

    const QString path = folder.filePath(QStringLiteral("layout.dat"));
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("1440,#TRUE#\r\n");
    }
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    const io::RegularFile file(path);
    ASSERT_TRUE(file.isOpen());
    EXPECT_FALSE(file.missing());
    EXPECT_EQ(file.size(), 13);
    EXPECT_EQ(file.permissions(), 0600u);
    EXPECT_EQ(file.read(5, 100), QByteArray("#TRUE#\r\n"));

    // The duplicate reads the same open file, from its own position, and outlives the object's descriptor.
    const int fd = file.duplicateDescriptor();
    ASSERT_GE(fd, 0);
    char first[4] = {};
    EXPECT_EQ(::read(fd, first, 4), 4);
    EXPECT_EQ(QByteArray(first, 4), QByteArray("1440"));
    ::close(fd);
}

} // namespace
