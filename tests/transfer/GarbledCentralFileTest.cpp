#include "GarbledCentralFileFixture.h"

#include "platform/db/jet/JetFunctions.h"
#include "transfer/routines/CustomerAccountUpload.h"
#include "transfer/routines/JournalDownload.h"
#include "transfer/routines/JournalUpload.h"
#include "transfer/routines/StockSerialUpload.h"
#include "transfer/share/TransferPaths.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>
#include <set>
#include <thread>

// A central customer file garbled at random, many times over, each time on a fresh copy of one home: the upload
// and the download run on it. None may end the process or hang, a file whole before is whole after, whatever
// stops on the file names it as damaged, and once named no later routine writes into it. Each case has its own
// seed, which the failure messages carry, so that a failure repeats.

namespace {

enum class Garble { PageBytes, HeaderField, FirstPage, FlippedBits, FreeList, PageCountWithJournal };

const char *garbleName(Garble garble)
{
    switch (garble) {
    case Garble::PageBytes:
        return "page bytes";
    case Garble::HeaderField:
        return "header field";
    case Garble::FirstPage:
        return "first page";
    case Garble::FlippedBits:
        return "flipped bits";
    case Garble::FreeList:
        return "free-page list";
    case Garble::PageCountWithJournal:
        return "page count, garbage journal";
    }
    return "";
}

quint32 bigEndian(const QByteArray &bytes, qsizetype at, int size)
{
    quint32 value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | quint8(bytes.at(at + i));
    return value;
}

// Garbles the file's bytes as `garble` says, drawing every choice from `random`.
void garble(QByteArray &file, Garble how, std::mt19937 &random)
{
    const auto below = [&](quint32 n) { return quint32(random() % n); };
    quint32 pageSize = bigEndian(file, 16, 2);
    if (pageSize == 1)
        pageSize = 65536;
    const quint32 pages = quint32(file.size() / pageSize);
    switch (how) {
    case Garble::PageBytes: {
        // A run of random bytes in a page after the first: in its header and cell pointers, or anywhere.
        const qsizetype page = 1 + below(pages - 1);
        const quint32 length = 1 + below(16);
        const qsizetype at = page * pageSize + below(below(2) ? 24 : pageSize - length);
        for (quint32 i = 0; i < length; ++i)
            file[at + i] = char(below(256));
        break;
    }
    case Garble::HeaderField: {
        // One field of the database header given a random value.
        static const struct
        {
            int at;
            int size;
        } fields[] = {{16, 2}, {18, 1}, {19, 1}, {20, 1}, {21, 1}, {24, 4}, {28, 4}, {32, 4}, {36, 4},
                      {40, 4}, {44, 4}, {48, 4}, {52, 4}, {56, 4}, {64, 4}, {92, 4}, {96, 4}};
        const auto &field = fields[below(std::size(fields))];
        putBigEndian(file, field.at, field.size, quint32(random()));
        break;
    }
    case Garble::FirstPage: {
        // The schema table's page past the file's header: its page header and cell pointers.
        const quint32 count = 1 + below(4);
        for (quint32 i = 0; i < count; ++i)
            file[100 + below(12 + 2 * bigEndian(file, 103, 2))] = char(below(256));
        break;
    }
    case Garble::FlippedBits: {
        const quint32 count = 1 + below(16);
        for (quint32 i = 0; i < count; ++i) {
            const qsizetype at = below(quint32(file.size()));
            file[at] = char(file.at(at) ^ (1 << below(8)));
        }
        break;
    }
    case Garble::FreeList: {
        // The list of free pages made to loop, to count beyond the file, or to hand out a page in use.
        const quint32 trunk = bigEndian(file, 32, 4);
        const qsizetype at = qsizetype(trunk - 1) * pageSize;
        if (trunk == 0 || at + pageSize > file.size())
            break;
        switch (below(4)) {
        case 0: // the trunk leads to itself
            putBigEndian(file, at, 4, trunk);
            break;
        case 1: // the leaf count beyond the page
            putBigEndian(file, at + 4, 4, 1 + below(0xffffffffu));
            break;
        case 2: // a leaf that is a page in use (the first, or another)
            putBigEndian(file, at + 8 + 4 * below(std::max<quint32>(1, bigEndian(file, at + 4, 4))), 4,
                         below(2) ? 1 : 1 + below(pages));
            break;
        default: // the header's count of free pages
            putBigEndian(file, 36, 4, quint32(random()));
            break;
        }
        break;
    }
    case Garble::PageCountWithJournal:
        // Handled by the caller: a page count far beyond the file, with garbage for a journal beside it.
        putBigEndian(file, 28, 4, pages + 1 + below(1u << 30));
        putBigEndian(file, 92, 4, bigEndian(file, 24, 4));
        break;
    }
}

// The engine's quick check of a file as it lies, read without touching it (no journal played back): "ok" when whole.
QString quickCheck(const QString &path)
{
    sqlite3 *raw = nullptr;
    const QByteArray uri = "file:" + QFile::encodeName(path) + "?immutable=1";
    QString verdict = QStringLiteral("cannot open");
    if (sqlite3_open_v2(uri.constData(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        db::registerJetFunctions(raw);
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(raw, "PRAGMA quick_check", -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            verdict = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
        else
            verdict = QString::fromUtf8(sqlite3_errmsg(raw));
        sqlite3_finalize(statement);
    }
    sqlite3_close(raw);
    return verdict;
}

// What a routine said of the garbled file: nothing, or the file named as damaged, or, where the garbling changed a
// definition that the engine still reads (a trigger's text), as holding what the programs do not run.
void expectNamedIfFailed(const transfer::FailureTally &failures)
{
    const QString cause = failures.firstCause();
    EXPECT_TRUE(cause.isEmpty()
                || (cause.startsWith(QLatin1String("01Cari.mdb "))
                    && (cause.contains(QLatin1String("Bozuk")) || cause.contains(QLatin1String("Veritabanı Değil"))
                        || cause.contains(QStringLiteral("Programın Çalıştırmadığı Tanımlar İçeriyor, Kullanılmadı")))))
        << cause.toStdString();
}

TEST_F(GarbledCentralFileTest, NoGarblingCrashesHangsOrIsWrittenAndEachIsNamed)
{
    constexpr int kCasesPerGarble = 8;
    const Garble garbles[] = {Garble::PageBytes,   Garble::HeaderField, Garble::FirstPage,
                              Garble::FlippedBits, Garble::FreeList,    Garble::PageCountWithJournal};
    // A case that hangs is ended, its seed said.
    std::atomic<unsigned> current = 0;
    std::atomic<bool> done = false;
    std::thread watchdog([&] {
        for (int waited = 0; !done; ++waited) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (waited > 10 * 60 * 4) {
                std::fprintf(stderr, "the case of seed %u hangs\n", current.load());
                std::abort();
            }
        }
    });
    std::set<Garble> named;
    for (const Garble how : garbles) {
        for (int n = 0; n < kCasesPerGarble; ++n) {
            const unsigned seed = 1000 * unsigned(how) + unsigned(n);
            current = seed;
            SCOPED_TRACE(std::string(garbleName(how)) + ", seed " + std::to_string(seed));
            const QString folder = copyOfHome(work.path(), QStringLiteral("case%1").arg(seed));
            const transfer::TransferPaths paths = pathsUnder(folder);
            const QString cari = transfer::transferPath(transfer::PathKind::CompanyFile, paths,
                                                        QStringLiteral("Cari.mdb"));
            std::mt19937 random(seed);
            QByteArray garbled = bytesOf(cari);
            garble(garbled, how, random);
            write(cari, garbled);
            if (how == Garble::PageCountWithJournal) {
                QByteArray junk(int(512 + random() % 4096), '\0');
                for (char &c : junk)
                    c = char(random());
                write(cari + QStringLiteral("-journal"), junk);
            }
            const QString before = quickCheck(cari);

            transfer::JournalUpload journal(paths, transfer::Terminal(QStringLiteral("3")));
            EXPECT_TRUE(journal.run());
            transfer::CustomerAccountUpload accounts(paths, transfer::Terminal(QStringLiteral("3")));
            accounts.run();
            const QByteArray afterUpload = bytesOf(cari);
            transfer::JournalDownload download(paths, transfer::Terminal(QStringLiteral("3")));
            download.run();
            const QByteArray afterDownload = bytesOf(cari);

            // Whatever stopped on the file named it as damaged. Once named, the file is left as it lies: the
            // download, a later routine, neither writes into it nor takes it for whole.
            expectNamedIfFailed(accounts.failures());
            expectNamedIfFailed(download.failures());
            if (accounts.failures().failed()) {
                named.insert(how);
                EXPECT_TRUE(download.failures().failed()) << "the download took a file found damaged";
                EXPECT_EQ(afterDownload, afterUpload) << "the download wrote into a file found damaged";
            }
            if (download.failures().failed()) {
                named.insert(how);
                EXPECT_EQ(afterDownload, afterUpload) << "the download wrote into a file it found damaged";
            }
            // A file whole before is whole after; the tablet's files are whole.
            if (before == QLatin1String("ok")) {
                EXPECT_EQ(quickCheck(cari), QStringLiteral("ok"));
            }
            EXPECT_EQ(damagedFiles(paths.LocalPath), QStringList());
        }
    }
    done = true;
    watchdog.join();
    // Every kind of garbling was seen, at least once, where it showed.
    for (const Garble how : garbles)
        EXPECT_TRUE(named.count(how)) << garbleName(how) << " never named";
}

} // namespace
