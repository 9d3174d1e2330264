// The customer list of the sales program's window on the large benchmark data set (BenchDataSet.h: 100,000
// customers, 1,000,000 journal lines):
// - a tap on another customer: the record change re-points and refreshes the customer's journal, movements and due
//   dates, the row change re-finds the row and the tap evaluates the due days; beside raw SQLite's three indexed
//   selects of the same rows (target under 30 ms);
// - a heading tap that sorts the list by balance, beside raw SQLite's select of the same cards sorted by balance;
//   and the group filter's "Tüm Guruplar" over every card, beside raw SQLite's select of every card in use in the
//   order of the name index (target under 100 ms);
// - one keystroke of the on-screen keyboard's customer search, the keyboard window open: the keyboard's text routed
//   to the customer box, the list re-queried with its Turkish Like (every i a wildcard) and refreshed; beside raw
//   SQLite's LIKE over the same cards (target under 30 ms). Three ways: twelve letters of a name whose first word half
//   the cards share, of a name among several first words, and names typed one key at a time (each keystroke timed).
// - one character typed into the customer box of the entry line: the list moved to the first name with that start
//   (which re-points the customer's journal, movements and due dates) and the box completed; beside raw SQLite's
//   indexed first name with that start (target under 30 ms).
// Ends with one summary line per figure: medians over the repetitions.
#include "BenchHome.h"
#include "BenchJournal.h"
#include "BenchWindow.h"
#include "FigureReporter.h"

#include "catalogue/CustomerList.h"
#include "platform/db/controls/DataControl.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Waits.h"
#include "shell/ComboBox.h"
#include "shell/ProgramState.h"
#include "shell/TextBox.h"
#include "window/Form1.h"

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using bench::BenchHome;

BenchHome &home()
{
    static BenchHome instance;
    return instance;
}

window::Form1 &window()
{
    return bench::startedWindow([] { home(); });
}

using bench::customerCode;

// --- a tap on another customer ---

void BM_TapAnotherCustomer_Window(benchmark::State &state)
{
    window::Form1 &f = window();
    const std::shared_ptr<db::Recordset> rows = f.CariData->Recordset();
    QRandomGenerator random(11);
    for (auto _ : state) {
        rows->SetAbsolutePosition(int(random.bounded(rows->RecordCount())));
        f.customerList().CariGrid_Click();
        benchmark::DoNotOptimize(f.HareketData->Recordset()->RecordCount());
    }
}
BENCHMARK(BM_TapAnotherCustomer_Window)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5);

void BM_TapAnotherCustomer_RawSqlite(benchmark::State &state)
{
    sqlite3 *db = bench::openRaw(QDir(home().dataFolder()).filePath(QStringLiteral("Tablet.mdb")));
    bench::attachRaw(db, QDir(home().dataFolder()).filePath(QStringLiteral("Cari.mdb")), "cari");
    const char *queries[] = {
        "SELECT rowid FROM Datam WHERE CariKod=?1 COLLATE JET ORDER BY Tarih DESC",
        "SELECT rowid FROM cari.CariHareket WHERE CariHarKod=?1 COLLATE JET ORDER BY Tarih DESC",
        "SELECT rowid FROM cari.\"VadeGün\" WHERE CariKod=?1 COLLATE JET ORDER BY VadeTarih ASC",
    };
    {
        bench::RawStatements statements(db);
        for (const char *sql : queries)
            statements.prepare(sql);
        QRandomGenerator random(11);
        for (auto _ : state) {
            const QByteArray code = customerCode(int(random.bounded(bench::kCustomers))).toUtf8();
            for (sqlite3_stmt *st : statements.all()) {
                sqlite3_bind_text(st, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
                bench::drain(st);
            }
        }
    }
    sqlite3_close(db);
}
BENCHMARK(BM_TapAnotherCustomer_RawSqlite)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5);

// --- sorting and filtering every card ---

void BM_HeaderSortByBalance_Window(benchmark::State &state)
{
    window::Form1 &f = window();
    for (auto _ : state)
        emit f.CariGrid->horizontalHeader()->sectionClicked(2);
}
BENCHMARK(BM_HeaderSortByBalance_Window)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5);

void BM_GroupFilterAllGroups_Window(benchmark::State &state)
{
    window::Form1 &f = window();
    for (auto _ : state)
        f.GurupCombo->setListIndex(0);
}
BENCHMARK(BM_GroupFilterAllGroups_Window)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5);

// The list's cards as the start-up chose them (every group's customers), sorted by balance, each tap turning the
// order round as the heading does.
void BM_HeaderSortByBalance_RawSqlite(benchmark::State &state)
{
    sqlite3 *db = bench::openRaw(QDir(home().dataFolder()).filePath(QStringLiteral("Cari.mdb")));
    {
        bench::RawStatements statements(db);
        const char *const where = "SELECT rowid FROM CariKartlar WHERE HesKullan=0 AND Gurup<>'Toptan' COLLATE JET "
                                  "AND jet_lcase(Gurup)<>'plasiyer' COLLATE JET AND jet_left(CariKod,1)<>'=' COLLATE "
                                  "JET AND CariKod<>'Merkez' COLLATE JET ORDER BY Bakiye ";
        sqlite3_stmt *sorted[] = {statements.prepare((std::string(where) + "DESC").c_str()),
                                  statements.prepare((std::string(where) + "ASC").c_str())};
        int tap = 0;
        for (auto _ : state)
            bench::drain(sorted[tap++ % 2]);
    }
    sqlite3_close(db);
}
BENCHMARK(BM_HeaderSortByBalance_RawSqlite)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5);

// "Tüm Guruplar": every card in use, in the order of the name index, and the first one's name read for the box.
void BM_GroupFilterAllGroups_RawSqlite(benchmark::State &state)
{
    sqlite3 *db = bench::openRaw(QDir(home().dataFolder()).filePath(QStringLiteral("Cari.mdb")));
    {
        bench::RawStatements statements(db);
        sqlite3_stmt *cards = statements.prepare("SELECT rowid FROM CariKartlar WHERE HesKullan=0 "
                                                 "ORDER BY Unvan COLLATE JET");
        sqlite3_stmt *first = statements.prepare("SELECT * FROM CariKartlar WHERE rowid=?");
        for (auto _ : state) {
            sqlite3_int64 top = 0;
            for (bool any = false; sqlite3_step(cards) == SQLITE_ROW; any = true)
                if (!any)
                    top = sqlite3_column_int64(cards, 0);
            sqlite3_reset(cards);
            sqlite3_bind_int64(first, 1, top);
            bench::drainAll(first);
        }
    }
    sqlite3_close(db);
}
BENCHMARK(BM_GroupFilterAllGroups_RawSqlite)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5);

// --- one keystroke of the keyboard's customer search ---

// What the keyboard forwards after a few keys: the start of some customer's name, of the half of the cards whose
// names all begin with the same word, or of the half whose names begin with one of several words.
QString typedStart(QRandomGenerator &random)
{
    return bench::customerName(int(random.bounded(bench::kCustomers / 2))).left(12);
}

QString typedVariedStart(QRandomGenerator &random)
{
    return bench::customerName(bench::kCustomers / 2 + int(random.bounded(bench::kCustomers / 2))).left(12);
}

// The Like of the raw baselines: the keyboard's rule, every i a one-character wildcard.
QString rawPattern(QString typed)
{
    return typed.replace(QLatin1Char('i'), QLatin1Char('_')).replace(QStringLiteral("İ"), QStringLiteral("_"))
           + QLatin1Char('%');
}

const char *const kRawKeyboardSearch =
    "SELECT rowid FROM CariKartlar WHERE HesKullan=0 AND Gurup<>'Toptan' AND lower(Gurup)<>'plasiyer' "
    "AND substr(CariKod,1,1)<>'=' AND CariKod<>'Merkez' AND Unvan LIKE ? ORDER BY Unvan COLLATE JET";

// The keyboard window is open while the user types on it, as it is whenever it forwards text: the list's record
// change then leaves the customer's journal, movements and due dates alone.
template <typename Next>
void keyboardSearch(benchmark::State &state, Next next)
{
    window::Form1 &f = window();
    shell::program().InputTarget = 0;
    shell::program().KeyboardOpen = true;
    f.showKeyboard();
    QRandomGenerator random(5);
    for (auto _ : state)
        f.Text5->setText(next(random));
    f.Text5->clear();
    f.unloadKeyboard();
    shell::program().KeyboardOpen = false;
    QApplication::processEvents();
}

template <typename Next>
void rawKeyboardSearch(benchmark::State &state, Next next)
{
    QRandomGenerator random(5);
    bench::timeTextQuery(state, QDir(home().dataFolder()).filePath(QStringLiteral("Cari.mdb")), kRawKeyboardSearch,
                         [&random, &next] { return rawPattern(next(random)); });
}

void BM_KeyboardCustomerSearch_Window(benchmark::State &state)
{
    keyboardSearch(state, typedStart);
}
BENCHMARK(BM_KeyboardCustomerSearch_Window)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5);

void BM_KeyboardCustomerSearch_RawSqlite(benchmark::State &state)
{
    rawKeyboardSearch(state, typedStart);
}
BENCHMARK(BM_KeyboardCustomerSearch_RawSqlite)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5);

void BM_KeyboardCustomerSearchVaried_Window(benchmark::State &state)
{
    keyboardSearch(state, typedVariedStart);
}
BENCHMARK(BM_KeyboardCustomerSearchVaried_Window)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5);

void BM_KeyboardCustomerSearchVaried_RawSqlite(benchmark::State &state)
{
    rawKeyboardSearch(state, typedVariedStart);
}
BENCHMARK(BM_KeyboardCustomerSearchVaried_RawSqlite)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5);

// A name typed on the keyboard one key at a time, from its first letter to its twelfth, then the next name: each
// iteration is one keystroke, the text the keyboard forwards one character longer than the last.
class Typist
{
public:
    QString operator()(QRandomGenerator &random)
    {
        if (m_typed == m_name.size()) {
            const int half = int(random.bounded(2)) * (bench::kCustomers / 2);
            m_name = bench::customerName(half + int(random.bounded(bench::kCustomers / 2))).left(12);
            m_typed = 0;
        }
        return m_name.left(++m_typed);
    }

private:
    QString m_name;
    qsizetype m_typed = 0;
};

void BM_KeyboardCustomerTyping_Window(benchmark::State &state)
{
    keyboardSearch(state, Typist());
}
BENCHMARK(BM_KeyboardCustomerTyping_Window)->Unit(benchmark::kMillisecond)->Iterations(120)->Repetitions(5);

void BM_KeyboardCustomerTyping_RawSqlite(benchmark::State &state)
{
    rawKeyboardSearch(state, Typist());
}
BENCHMARK(BM_KeyboardCustomerTyping_RawSqlite)->Unit(benchmark::kMillisecond)->Iterations(120)->Repetitions(5);

// --- one character typed into the customer box ---

void BM_CustomerBoxKeystroke_Window(benchmark::State &state)
{
    window::Form1 &f = window();
    shell::TextBox *box = f.Text1.at(0);
    box->setFocus();
    QRandomGenerator random(17);
    for (auto _ : state)
        bench::typeLastCharacter(state, box, typedStart(random));
}
BENCHMARK(BM_CustomerBoxKeystroke_Window)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5);

void BM_CustomerBoxKeystroke_RawSqlite(benchmark::State &state)
{
    QRandomGenerator random(17);
    bench::timeTextQuery(state, QDir(home().dataFolder()).filePath(QStringLiteral("Cari.mdb")),
                         "SELECT rowid, Unvan FROM CariKartlar WHERE Unvan >= ? COLLATE JET "
                         "ORDER BY Unvan COLLATE JET LIMIT 1",
                         [&random] { return typedStart(random); });
}
BENCHMARK(BM_CustomerBoxKeystroke_RawSqlite)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5);

} // namespace

int main(int argc, char **argv)
{
    const bench::WindowBenchApp app(argc, argv);
    const int status = bench::runFigures();
    bench::closeWindow();
    return status;
}
