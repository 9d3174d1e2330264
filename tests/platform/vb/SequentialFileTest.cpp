/*
 * Checks the reading and writing of VB sequential files, in which values are separated by commas
 * and carry their type in their notation. The tests follow a value from a single field, through a
 * writer into a real file, and back through a reader as a typed QVariant. A writer changes its
 * target at commit, and a reader hands out values in order until atEnd, after which a further read
 * throws. readBytes and writeBytes bypass both classes, so that line ends, encoding and leftovers
 * are judged on the bytes themselves.
 */
#include "platform/vb/SequentialFile.h"

#include "support/HostileNeighbours.h"
#include "support/TempHome.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTime>

#include <gtest/gtest.h>

namespace {

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void. If
    // opening fails, the caller gets an empty array.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    // WriteOnly truncates, so a second call on the same path replaces the content. The file is
    // flushed and closed when f goes out of scope.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(SequentialFile, FieldsAreWrittenInTheRuntimeNotation)
{
    // Numbers use a decimal dot whatever the display language, and quotes inside text are doubled.
    // A date-time at midnight is written like a plain date, so the two cannot be told apart
    // afterwards. A null QString is still text and gives "", while an invalid QVariant gives
    // #NULL#.
    const struct
    {
        QVariant value;
        const char *field;
    } table[] = {
        {QStringLiteral("Velmaris"), "\"Velmaris\""},
        {QStringLiteral("a, \"b\""), "\"a, \"\"b\"\"\""},
        {QString(), "\"\""},
        {12.5, "12.5"},
        {-1234.75, "-1234.75"},
        {1215.0f, "1215"},
        {qlonglong(42), "42"},
        {true, "#TRUE#"},
        {false, "#FALSE#"},
        {QDate(2026, 12, 14), "#2026-12-14#"},
        {QDateTime(QDate(2026, 12, 14), QTime(13, 5, 7)), "#2026-12-14 13:05:07#"},
        {QDateTime(QDate(2026, 12, 14), QTime(0, 0)), "#2026-12-14#"},
        {QTime(9, 30), "#09:30:00#"},
        {QVariant(), "#NULL#"},
    };
    for (const auto &row : table)
        EXPECT_EQ(vb::WriteField(row.value).toStdString(), row.field);
    // The quotes around 3,5 keep its comma from being taken as a separator.
    EXPECT_EQ(vb::WriteFields({QStringLiteral("P1"), 2.0, QStringLiteral("3,5")}), QStringLiteral("\"P1\",2,\"3,5\""));
}

TEST(SequentialFile, ValuesRoundTripThroughAFile)
{
    TempHome home;
    const QString path = home.file(QStringLiteral("Firmam.txt"));
    const QList<QVariantList> lines = {
        {QStringLiteral("Velmaris")},
        {QStringLiteral("Adres | İstanbul, Şişli"), QStringLiteral("Tel : \"0212\"")},
        {QStringLiteral("8"), QStringLiteral("C:\\TabletData\\"), QStringLiteral("Mali Değeri Yoktur.")},
        {1215.0, true, false, QVariant(), -0.125},
        {QDateTime(QDate(2026, 12, 14), QTime(13, 5, 7)), QDate(2026, 1, 2), QString()},
    };
    vb::WriteValuesFile(path, lines);

    const QByteArray bytes = readBytes(path);
    EXPECT_TRUE(bytes.startsWith("\"Velmaris\"\r\n"));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_TRUE(bytes.contains("\"Tel : \"\"0212\"\"\""));

    // Line structure is not kept: the five lines come back as one flat list of 14 values.
    const QVariantList values = vb::ReadValuesFile(path);
    // Two entries differ from what was written: the QDate returns as a QDateTime at midnight, and
    // the null QString as an empty one.
    const QVariantList expected = {
        QStringLiteral("Velmaris"),
        QStringLiteral("Adres | İstanbul, Şişli"),
        QStringLiteral("Tel : \"0212\""),
        QStringLiteral("8"),
        QStringLiteral("C:\\TabletData\\"),
        QStringLiteral("Mali Değeri Yoktur."),
        1215.0,
        true,
        false,
        QVariant(),
        -0.125,
        QDateTime(QDate(2026, 12, 14), QTime(13, 5, 7)),
        QDateTime(QDate(2026, 1, 2), QTime(0, 0)),
        QString(""),
    };
    // Fatal, since the loop below indexes both lists by the same position.
    ASSERT_EQ(values.size(), expected.size());
    for (int i = 0; i < values.size(); ++i) {
        // QVariant's == converts between number types, so the type is compared separately. The
        // text "8" has to stay text because it was quoted.
        EXPECT_EQ(values[i].typeId(), expected[i].typeId()) << i;
        EXPECT_EQ(values[i], expected[i]) << i;
    }
}

TEST(SequentialFile, ReaderSplitsAtCommasAndAnyLineEnd)
{
    // A layout file as the grids write it, then values spread over lines with
    // LF, CR and CR LF ends and blanks around them.
    auto reader = vb::SequentialReader::fromText(
        QStringLiteral("1215,#TRUE#\r\n0,#FALSE#\n 12.5 , \"x\" \r\"y\",7\r\n\r\n"));
    // Whole numbers also come back as double, since the notation does not tell 1215 from 1215.0.
    EXPECT_EQ(reader.input(), QVariant(1215.0));
    EXPECT_EQ(reader.input(), QVariant(true));
    EXPECT_EQ(reader.input(), QVariant(0.0));
    EXPECT_EQ(reader.input(), QVariant(false));
    EXPECT_EQ(reader.input(), QVariant(12.5));
    EXPECT_EQ(reader.input(), QVariant(QStringLiteral("x")));
    EXPECT_EQ(reader.input(), QVariant(QStringLiteral("y")));
    EXPECT_FALSE(reader.atEnd());
    EXPECT_EQ(reader.input(), QVariant(7.0));
    // The empty line after the 7 holds no further value, so the reader must already report the end
    // here.
    EXPECT_TRUE(reader.atEnd());
    EXPECT_THROW(reader.input(), vb::FileError);
}

TEST(SequentialFile, UnquotedTextAndLineInput)
{
    auto reader = vb::SequentialReader::fromText(
        QStringLiteral("  serbest metin ,,12,5\r\nbir satır, virgüllü\r\nson"));
    // Blanks are trimmed at both ends but kept between the words.
    EXPECT_EQ(reader.input(), QVariant(QStringLiteral("serbest metin")));
    // Nothing between two commas is an empty text, not Null.
    EXPECT_EQ(reader.input(), QVariant(QString("")));
    EXPECT_EQ(reader.input(), QVariant(12.0)); // a comma ends an unquoted number
    EXPECT_EQ(reader.input(), QVariant(5.0));
    // Reading the 5 also used up its line end, so lineInput starts at the next line instead of
    // returning an empty rest. It takes the line whole, commas included.
    EXPECT_EQ(reader.lineInput(), QStringLiteral("bir satır, virgüllü"));
    // The last line counts even without a line end.
    EXPECT_EQ(reader.lineInput(), QStringLiteral("son"));
    EXPECT_TRUE(reader.atEnd());
    EXPECT_THROW(reader.lineInput(), vb::FileError);
}

TEST(SequentialFile, OldFilesInTheTurkishCodePageAreRead)
{
    TempHome home;
    const QString path = home.file(QStringLiteral("eski.txt"));
    // These bytes are not valid UTF-8 and must be read in the Turkish code page. The literal is
    // broken after \xDE because the hex escape would otherwise swallow the following e.
    writeBytes(path, QByteArray("\"\xDE"
                                "eker \xFD"
                                "\xFE"
                                "\xFD"
                                "k\"\r\n#TRUE#\r\n"));
    EXPECT_EQ(vb::ReadValuesFile(path), (QVariantList{QStringLiteral("Şeker ışık"), true}));

    // With a byte order mark the same reader must take the text as UTF-8 and keep the mark out of
    // the first value.
    writeBytes(path, QByteArray("\xEF\xBB\xBF\"Çay\"\r\n"));
    EXPECT_EQ(vb::ReadValuesFile(path), (QVariantList{QStringLiteral("Çay")}));
}

TEST(SequentialFile, WritingReplacesOnlyOnCommit)
{
    TempHome home;
    const QString path = home.file(QStringLiteral("SeriNo.txt"));
    vb::WriteValuesFile(path, {{false}});
    {
        // The inner block ends the writer's life before the bytes are read.
        vb::SequentialWriter writer(path);
        writer.write({true});
        // Destroyed without commit: the old file stays.
    }
    EXPECT_EQ(readBytes(path), QByteArray("#FALSE#\r\n"));

    {
        vb::SequentialWriter writer(path, vb::SequentialWriter::Mode::Append);
        writer.printLine(QStringLiteral("düz satır"));
        writer.commit();
    }
    // Append keeps the old line and adds the new one behind it. printLine writes the text without
    // quotes, in UTF-8.
    EXPECT_EQ(readBytes(path), QByteArray("#FALSE#\r\nd\xC3\xBCz sat\xC4\xB1r\r\n"));
    // Neither the abandoned nor the committed writer may leave a working file beside the target.
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files), QStringList{QStringLiteral("SeriNo.txt")});
}

TEST(SequentialFile, UnwritableAndMissingFilesAreErrors)
{
    TempHome home;
    // The missing folder is reported by the constructor, before anything is written or committed.
    EXPECT_THROW(vb::SequentialWriter(home.file(QStringLiteral("yok/klasor/a.txt"))), vb::FileError);
    EXPECT_THROW(vb::SequentialReader(home.file(QStringLiteral("yok.txt"))), vb::FileError);
    // Appending to a missing file makes it.
    {
        vb::SequentialWriter writer(home.file(QStringLiteral("yeni.txt")), vb::SequentialWriter::Mode::Append);
        writer.write({1});
        writer.commit();
    }
    EXPECT_EQ(readBytes(home.file(QStringLiteral("yeni.txt"))), QByteArray("1\r\n"));
}

// What cannot be read back is not appended to: a FIFO (which a plain read would wait on for ever), a link (whose
// file lies elsewhere) or a folder under the name is an error at once, and the file the link leads to is left as
// it was.
TEST(SequentialFile, AppendingToWhatIsNoRegularFileIsAnErrorAtOnce)
{
    TempHome home;
    for (const support::Stranger &stranger : support::kStrangers) {
        SCOPED_TRACE(stranger.name);
        // Each kind gets its own name, because all of them are planted in the same folder.
        const QString path = home.file(QString::fromLatin1(stranger.name) + QStringLiteral(".txt"));
        support::plantStranger(stranger, path);
        // Recorded before the attempt, so that the comparison at the end shows whether the refused
        // append touched the link's target.
        const QByteArray elsewhere = support::stateOf(support::linkTarget(path));
        QElapsedTimer took;
        took.start();
        EXPECT_THROW(vb::SequentialWriter(path, vb::SequentialWriter::Mode::Append), vb::FileError);
        // The limit of two seconds also catches an open that waits for a while before it gives up.
        EXPECT_LT(took.elapsed(), 2000);
        EXPECT_EQ(support::stateOf(support::linkTarget(path)), elsewhere);
    }
}

} // namespace
