#include "common/AmountHelpers.h"

#include "platform/vb/Strings.h"

#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <gtest/gtest.h>

// Readable texts in failure messages; internal linkage so that other test
// files may print texts their own way.
static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// ---------------------------------------------------------------- CalcAmount

struct CalcCase
{
    int op;
    QVariant a;
    QVariant b;
    QString expected;
};

void PrintTo(const CalcCase &c, std::ostream *os)
{
    *os << c.op << " (" << c.a.toString().toStdString() << ", " << c.b.toString().toStdString() << ")";
}

class CalcAmountTable : public ::testing::TestWithParam<CalcCase>
{
};

TEST_P(CalcAmountTable, GivesTheResultAsPlainTurkishText)
{
    const CalcCase &c = GetParam();
    EXPECT_EQ(common::CalcAmount(c.op, c.a, c.b), c.expected);
}

INSTANTIATE_TEST_SUITE_P(BoxTexts, CalcAmountTable, ::testing::Values(
    CalcCase{0, "12,50 TL", "2,5", "10"},
    CalcCase{2, "3 KG", "1,25", "3,75"},
    CalcCase{1, "abc", "5", "5"},
    CalcCase{1, "5", "abc", "5"},
    CalcCase{3, "10", "0", "0"},
    CalcCase{3, "10", "3", "3,333333"},
    CalcCase{3, "0,5", "3", "0,166"},        // dividend below 1: cut to three decimals
    CalcCase{4, "1", "1", "0"},
    CalcCase{-1, "1", "1", "0"},
    CalcCase{0, " 12,50 tl ", "2,5 kg", "10"}, // units in any case, blanks around
    CalcCase{1, "1.234,56 TL", "0,44", "1235"},
    CalcCase{1, ",", "5", "5"},
    CalcCase{1, "", "", "0"},
    CalcCase{1, "TL", "KG", "0"},
    CalcCase{0, "2", "5", "-3"},
    CalcCase{3, "10", "0 TL", "0"},
    CalcCase{3, "1", "3", "0,333333"},        // a dividend of 1 is not cut
    CalcCase{3, "-1", "3", "-0,334"},         // the cut goes towards minus infinity
    CalcCase{3, "0,3", "0,1", "3"},           // cut on the digits shown, not on 2,9999999999999996
    CalcCase{1, "0,1", "0,2", "0,3"},
    CalcCase{1, "0,0000005", "0", "0,000001"}, // operands: six decimals, halves away from zero
    CalcCase{2, "0,000025", "0,1", "0,000002"}, // result: six decimals, halves to even, no exponent
    CalcCase{2, "1.000.000.000.000.000", "10", "10000000000000000"}, // 1E+16 written out
    CalcCase{1, QVariant(), "5", "5"},        // an empty database field counts as 0
    CalcCase{2, 12.5, 2, "25"},               // numbers as well as texts
    CalcCase{1, QVariant(2.25), "1,5 TL", "3,75"}));

TEST(CalcAmount, LeavesTheOperandsCleaned)
{
    QString a = " 12,50 tl ";
    QString b = "abc";
    EXPECT_EQ(common::CalcAmount(common::AmountSum, a, b), "12,5");
    EXPECT_EQ(a, "12,50");
    EXPECT_EQ(b, "0");

    QVariant field;      // Null
    QVariant number(3.5);
    EXPECT_EQ(common::CalcAmount(common::AmountDifference, field, number), "-3,5");
    EXPECT_EQ(field, QVariant(QString("0")));
    EXPECT_EQ(number, QVariant(QString("3,5")));

}

TEST(CalcAmount, OverflowIsAnError)
{
    EXPECT_THROW(common::CalcAmount(common::AmountProduct, QVariant(1e300), QVariant(1e300)), std::overflow_error);
}

// ------------------------------------------------------------- AmountInWords

struct WordsCase
{
    QVariant amount;
    QString expected;
};

void PrintTo(const WordsCase &c, std::ostream *os)
{
    *os << '"' << c.amount.toString().toStdString() << '"';
}

class AmountInWordsTable : public ::testing::TestWithParam<WordsCase>
{
};

TEST_P(AmountInWordsTable, WritesLiraAndKurus)
{
    EXPECT_EQ(common::AmountInWords(GetParam().amount), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(InvoiceTotals, AmountInWordsTable, ::testing::Values(
    WordsCase{"0", "Sıfır TL. "},
    WordsCase{"0,00", "Sıfır TL. "},
    WordsCase{"0,50", "Elli Kr."},
    WordsCase{"1", "Bir TL. "},
    WordsCase{"12,50", "Oniki TL. Elli Kr."},
    WordsCase{"100", "Yüz TL. "},
    WordsCase{"1.000", "Bin TL. "},
    WordsCase{"1.234,56", "Binikiyüzotuzdört TL. Ellialtı Kr."},
    WordsCase{"21.000", "Yirmibirbin TL. "},
    WordsCase{"1.000.000", "Birmilyon TL. "},
    WordsCase{"2.500.000", "İkimilyonbeşyüzbin TL. "},
    WordsCase{"999.999.999,99",
              "Dokuzyüzdoksandokuzmilyondokuzyüzdoksandokuzbindokuzyüzdoksandokuz TL. Doksandokuz Kr."},
    WordsCase{"-5", "Beş TL. "},
    WordsCase{"2", "İki TL. "},
    WordsCase{"3", "Üç TL. "},
    WordsCase{"11.111", "Onbirbinyüzonbir TL. "},
    WordsCase{"101.000", "Yüzbirbin TL. "},          // only a thousands group of exactly 1 drops "bir"
    WordsCase{"1.001.001", "Birmilyonbinbir TL. "},
    WordsCase{"100.000.000", "Yüzmilyon TL. "},
    WordsCase{"200.100", "İkiyüzbinyüz TL. "},
    WordsCase{"1.000.000,05", "Birmilyon TL. Beş Kr."},
    WordsCase{"12,5", "Oniki TL. Elli Kr."},
    WordsCase{",5", "Elli Kr."},                      // a single decimal is tens
    WordsCase{"7,129", "Yedi TL. Oniki Kr."},         // digits after the second ignored
    WordsCase{"5,001", "Beş TL. "},                   // no kuruş words, no kuruş part
    WordsCase{"0,001", "Sıfır TL. "},
    WordsCase{" 5 ", "Beş TL. "},                     // blanks do not shift the digits
    WordsCase{1234.56, "Binikiyüzotuzdört TL. Ellialtı Kr."},
    WordsCase{0.1 + 0.2, "Otuz Kr."},
    WordsCase{1e-7, "Sıfır TL. "},                   // a number is never read in exponent form
    WordsCase{QVariant(), "Sıfır TL. "}));

TEST(AmountInWords, RefusesMoreThanNineIntegerDigits)
{
    EXPECT_THROW(common::AmountInWords("1.000.000.000"), vb::ArgumentError);
    EXPECT_THROW(common::AmountInWords("-999.999.999"), vb::ArgumentError);
    EXPECT_THROW(common::AmountInWords(1e15), vb::ArgumentError);
    EXPECT_NO_THROW(common::AmountInWords("999.999.999"));
}

// -------------------------------------------------------------- tab stops

struct TabCase
{
    QList<int> stops;
    QString text;            // pieces of "i", narrower than any gap below
    QList<int> expectedUnits; // left edge of each piece in dialog units
};

class TabStopTable : public ::testing::TestWithParam<TabCase>
{
};

TEST_P(TabStopTable, PlacesPiecesAtTheStops)
{
    const TabCase &c = GetParam();
    common::ListTabStopDelegate delegate;
    delegate.setTabStops(c.stops);
    const QFontMetricsF metrics{QFont()};
    const qreal unit = common::ListTabStopDelegate::dialogUnit(metrics);
    ASSERT_GT(unit, 0);
    const QList<qreal> offsets = delegate.pieceOffsets(c.text, metrics);
    ASSERT_EQ(offsets.size(), c.expectedUnits.size());
    for (qsizetype i = 0; i < offsets.size(); ++i)
        EXPECT_DOUBLE_EQ(offsets[i], c.expectedUnits[i] * unit) << "piece " << i;
}

INSTANTIATE_TEST_SUITE_P(Stops, TabStopTable, ::testing::Values(
    TabCase{{}, "i\ti\ti", {0, 32, 64}},
    TabCase{{28}, "i\ti\ti", {0, 28, 56}},
    TabCase{{28}, "\t\ti", {0, 28, 56}},
    TabCase{{10, 30}, "i\ti\ti\ti\ti", {0, 10, 30, 50, 70}},
    TabCase{{12, 20, 44}, "i\ti\ti\ti", {0, 12, 20, 44}},
    TabCase{{28}, "i", {0}}));

TEST(SetListTabStops, ATooWidePieceMovesToTheNextStop)
{
    common::ListTabStopDelegate delegate;
    delegate.setTabStops({8});
    const QFontMetricsF metrics{QFont()};
    const qreal unit = common::ListTabStopDelegate::dialogUnit(metrics);
    const QString wide = "WWWWWWWWWW";
    const QList<qreal> offsets = delegate.pieceOffsets(wide + "\tx", metrics);
    const qreal width = metrics.horizontalAdvance(wide);
    EXPECT_GT(offsets[1], width);
    EXPECT_LE(offsets[1] - width, 8 * unit);
    const double stops = offsets[1] / (8 * unit);
    EXPECT_NEAR(stops, std::round(stops), 1e-9);
}

TEST(SetListTabStops, RefusesBadStopsAndKeepsTheFormerOnes)
{
    QListWidget list;
    EXPECT_FALSE(common::SetListTabStops(nullptr, {28}));
    ASSERT_TRUE(common::SetListTabStops(&list, {28}));
    auto *delegate = qobject_cast<common::ListTabStopDelegate *>(list.itemDelegate());
    ASSERT_NE(delegate, nullptr);

    const QList<QList<int>> bad = {{0}, {-4}, {40, 20}, {20, 20}};
    for (const QList<int> &stops : bad) {
        EXPECT_FALSE(common::SetListTabStops(&list, stops));
        EXPECT_EQ(delegate->tabStops(), QList<int>{28});
    }
    // A second call changes the same delegate rather than stacking new ones.
    ASSERT_TRUE(common::SetListTabStops(&list, {10, 30}));
    EXPECT_EQ(list.itemDelegate(), delegate);
    EXPECT_EQ(delegate->tabStops(), (QList<int>{10, 30}));
    EXPECT_TRUE(common::SetListTabStops(&list, {}));
}

// Left-most column of the list's rendered viewport holding text: dark ink, as
// opposed to the light frame the style draws around the current line.
int firstInkColumn(QListWidget &list)
{
    QApplication::processEvents(); // the delayed layout of the lines
    const QImage image = list.viewport()->grab().toImage();
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixelColor(x, y).lightness() < 100)
                return x;
        }
    }
    return -1;
}

TEST(SetListTabStops, TheListDrawsTheSecondColumnAtTheStop)
{
    QListWidget list;
    list.resize(600, 80);
    list.addItem("\tMMMM"); // nothing before the tab: the only ink is the second column
    list.show();
    const qreal unit = common::ListTabStopDelegate::dialogUnit(QFontMetricsF(list.font()));

    ASSERT_TRUE(common::SetListTabStops(&list, {28}));
    const int at28 = firstInkColumn(list);
    ASSERT_TRUE(common::SetListTabStops(&list, {56}));
    const int at56 = firstInkColumn(list);
    ASSERT_GE(at28, 0) << "nothing was drawn";
    EXPECT_NEAR(at56 - at28, 28 * unit, 1.5);
    EXPECT_GE(at28, 28 * unit - 1);

    // The line's width follows the stops, so a scrolling list can reach the column.
    auto *delegate = list.itemDelegate();
    QStyleOptionViewItem option;
    option.initFrom(&list);
    const QModelIndex index = list.model()->index(0, 0);
    const int wide = delegate->sizeHint(option, index).width();
    ASSERT_TRUE(common::SetListTabStops(&list, {28}));
    EXPECT_NEAR(wide - delegate->sizeHint(option, index).width(), 28 * unit, 1.5);
}

} // namespace
