#include "platform/db/DbTestFolder.h"
#include "platform/db/database/Database.h"
#include "platform/db/jet/JetLikePattern.h"
#include "platform/db/jet/TurkishText.h"
#include "platform/db/recordsets/KeysetLikeParts.h"
#include "platform/db/recordsets/LikeNarrowing.h"
#include "platform/db/recordsets/Recordset.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using db::JetLikePattern;
namespace turkish = db::turkish;

// Names that differ from the typed ones right where a ? stands: other letters below and above the i-letter, the
// four i-letters, î (its own letter, sorting after i), a name that ends there, and a letter outside the basic plane.
const QStringList kNames{"Müşteri Çay 1",
                         "MÜŞTERİ ÇAY 2",
                         "Müşterı Çay 3",
                         "MÜŞTERI çay 4",
                         "Müşterî Çay 5",
                         "Müşter5 Çay 6",
                         "Müşterz Çay 7",
                         "Müşter",
                         "Müşteri",
                         "Müşteri Kalem 8",
                         "Müşterİ Çay İpek 9",
                         "Müşteri Çay ipek 10",
                         "Müşteri Çay Işık 11",
                         "Müşter\U0001F600 Çay 12",
                         "İnşaat Ali 13",
                         "inşaat veli 14",
                         "Ünşaat 15",
                         "Ali 16",
                         "ALİ 17",
                         "Alı 18",
                         "Al 19",
                         "Alz 20",
                         "Bakkal 21",
                         "Abc 22",
                         "",
                         "Kırtasiye 23",
                         "Kirtasiye 24"};

// The keyboard's patterns (every i a ?), with a few of the others the Like knows.
const QStringList kPatterns{"Müşter? Çay *",
                            "Müşter?*",
                            "Müşter? Çay ?pek*",
                            "?nşaat*",
                            "Al?*",
                            "Al?",
                            "?",
                            "*",
                            "Müşter? Kalem*",
                            "K?rtas?ye*",
                            "M*",
                            "[M]üşter? Ç*",
                            "Müşter?#*",
                            "Müşter? [ÇK]*",
                            "?l?*",
                            "??şter? Çay *",
                            "M?*?*",
                            "Müşteri*"};

// As the collation of the files compares.
int collated(const QString &a, const QString &b)
{
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    return turkish::compareUtf8(x.constData(), std::size_t(x.size()), y.constData(), std::size_t(y.size()));
}

bool inRange(const QString &name, const JetLikePattern::Range &range)
{
    return collated(name, range.low) >= 0 && (range.high.isEmpty() || collated(name, range.high) < 0);
}

TEST(LikeRanges, HoldEveryMatchInAscendingPartsApart)
{
    for (const QString &pattern : kPatterns) {
        SCOPED_TRACE(pattern.toStdString());
        const std::vector<JetLikePattern::Range> parts = JetLikePattern::ranges(pattern);
        ASSERT_FALSE(parts.empty());
        for (std::size_t k = 0; k + 1 < parts.size(); ++k) {
            ASSERT_FALSE(parts[k].high.isEmpty());
            EXPECT_LE(collated(parts[k].high, parts[k + 1].low), 0) << k;
        }
        for (const QString &name : kNames) {
            const auto holding = std::count_if(parts.begin(), parts.end(),
                                               [&](const auto &range) { return inRange(name, range); });
            EXPECT_LE(holding, 1) << name.toStdString();
            if (turkish::likeMatch(name, pattern)) {
                EXPECT_EQ(holding, 1) << name.toStdString();
            }
        }
    }
}

TEST(LikeRanges, GoOnThroughTheILetterInsteadOfStoppingThere)
{
    const std::vector<JetLikePattern::Range> parts = JetLikePattern::ranges(QStringLiteral("Müşter? Çay *"));
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[1].low, QStringLiteral("Müşteri Çay "));
    EXPECT_EQ(JetLikePattern::ranges(QStringLiteral("Müşteri*")).size(), 1u);
}

class KeysetLikeParts : public ::testing::Test
{
protected:
    DbTestFolder data;
    QString cari = [this] {
        QStringList rows;
        for (int i = 0; i < kNames.size(); ++i)
            rows << QStringLiteral("C%1|%2|%3").arg(i).arg(kNames.at(i)).arg(i);
        return data.createCari(rows);
    }();
    db::Database database{cari};

    static QStringList codes(db::Recordset &rs)
    {
        QStringList seen;
        for (; !rs.Eof(); rs.MoveNext())
            seen << rs.value("CariKod").toString();
        return seen;
    }
    // The codes of the rows kept (told whether the name matches), in order of name, found by walking every name.
    static QStringList expected(const QString &pattern, bool descending, const std::function<bool(int, bool)> &keep)
    {
        std::vector<int> rows;
        for (int i = 0; i < kNames.size(); ++i)
            if (keep(i, turkish::likeMatch(kNames.at(i), pattern)))
                rows.push_back(i);
        std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
            const int order = collated(kNames.at(a), kNames.at(b));
            return descending ? order > 0 : order < 0;
        });
        QStringList out;
        for (const int i : rows)
            out << QStringLiteral("C%1").arg(i);
        return out;
    }
};

TEST_F(KeysetLikeParts, ListWhatTheWholeRangeListsInTheSameOrder)
{
    struct Case
    {
        const char *select;
        bool descending;
        std::function<bool(int, bool)> keep; // row, name matches
    };
    const Case cases[] = {
        {"Select * From CariKartlar Where Unvan Like ? Order By Unvan", false, [](int, bool like) { return like; }},
        {"Select * From CariKartlar Where Bakiye>=3 And Unvan Like ? And Bakiye<>7 Order By Unvan Asc, CariKod", false,
         [](int i, bool like) { return like && i >= 3 && i != 7; }},
        {"Select * From CariKartlar Where Unvan Like ? Order By Unvan Desc", true, [](int, bool like) { return like; }},
        {"Select * From CariKartlar Where Unvan Like ? Or Bakiye=1 Order By Unvan", false,
         [](int i, bool like) { return like || i == 1; }},
        {"Select * From CariKartlar Where Not (Unvan Like ?) And Bakiye<5 Order By Unvan", false,
         [](int i, bool like) { return !like && i < 5; }},
    };
    for (const Case &c : cases) {
        for (const QString &pattern : kPatterns) {
            SCOPED_TRACE(std::string(c.select) + " / " + pattern.toStdString());
            auto rs = database.OpenRecordset(QString::fromUtf8(c.select), {pattern});
            EXPECT_EQ(codes(*rs), expected(pattern, c.descending, c.keep));
        }
    }
}

TEST(KeysetLikePartsText, OnlyAnAndedLikeOnTheFirstAscendingSortColumnIsListedInParts)
{
    const QString like = QStringLiteral(
        "(\"Unvan\" COLLATE JET >= jet_like_low(?1) AND \"Unvan\" COLLATE JET < jet_like_high(?1) AND "
        "jet_like(\"Unvan\", ?1))");
    const QVariantList typed{QStringLiteral("Müşter? Çay *")};
    const auto parts = [&](const QString &where, const QString &order, const QVariantList &values) {
        const QString sql = QStringLiteral("SELECT rowid FROM t WHERE ") + where + QStringLiteral(" ORDER BY ") + order;
        return db::keysetLikeParts(sql, where, order, values).size();
    };
    const QString byName = QStringLiteral("\"Unvan\" COLLATE JET");
    EXPECT_EQ(parts(like, byName, typed), 3);
    EXPECT_EQ(parts(QStringLiteral("((\"B\" = 0) AND ") + like + QLatin1Char(')'), byName + " ASC, \"K\"", typed), 3);
    EXPECT_EQ(parts(like, byName, {QStringLiteral("Müşteri*")}), 0);
    EXPECT_EQ(parts(like, byName, {QVariant()}), 0);
    EXPECT_EQ(parts(like, byName + " DESC", typed), 0);
    EXPECT_EQ(parts(like, QStringLiteral("\"K\", ") + byName, typed), 0);
    EXPECT_EQ(parts(QStringLiteral("((\"B\" = 0) OR ") + like + QLatin1Char(')'), byName, typed), 0);
    EXPECT_EQ(parts(QStringLiteral("(-(NOT ") + like + QStringLiteral("))"), byName, typed), 0);
    EXPECT_EQ(parts(QStringLiteral("coalesce(") + like + QStringLiteral(", 0)"), byName, typed), 0);
}

// Keystrokes on one connection: each list the one a walk of every name gives, whether the last keystroke's list
// could be narrowed (typing on, an i-letter's ? included) or not (a key taken back, another value, another bracket).
TEST_F(KeysetLikeParts, EachKeystrokeListsWhatTheWholeRangeLists)
{
    const QStringList typings[] = {
        {"M*", "Mü*", "Müş*", "Müşter?*", "Müşter? *", "Müşter? Ç*", "Müşter? Çay ?*", "Müşter? Çay ?pek*"},
        {"Müşter? Çay *", "Müşter?*", "Müşter? K*", "Müşter? Ka*", "Müşter? Kx*", "Müşter? K*"},
        {"?*", "?n*", "?nş*", "Al?*", "Al?*", "Al?"},
        {"[M]*", "[M]ü*", "[M]üşter? [ÇK]*", "[K]*", "*", "K?*", "K?rtas?ye*"},
    };
    for (const QStringList &typing : typings) {
        for (const char *select : {"Select * From CariKartlar Where Unvan Like ? Order By Unvan",
                                   "Select * From CariKartlar Where Bakiye>=? And Unvan Like ? Order By Unvan"}) {
            const bool withBakiye = QString::fromUtf8(select).contains(QStringLiteral("Bakiye"));
            int stroke = 0;
            for (const QString &pattern : typing) {
                SCOPED_TRACE(std::string(select) + " / " + pattern.toStdString());
                // The other value changes on the fifth keystroke, which must not narrow the list of the old one.
                const int least = stroke++ < 4 ? 3 : 9;
                const QVariantList values = withBakiye ? QVariantList{least, pattern} : QVariantList{pattern};
                auto rs = database.OpenRecordset(QString::fromUtf8(select), values);
                EXPECT_EQ(codes(*rs), expected(pattern, false,
                                               [&](int i, bool like) { return like && (!withBakiye || i >= least); }));
            }
        }
    }
}

// A row changed between two keystrokes, by another program or through this connection, is listed as it now is:
// as a select written otherwise, which nothing can narrow, lists it.
TEST_F(KeysetLikeParts, AKeystrokeAfterAChangeListsTheRowsAsTheyAreNow)
{
    const auto keystroke = [&](const QString &pattern) {
        return codes(*database.OpenRecordset(
            QStringLiteral("Select * From CariKartlar Where Unvan Like ? Order By Unvan"), {pattern}));
    };
    const auto unnarrowed = [&](const QString &pattern) {
        return codes(*database.OpenRecordset(
            QStringLiteral("Select * From CariKartlar Where Bakiye>-1 And Unvan Like ? Order By Unvan"), {pattern}));
    };
    ASSERT_EQ(keystroke(QStringLiteral("Al*")).size(), 5);

    // Another program renames a listed row out of the search and another row into it.
    DbTestFolder::exec(cari, QStringLiteral("UPDATE CariKartlar SET Unvan='Alibaba' WHERE CariKod='C21'; "
                                            "UPDATE CariKartlar SET Unvan='Bali' WHERE CariKod='C16'"));
    QStringList listed = keystroke(QStringLiteral("Al?*"));
    EXPECT_TRUE(listed.contains(QStringLiteral("C21")));
    EXPECT_FALSE(listed.contains(QStringLiteral("C16")));
    EXPECT_EQ(listed, unnarrowed(QStringLiteral("Al?*")));

    // This connection deletes a listed row and renames another into the search.
    ASSERT_EQ(keystroke(QStringLiteral("Al*")), unnarrowed(QStringLiteral("Al*")));
    {
        auto rows = database.OpenRecordset(QStringLiteral("Select * From CariKartlar Where CariKod='C21'"));
        rows->Delete();
        rows = database.OpenRecordset(QStringLiteral("Select * From CariKartlar Where CariKod='C22'"));
        rows->Edit();
        rows->setValue(QStringLiteral("Unvan"), QStringLiteral("Alibey"));
        rows->Update();
    }
    listed = keystroke(QStringLiteral("Al?b*"));
    EXPECT_EQ(listed, QStringList{QStringLiteral("C22")});
}

// The search box moves its list to the first name typed: a find by the names' own Like on a search list finds what a
// walk of the list finds, forward and back, from either end; a name changed since the list was made is found as it
// now stands, whether another program or this one changed it.
TEST_F(KeysetLikeParts, AFindByTheNameOnASearchListFindsWhatAWalkOfItFinds)
{
    const QString select = QStringLiteral("Select * From CariKartlar Where Unvan Like ? Order By Unvan");
    const QStringList finds{"Müşter? Çay *", "Al?*", "*",         "K?rtas?ye*", "Müşteri*",
                            "[M]üşter? Ç*",  "Zz*",  "Müşter?#*", "Al?"};
    const auto nameOf = [](const QString &code) { return kNames.at(code.mid(1).toInt()); };
    for (const char *typed : {"*", "M*", "Müşter?*", "Al?*"}) {
        auto rs = database.OpenRecordset(select, {QString::fromUtf8(typed)});
        const QStringList listed = expected(QString::fromUtf8(typed), false, [](int, bool like) { return like; });
        for (const QString &find : finds) {
            SCOPED_TRACE(std::string(typed) + " / " + find.toStdString());
            std::vector<int> at;
            for (int i = 0; i < listed.size(); ++i)
                if (turkish::likeMatch(nameOf(listed.at(i)), find))
                    at.push_back(i);
            const QString criterion = QStringLiteral("Unvan Like '") + find + QLatin1Char('\'');
            const auto expectFound = [&](bool found, std::size_t nth) {
                ASSERT_EQ(found, nth < at.size());
                if (found) {
                    EXPECT_EQ(rs->value("CariKod").toString(), listed.at(at[nth]));
                }
            };
            expectFound(rs->FindFirst(criterion), 0);
            expectFound(rs->FindNext(criterion), 1);
            const std::size_t last = at.empty() ? 0 : at.size() - 1;
            expectFound(rs->FindLast(criterion), last);
            expectFound(rs->FindPrevious(criterion), at.size() >= 2 ? last - 1 : at.size());
        }
    }

    // "Ali 16" lies before "Alz 20" in the list; renamed "Alzz" after the list was made, it is the first "Alz". "Al
    // 19", the first "Al", renamed "Bal" through this connection, is no longer found.
    auto rs = database.OpenRecordset(select, {QStringLiteral("Al*")});
    DbTestFolder::exec(cari, QStringLiteral("UPDATE CariKartlar SET Unvan='Alzz' WHERE CariKod='C17'"));
    ASSERT_TRUE(rs->FindFirst(QStringLiteral("Unvan Like 'Alz*'")));
    EXPECT_EQ(rs->value("CariKod").toString(), QStringLiteral("C17"));
    rs = database.OpenRecordset(select, {QStringLiteral("Al*")});
    ASSERT_TRUE(rs->FindFirst(QStringLiteral("Unvan Like 'Al*'")));
    ASSERT_EQ(rs->value("CariKod").toString(), QStringLiteral("C20"));
    {
        auto row = database.OpenRecordset(QStringLiteral("Select * From CariKartlar Where CariKod='C20'"));
        row->Edit();
        row->setValue(QStringLiteral("Unvan"), QStringLiteral("Bal"));
        row->Update();
    }
    ASSERT_TRUE(rs->FindFirst(QStringLiteral("Unvan Like 'Al*'")));
    EXPECT_NE(rs->value("CariKod").toString(), QStringLiteral("C20"));
}

TEST(LikeNarrowingGrowth, OnlyTypingOnAfterAClosingStarNarrows)
{
    struct Case
    {
        const char *before;
        const char *after;
        bool grew;
    };
    const Case cases[] = {
        {"Mü*", "Müş*", true},       {"Mü*", "Mü*", true},      {"Müşter?*", "Müşter? Ç*", true},
        {"Mü*", "M*", false},        {"Mü", "Müş*", false},     {"Mü*", "Mu*", false},
        {"Mü[*]*", "Mü[*]a*", true}, {"Mü[*", "Mü[*]*", false}, {"*", "anything", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(db::LikeNarrowing::onlyGrew(QString::fromUtf8(c.before), QString::fromUtf8(c.after)), c.grew)
            << c.before << " -> " << c.after;
}

} // namespace
