#include "platform/vb/FormatMemo.h"

#include "platform/vb/Format.h"

#include <QDate>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <bit>

namespace {

// Whatever came before, the memo answers what Format answers: values that share their bits under another type, the
// same value under two formats, values that are no numbers, and far more numbers than the memo keeps, so that every
// slot is taken over by others and asked again.
TEST(FormatMemo, AnswersWhatFormatAnswers)
{
    const QString money = QStringLiteral("#,##0.00");
    const QString whole = QStringLiteral("0");
    const QVariant oneAsDouble(1.0);
    const QVariant oneAsBits(qlonglong(std::bit_cast<qint64>(1.0)));
    const QList<std::pair<QVariant, QString>> asked{
        {oneAsDouble, money},
        {oneAsBits, money},
        {oneAsDouble, whole},
        {QVariant(1), money},
        {QVariant(-0.0), money},
        {QVariant(0.0), money},
        {QVariant(1234.5f), money},
        {QVariant(QStringLiteral("12,5")), money},
        {QVariant(QDate(2026, 3, 15)), QStringLiteral("dd.mm.yyyy")},
        {QVariant(), money},
    };
    vb::FormatMemo memo;
    for (int round = 0; round < 2; ++round)
        for (const auto &[value, format] : asked)
            EXPECT_EQ(memo.format(value, format), vb::Format(value, format)) << value.toString().toStdString();

    QRandomGenerator random(11);
    QList<double> many;
    for (int i = 0; i < 5000; ++i)
        many << double(random.bounded(1000000)) / 100;
    for (int round = 0; round < 2; ++round)
        for (const double amount : many)
            ASSERT_EQ(memo.format(amount, money), vb::Format(amount, money)) << amount;
    for (const auto &[value, format] : asked)
        EXPECT_EQ(memo.format(value, format), vb::Format(value, format)) << value.toString().toStdString();
}

} // namespace
