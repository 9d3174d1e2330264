/*
 * Checks that an INI text can be parsed, changed and written back without disturbing the lines
 * that were not touched. The first test uses an untidy hand-edited file and compares the whole
 * output, then parses that output again. The second guards the running time on a very large
 * section.
 */
#include "platform/io/IniDocument.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

TEST(IniDocument, AHandEditedFileKeepsEveryLineItDidNotChange)
{
    const QByteArray edited = "; written by hand\r\n"
                              "stray line before any section\n"
                              "[Size]\n"
                              "# the firm\n"
                              "Firma=02\n"
                              "Yer=C:\\TabletData\\\n"
                              "Kdv=Hariç\n"
                              "line without an equals sign\n"
                              "Kdv=Dahil\n"
                              "\n"
                              "[Font]\n"
                              "YazFontName=Arial\n";
    io::IniDocument document = io::IniDocument::parse(edited);
    // Section and key match in any case, and the backslash at the end of the line is part of the
    // value, not a continuation.
    EXPECT_EQ(document.value("size", "yer"), "C:\\TabletData\\");
    EXPECT_EQ(document.value("Size", "Kdv"), "Dahil"); // the later line wins

    document.setValue("Size", "Firma", "03");
    // A new key goes after the section's last written line, before the blank line that separates
    // it from [Font]. A new section goes to the end, after a blank line of its own.
    document.setValue("Size", "Online", "H");
    document.setValue("Yeni", "a", "b");
    // Line endings are the exception to keeping lines as they were: the CR LF of the first line
    // comes out as LF.
    EXPECT_EQ(document.serialize(), "; written by hand\n"
                                    "stray line before any section\n"
                                    "[Size]\n"
                                    "# the firm\n"
                                    "Firma=03\n"
                                    "Yer=C:\\TabletData\\\n"
                                    "Kdv=Hariç\n"
                                    "line without an equals sign\n"
                                    "Kdv=Dahil\n"
                                    "Online=H\n"
                                    "\n"
                                    "[Font]\n"
                                    "YazFontName=Arial\n"
                                    "\n"
                                    "[Yeni]\n"
                                    "a=b\n");

    // Removing a key written twice removes both lines, so the overruled one cannot come back.
    EXPECT_TRUE(document.removeKey("Size", "KDV"));
    // Reading the written text again proves that the removal reached the output and not just the
    // lookup in memory.
    const io::IniDocument reread = io::IniDocument::parse(document.serialize());
    EXPECT_EQ(reread.value("Size", "Kdv"), std::nullopt);
    EXPECT_EQ(reread.value("Size", "Yer"), "C:\\TabletData\\");
    // Firma, Yer and Online remain; comments and the line without an equals sign are not values.
    EXPECT_EQ(reread.values("Size").size(), 3);
}

TEST(IniDocument, AHugeFileLoadsInLinearTime)
{
    QByteArray text = "[Size]\n";
    constexpr int keys = 400000;
    for (int i = 0; i < keys; ++i)
        text += "Anahtar" + QByteArray::number(i) + "=Değer " + QByteArray::number(i) + '\n';
    // Started after the text is built, so the limit covers parsing, one change and serializing.
    QElapsedTimer timer;
    timer.start();
    io::IniDocument document = io::IniDocument::parse(text);
    document.setValue("Size", "Anahtar123", "x");
    const QByteArray saved = document.serialize();
    // Linear work takes well under a second here; one pass over the keys per key would take hours.
    EXPECT_LT(timer.elapsed(), 20000);
    EXPECT_EQ(document.values("Size").size(), keys);
    EXPECT_EQ(document.value("SIZE", "anahtar399999"), "Değer 399999");
    // "Değer 123" takes 10 bytes in UTF-8, as ğ needs two, and "x" takes one: the output must be
    // exactly 9 bytes shorter, with all else kept.
    EXPECT_EQ(saved.size(), text.size() - QByteArray("Değer 123").size() + 1);
}

} // namespace
