/*
 * Feeds Jet SQL to the translator and judges the SQLite text it returns mostly by what that text
 * does on a fixture database, not by its wording. A table of cases drives the parameterized suite:
 * each case goes through select, expression or statement according to its kind, with the clock
 * fixed and the schema read from the fixture's own connection. Separate tests pin the keyset
 * pieces, the quoting of names, bound parameters and the texts that must be refused. The last test
 * asks SQLite for its query plan and looks for the expected index, building its translators and
 * reading rows through the same helpers as the value cases.
 */
#include "platform/db/jet/JetTranslator.h"

#include "platform/db/base/SqlError.h"
#include "platform/db/jet/JetSqlFixture.h"
#include "platform/io/Clock.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Decides which translator call a case exercises: select(), expression() placed in a WHERE, or
// statement() run for its effect. The index test shares the type, but there everything other than
// Find is planned as a select.
enum class Kind { Select, Find, Execute };

struct JetCase
{
    const char *name;
    Kind kind;
    const char *alias;
    const char *jet;
    // Its form follows the kind. For Select it is handed to data_.column beside the translated
    // text; for Find it is table.column, split at the first dot; for Execute it is a whole SQLite
    // query, run after the statement.
    const char *probe;
    // Compared as one string with what data_.column returns. A Select with a keyset and each Find
    // run two SQL texts, and both must give this same string.
    const char *expected;
};

// Failures name the Jet text rather than dumping the bytes of the case.
void PrintTo(const JetCase &c, std::ostream *os)
{
    *os << c.jet;
}

const JetCase kCases[] = {
#include "platform/db/jet/JetSqlCases.inc"
};

// A Windows path of the data folder names its file; the file is attached under its lower-case base name.
QString aliasOfPath(const QString &path)
{
    // Cuts after the last backslash, then after the last slash, so either separator works:
    // C:\TabletData\Cari.mdb becomes Cari.mdb, and the next step makes that cari.
    QString base = path.section(QLatin1Char('\\'), -1).section(QLatin1Char('/'), -1);
    base = base.section(QLatin1Char('.'), 0, 0).toLower();
    static const QStringList known = {QStringLiteral("cari"), QStringLiteral("stok"), QStringLiteral("tablet")};
    // A name outside the list gives an empty string in place of a guess. The refusal test depends
    // on it: Bilinmeyen.mdb comes out as bilinmeyen, is not known, and the Delete that names it
    // must throw.
    return known.contains(base) ? base : QString();
}

// Reads one column of every row as text, the first unless told otherwise. SQL that does not
// prepare gives an empty list and no failure of its own, so callers notice it only through the
// missing values.
QStringList firstColumn(sqlite3 *db, const QString &sql, int column = 0)
{
    QStringList out;
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, column)));
    }
    // Also reached when the prepare failed: stmt is then still null, and finalizing null does
    // nothing.
    sqlite3_finalize(stmt);
    return out;
}

// The stored tables and columns of an attached file, read afresh: the cases run with what the data layer's
// translator knows of the files, so that spelling names as stored, converting literals and rounding amounts
// change the meaning of no SQL text the programs use.
std::shared_ptr<const db::FileSchema> schemaOf(sqlite3 *db, const QString &alias)
{
    // An alias that is not attached makes the query on its sqlite_master fail, so the result is a
    // schema with no tables, never a null pointer.
    std::vector<db::TableSchema> tables;
    for (const QString &table :
         firstColumn(db, QStringLiteral("SELECT name FROM \"%1\".sqlite_master WHERE type='table'").arg(alias))) {
        const QString info = QStringLiteral("PRAGMA \"%1\".table_info(\"%2\")").arg(alias, table);
        const QStringList names = firstColumn(db, info, 1);
        const QStringList types = firstColumn(db, info, 2);
        db::TableSchema schema{table, {}};
        for (qsizetype i = 0; i < names.size(); ++i)
            schema.columns.push_back({names[i], db::fieldTypeFromDeclared(types[i])});
        tables.push_back(schema);
    }
    return std::make_shared<const db::FileSchema>(std::move(tables));
}

// Builds the translator with the path lookup above and, when a connection is given, a lookup of
// the stored schema. Without one the schema lookup stays empty, and the translator works from the
// SQL text alone.
db::JetTranslator translatorFor(const QString &alias, sqlite3 *db = nullptr)
{
    db::SchemaLookup schema;
    // The lambda keeps the bare handle and queries it whenever the translator asks, so the
    // connection must stay open for as long as the translator is used.
    if (db)
        schema = [db](const QString &attached) { return schemaOf(db, attached); };
    return db::JetTranslator(alias, aliasOfPath, schema);
}

// The framework makes a new object of this class for each case, so every case constructs its own
// JetSqlFixture and does not build on rows an earlier Execute changed.
class JetSqlCaseTest : public ::testing::TestWithParam<JetCase>
{
protected:
    // Cases that ask for the current date or time need a fixed answer. The day, 13, cannot pass
    // for a month, so a result with day and month exchanged cannot go unnoticed.
    void SetUp() override { io::Clock::setFixed(QDateTime(QDate(2026, 12, 13), QTime(12, 30))); }
    // The fixed time is set through a static call and would outlast this object. TearDown runs
    // even after a failed assertion, so later tests get the real clock back.
    void TearDown() override { io::Clock::reset(); }

    JetSqlFixture data_;
};

// Compares rows and values, not SQL text, so the translator may word its output differently as
// long as the answer stays the same. The SQL is printed only when a comparison fails.
TEST_P(JetSqlCaseTest, MeansTheSameOnSQLite)
{
    const JetCase &c = GetParam();
    const db::JetTranslator translator = translatorFor(QString::fromUtf8(c.alias), data_.db());
    const QString jet = QString::fromUtf8(c.jet);
    const QString probe = QString::fromUtf8(c.probe);
    switch (c.kind) {
    case Kind::Select: {
        const db::TranslatedSelect translated = translator.select(jet);
        EXPECT_EQ(data_.column(translated.sql, probe).toStdString(), c.expected) << translated.sql.toStdString();
        // Only a select whose rows can be addressed by rowid offers these pieces. They carry no
        // keywords, so WHERE and ORDER BY are added here, and only for a piece that is not empty;
        // a keyword with nothing after it would not parse.
        if (translated.keyset) {
            // The pieces the data layer builds its keyset from must select the same rows in the same order.
            QString keyset = QLatin1String("SELECT * FROM ") + translated.table;
            if (!translated.where.isEmpty())
                keyset += QLatin1String(" WHERE ") + translated.where;
            if (!translated.orderBy.isEmpty())
                keyset += QLatin1String(" ORDER BY ") + translated.orderBy;
            EXPECT_EQ(data_.column(keyset, probe).toStdString(), c.expected) << keyset.toStdString();
        }
        break;
    }
    case Kind::Find: {
        // A probe such as Datam.DigerId gives the table Datam and the column DigerId. The table
        // name is used twice: in the FROM, and as the hint that lets the second criterion know its
        // column types.
        const QString table = probe.section(QLatin1Char('.'), 0, 0);
        const QString column = probe.section(QLatin1Char('.'), 1);
        // Alone, and as a recordset of the table asks it (its columns' types known, so ranges of an index serve).
        for (const QString &criterion : {translator.expression(jet), translator.expression(jet, table)}) {
            // The order by rowid is needed because the two criteria may be served by different
            // indexes and so return their rows in different orders, while one expected string has
            // to fit both.
            const QString sql = QStringLiteral("SELECT \"%1\" FROM \"%2\".\"%3\" WHERE %4 ORDER BY rowid")
                                    .arg(column, QString::fromUtf8(c.alias), table, criterion);
            EXPECT_EQ(data_.column(sql).toStdString(), c.expected) << sql.toStdString();
        }
        break;
    }
    case Kind::Execute: {
        // The statement is run first and its effect read afterwards with the probe, which is plain
        // SQLite and skips the translator, so a mistake in translation cannot hide itself in the
        // check.
        const QString sql = translator.statement(jet);
        data_.exec(sql);
        EXPECT_EQ(data_.column(probe).toStdString(), c.expected) << sql.toStdString();
        break;
    }
    }
}

INSTANTIATE_TEST_SUITE_P(Jet, JetSqlCaseTest, ::testing::ValuesIn(kCases), support::CaseNamed());

// A keyset needs each result row to be one whole row of one table. A bare table name or a select
// of all its columns qualifies, with or without Where and Order By, and a subquery inside the
// Where does no harm. A column list, sum, Distinct, Group By, join or Union does not qualify, and
// neither does Top or a table alias.
TEST(JetTranslator, TellsWhichSelectsCanBeAddressedByRowid)
{
    struct Case
    {
        const char *jet;
        bool keyset;
        // This and the next flag count only when keyset is true; the loop leaves the other cases
        // before looking at the pieces.
        bool hasWhere;
        bool hasOrder;
    };
    const Case cases[] = {
        {"Datam", true, false, false},
        {"[Datam]", true, false, false},
        {"Select * From Datam Where Yeni=1 Order By Tarih", true, true, true},
        {"select datam.* from datam", true, false, false},
        {"Select * From Datam Where Tutar > (Select Avg(Tutar) From Datam)", true, true, false},
        {"Select DigerId From Datam", false, false, false},
        {"Select Sum(Tutar) From Datam", false, false, false},
        {"Select Distinct * From Datam", false, false, false},
        {"Select * From Datam Group By Durum", false, false, false},
        {"Select Top 3 * From Datam", false, false, false},
        {"Select * From Datam As D", false, false, false},
        {"Select * From Datam, Cari", false, false, false},
        {"Select * From Datam Inner Join Cari On Datam.CariKod = Cari.CariKod", false, false, false},
        {"Select * From Datam Union Select * From Datam", false, false, false},
    };
    const db::JetTranslator translator(QStringLiteral("tablet"));
    for (const Case &c : cases) {
        const db::TranslatedSelect t = translator.select(QString::fromUtf8(c.jet));
        EXPECT_EQ(t.keyset, c.keyset) << c.jet;
        if (!c.keyset)
            continue;
        // Lower-cased before comparing because the cases write both Datam and datam, and this
        // translator has no schema from which to take the stored spelling.
        EXPECT_EQ(t.table.toLower().toStdString(), "\"tablet\".\"datam\"") << c.jet;
        EXPECT_EQ(!t.where.isEmpty(), c.hasWhere) << c.jet;
        EXPECT_EQ(!t.orderBy.isEmpty(), c.hasOrder) << c.jet;
        // Callers put the keyword in front themselves, so a piece that brought its own would end
        // up as WHERE WHERE or ORDER BY ORDER BY.
        EXPECT_FALSE(t.where.startsWith(QLatin1String("WHERE"), Qt::CaseInsensitive)) << c.jet;
        EXPECT_FALSE(t.orderBy.startsWith(QLatin1String("ORDER"), Qt::CaseInsensitive)) << c.jet;
    }
}

// Names end up inside double quotes, where a double quote must be written twice. The brackets of
// the Jet name are dropped, and the result ends in three quotes: two stand for the one after Sil,
// the third closes the name.
TEST(JetTranslator, QuotesAnyAliasAndName)
{
    const db::JetTranslator translator(QStringLiteral("we\"ird alias"));
    EXPECT_EQ(translator.select(QStringLiteral("[Satır \"Sil\"]")).table.toStdString(),
              "\"we\"\"ird alias\".\"Satır \"\"Sil\"\"\"");
}

TEST(JetTranslator, PlaceholdersStayBoundParameters)
{
    JetSqlFixture data;
    const db::JetTranslator translator(QStringLiteral("tablet"));
    // A ? inside a literal is text; outside it is a parameter.
    const QByteArray sql =
        translator.statement(QStringLiteral("Update Datam Set Aciklama='?' Where DigerId=? And Tutar>?")).toUtf8();
    sqlite3_stmt *stmt = nullptr;
    // An assertion, not an expectation: after a failed prepare there is no statement to bind or
    // step.
    ASSERT_EQ(sqlite3_prepare_v2(data.db(), sql.constData(), -1, &stmt, nullptr), SQLITE_OK) << sql.constData();
    // The Jet text holds three question marks, but the one in the literal is data, which leaves
    // DigerId and Tutar as parameters 1 and 2, in the order they are written.
    EXPECT_EQ(sqlite3_bind_parameter_count(stmt), 2);
    // Bound in lower case while the stored value is D5, so the row is found only if the translated
    // comparison ignores case for bound values too. SQLITE_STATIC fits because a string literal
    // outlives the statement.
    sqlite3_bind_text(stmt, 1, "d5", -1, SQLITE_STATIC);
    sqlite3_bind_double(stmt, 2, 40);
    EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE);
    sqlite3_finalize(stmt);
    // Finding D5 and nothing else shows three things at once: the literal question mark was stored
    // as text, both values were bound to the right places, and no other row was updated.
    EXPECT_EQ(data.column(QStringLiteral("SELECT DigerId FROM tablet.Datam WHERE Aciklama='?'")).toStdString(), "D5");
}

// Each text must end in a SqlError; returning any translation counts as a failure. The cases cover
// cut-off text, Jet features with no translation here, wrong argument counts, impossible dates and
// two statements in one text, where neither running both nor dropping the second would do.
TEST(JetTranslator, RefusesWhatItDoesNotUnderstandQuotingTheText)
{
    enum class Via { Select, Statement, Expression };
    struct Case
    {
        Via via;
        const char *jet;
    };
    const Case cases[] = {
        {Via::Select, "Select * From"},
        {Via::Select, "Select * From Datam Where"},
        {Via::Select, "Select * Frm Datam"},
        {Via::Select, "Select Top 5 Percent * From Datam"},
        {Via::Select, "Select * Into Yedek From Datam"},
        {Via::Select, "Datam Yeni"},
        {Via::Statement, "Transform Sum(Tutar) Select Durum From Datam Group By Durum Pivot Gurup"},
        {Via::Statement, "Update Datam Inner Join Cari On Datam.CariKod = Cari.CariKod Set Yeni=0"},
        {Via::Statement, "Delete From Datam In 'C:\\TabletData\\Bilinmeyen.mdb' Where DigerId='D1'"},
        {Via::Statement, "Create Table T (A Hyperlink)"},
        {Via::Statement, "Select * From Datam; Delete From Datam"},
        {Via::Expression, "Gurup='abc"},
        {Via::Expression, "Foo(1)=1"},
        {Via::Expression, "Left(CariKod)='A'"},
        {Via::Expression, "Tarih=#13/45/2026#"},
        {Via::Expression, "Tarih=#12/13/2026"},
        {Via::Expression, "[Unclosed=1"},
        {Via::Expression, "CariKod='A' 'B'"},
        {Via::Expression, "CariKod = {fn UCASE('a')}"},
        {Via::Expression, "Tutar Between 1"},
        {Via::Expression, ""},
    };
    // The path lookup is passed so that the Delete naming another file is refused because that
    // file is unknown, not because no lookup was there to ask.
    const db::JetTranslator translator(QStringLiteral("tablet"), aliasOfPath);
    for (const Case &c : cases) {
        const QString jet = QString::fromUtf8(c.jet);
        try {
            switch (c.via) {
            case Via::Select:
                translator.select(jet);
                break;
            case Via::Statement:
                translator.statement(jet);
                break;
            case Via::Expression:
                translator.expression(jet);
                break;
            }
            ADD_FAILURE() << "translated: " << c.jet;
        } catch (const db::SqlError &e) {
            // The error must carry the complete Jet text as it was given, not the part where
            // parsing stopped, and its message must show it too, so that a log line alone
            // identifies the statement.
            EXPECT_EQ(e.sql().toStdString(), c.jet);
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(jet)) << e.what();
        }
    }
}

} // namespace

// The main lookups, lists and sums of the programs, translated with the stored schema known, must be served by the
// templates' indexes: a scan of a 1,000,000-line journal per keystroke or per product is what this guards against.
// Keyset selects are planned as the data layer runs them (rowids in query order), finds as a rowid select.
TEST(JetTranslator, MainLookupsUseTheTemplatesIndexes)
{
    // A case pairs a Jet text with the piece of query plan it must produce.
    struct Case
    {
        Kind kind;
        const char *alias;
        const char *jet;   // Find: the table, a space, the criterion
        // Looked for as a substring, so its wording sets how strict the case is. USING COVERING
        // INDEX demands that the table itself is not read, USING INDEX that it is, and a bare
        // index name accepts both. A part in parentheses also fixes which columns are searched and
        // how.
        const char *index; // the plan must read through this index
        // False does not mean that a sort is expected, only that none is checked for.
        bool sorted;       // an Order By the index serves, with no sort of its own
    };
    const Case cases[] = {
        {Kind::Select, "cari",
         "Select * From CariKartlar Where HesKullan=False And Gurup<>'Toptan' And LCase(Gurup)<>'plasiyer' And "
         "Left(CariKod,1)<>'=' And CariKod<>'Merkez' Order By Unvan Asc",
         "USING COVERING INDEX jx_CariKartlar_Unvan", true},
        {Kind::Select, "cari", "Select * From CariKartlar Where HesKullan=False And Gurup='Toptan' Order By Unvan Asc",
         "USING COVERING INDEX jx_CariKartlar_Unvan", true},
        {Kind::Find, "cari", "CariKartlar CariKod='c1'", "USING COVERING INDEX jx_CariKartlar_CariKod (CariKod=?)",
         false},
        {Kind::Find, "cari", "CariKartlar KartNo='k1'", "USING COVERING INDEX jx_CariKartlar_KartNo (KartNo=?)", false},
        {Kind::Select, "cari", "Select * From CariKartlar Where Yeni=1", "USING COVERING INDEX ix_CariKartlar_yeni",
         false},
        {Kind::Select, "cari", "Select * From CariHareket Where CariHarKod='C1' Order By Tarih",
         "USING COVERING INDEX jx_CariHareket_CariHarKod_Tarih (CariHarKod=?)", true},
        {Kind::Find, "cari", "CariHareket DigerId='H1'", "USING COVERING INDEX jx_CariHareket_DigerId (DigerId=?)",
         false},
        {Kind::Select, "cari", "Select * From VadeGün Where CariKod='C1' Order By VadeTarih Asc",
         "USING COVERING INDEX jx_VadeGün_CariKod_VadeTarih (CariKod=?)", true},
        {Kind::Find, "cari", "Cari StokKod='S1' And CariKod='c2'",
         "USING COVERING INDEX jx_Cari_CariKod_StokKod (CariKod=? AND StokKod=?)", false},
        {Kind::Select, "cari", "Select * From Gurup Where Grp=True Order By Gurup Asc", "jx_Gurup_Gurup", true},
        {Kind::Select, "stok", "Select * From StokKartlar Where StokGizle=False Order By StokAdi ASC",
         "USING COVERING INDEX jx_StokKartlar_StokAdi", true},
        {Kind::Select, "stok",
         "Select * From StokKartlar Where StokGizle=False And StokAdi Like '?nc?r*' Order By StokAdi ASC",
         "USING COVERING INDEX jx_StokKartlar_StokAdi", true},
        {Kind::Find, "stok", "StokKartlar StokAdi Like 'Elma S*'",
         "USING COVERING INDEX jx_StokKartlar_StokAdi (StokAdi>? AND StokAdi<?)", false},
        {Kind::Find, "cari", "CariKartlar Unvan Like 'o''br?en*'",
         "USING COVERING INDEX jx_CariKartlar_Unvan (Unvan>? AND Unvan<?)", false},
        {Kind::Select, "cari", "Select * From CariKartlar Where Unvan Like ? Order By Unvan Asc",
         "USING COVERING INDEX jx_CariKartlar_Unvan (Unvan>? AND Unvan<?)", true},
        {Kind::Find, "stok", "StokKartlar StokKod='s1'", "USING COVERING INDEX jx_StokKartlar_StokKod (StokKod=?)",
         false},
        {Kind::Find, "stok", "StokKartlar Barkod='869001'", "USING COVERING INDEX jx_StokKartlar_Barkod (Barkod=?)",
         false},
        {Kind::Select, "tablet", "Select * From Datam Where CariKod='C1' Order By Tarih Asc",
         "USING COVERING INDEX jx_Datam_CariKod_Tarih (CariKod=?)", true},
        {Kind::Select, "tablet", "Select * From Datam Order By Tarih Asc", "USING COVERING INDEX ix_Datam_Tarih", true},
        {Kind::Select, "tablet",
         "Select * From Datam Where Tarih>=#12/13/2026 00:00:00# And Tarih<=#12/13/2026 23:59:59#",
         "USING COVERING INDEX ix_Datam_Tarih (Tarih>? AND Tarih<?)", false},
        {Kind::Select, "tablet",
         "Select * From Datam Where Durum='Satış' And Tarih>=#12/13/2026 00:00:00# And Tarih<=#12/13/2026 23:59:59# "
         "Order By Tarih",
         "jx_Datam_Durum_Tarih (Durum=? AND Tarih>? AND Tarih<?)", true},
        {Kind::Select, "tablet",
         "Select sum(Tutar) FROM Datam Where Durum='Satış' And Gurup<>'Toptan' And Tarih>=#12/13/2026 00:00:00# And "
         "Tarih<=#12/13/2026 23:59:59#",
         "USING COVERING INDEX jx_Datam_Durum_Tarih (Durum=? AND Tarih>? AND Tarih<?)", false},
        {Kind::Select, "tablet",
         "Select sum(Tahsilat) FROM Datam Where Durum='Nakit' And Gurup<>'Toptan' And Tarih>=#12/13/2026 00:00:00# "
         "And Tarih<=#12/13/2026 23:59:59#",
         "USING COVERING INDEX jx_Datam_Durum_Tarih (Durum=? AND Tarih>? AND Tarih<?)", false},
        {Kind::Select, "tablet",
         "Select sum(Miktar) FROM Datam Where StokKod='S1' And Tarih>=#12/13/2026 00:00:00# And "
         "Tarih<=#12/13/2026 23:59:59#",
         "USING INDEX jx_Datam_StokKod_Tarih (StokKod=? AND Tarih>? AND Tarih<?)", false},
        {Kind::Find, "tablet", "Datam DigerId='D1'", "USING COVERING INDEX jx_Datam_DigerId (DigerId=?)", false},
        {Kind::Select, "tablet", "Select * From Datam Where Yeni=1 And Durum<>'Iptal'", "INDEX ix_Datam_yeni (yeni=?)",
         false},
        {Kind::Find, "serino", "SeriNo barcode='SN1'", "USING COVERING INDEX jx_SeriNo_barcode (barcode=?)", false},
        {Kind::Find, "serino", "SeriNo DigerId='D1'", "USING COVERING INDEX jx_SeriNo_DigerId (DigerId=?)", false},
        {Kind::Select, "index", "Select * From Mdbindex where Tarih='2026'", "jx_Mdbindex_Tarih (Tarih=?)", false},
        {Kind::Select, "plasiyer", "Select * From Plasiyer Where Plasiyer='Plasiyer3' And Guncel=''",
         "INDEX jx_Plasiyer_Plasiyer (Plasiyer=?)", false},
        {Kind::Find, "fatura", "Faturalar FaturaNo='F-1'", "USING COVERING INDEX jx_Faturalar_FaturaNo (FaturaNo=?)",
         false},
    };
    // One fixture serves all the cases: the loop only reads schemas and explains queries, so no
    // case changes what the next one sees.
    JetSqlFixture data;
    for (const Case &c : cases) {
        const QString jet = QString::fromUtf8(c.jet);
        SCOPED_TRACE(c.jet);
        const db::JetTranslator translator = translatorFor(QString::fromUtf8(c.alias), data.db());
        QString sql;
        if (c.kind == Kind::Find) {
            // A bare table name is a valid select, which is how the quoted, alias-qualified name
            // is obtained. The text is split at its first blank: Cari StokKod='S1' And
            // CariKod='c2' gives the table Cari and the rest as criterion, which may hold blanks
            // of its own.
            const db::TranslatedSelect table = translator.select(jet.section(QLatin1Char(' '), 0, 0));
            sql = QStringLiteral("SELECT rowid FROM %1 WHERE %2")
                      .arg(table.table, translator.expression(jet.section(QLatin1Char(' '), 1),
                                                              jet.section(QLatin1Char(' '), 0, 0)));
        } else {
            const db::TranslatedSelect select = translator.select(jet);
            sql = select.sql;
            // Asking for rowid alone is what lets an index cover the query, because every index
            // entry carries the rowid; SELECT * would have to visit the table for the other
            // columns. Sums have no keyset and are planned exactly as translated.
            if (select.keyset) {
                sql = QLatin1String("SELECT rowid FROM ") + select.table;
                if (!select.where.isEmpty())
                    sql += QLatin1String(" WHERE ") + select.where;
                if (!select.orderBy.isEmpty())
                    sql += QLatin1String(" ORDER BY ") + select.orderBy;
            }
        }
        // Column 3 of EXPLAIN QUERY PLAN is the readable step, and the steps are joined so one
        // search sees them all. Placeholders may stay unbound, since nothing is executed. SQL that
        // fails to prepare gives an empty plan, which contains no index name and so fails the
        // check.
        const QString plan = firstColumn(data.db(), QLatin1String("EXPLAIN QUERY PLAN ") + sql, 3).join(" | ");
        EXPECT_TRUE(plan.contains(QString::fromUtf8(c.index))) << plan.toStdString() << "\n" << sql.toStdString();
        // SQLite reports USE TEMP B-TREE when it has to sort rows itself. Its absence shows that
        // the order comes straight from the index.
        if (c.sorted) {
            EXPECT_FALSE(plan.contains(QLatin1String("TEMP B-TREE"))) << plan.toStdString();
        }
    }
}
