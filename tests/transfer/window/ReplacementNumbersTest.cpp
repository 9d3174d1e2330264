#include "TesviraWindow.h"

#include "core/posting/SaleLinePosting.h"
#include "platform/db/database/Database.h"
#include "platform/db/files/DatabaseCopy.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/io/SettingsStore.h"
#include "platform/io/WinPath.h"
#include "support/BoundYearlyNumbers.h"
#include "transfer/admin/AdminPassword.h"
#include "transfer/operations/TabletToCentral.h"
#include "transfer/registry/TerminalRegistry.h"
#include "transfer/routines/CustomerAccountUpload.h"
#include "transfer/routines/JournalUpload.h"
#include "transfer/routines/StockSerialUpload.h"
#include "transfer/window/Form1.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QSet>

#include <functional>
#include <ostream>

// A tablet that takes up terminal 1 after another folder held it (a replacement given the number by the
// administrator, or a folder entering a number that an earlier version's tablet used) posts sales with the sales
// program and uploads them: the sales of both tablets all arrive, each under an identifier of its own, in the shared
// journal and in the company's account and stock movements.

namespace {

const QString kTerminal = QStringLiteral("1");

// The sales program on one data folder: its yearly numbers bound as the start-up binds them.
class SalesProgram
{
public:
    explicit SalesProgram(const QString &folder) : m_folder(folder), m_index(file("Index.mdb")) {}

    // One of P1 to customer C1 for `amount`, as the sale window posts it; its journal identifier.
    QString sell(int amount)
    {
        sales::SaleLineValues v;
        v.kind = QStringLiteral("Satış");
        v.priceLevel = QStringLiteral("1.Fiyat");
        v.customerBox = QStringLiteral("Bir");
        v.currentCariKod = QStringLiteral("C1");
        v.stokKod = QStringLiteral("P1");
        v.price = v.amount = QString::number(amount);
        v.quantity = QStringLiteral("1");
        v.receiptNo = QStringLiteral("000001");
        v.terminalNo = QStringLiteral("01");
        v.now = QDateTime::currentDateTime();
        return sales::SaleLinePosting(file("Cari.mdb"), file("Stok.mdb"), file("Tablet.mdb"), file("SeriNo.mdb"),
                                      file("Index.mdb"), m_index.numbers())
            .post(v)
            .digerId;
    }

private:
    QString file(const char *name) const { return m_folder + QString::fromLatin1(name); }

    QString m_folder;
    BoundYearlyNumbers m_index;
};

class ReplacementNumbersTest : public TesviraFixture
{
public:
    transfer::TransferPaths replacement() const
    {
        transfer::TransferPaths paths = pathsUnder(home.path());
        paths.LocalPath = home.path() + QStringLiteral("/TabletData2/");
        return paths;
    }

protected:
    ReplacementNumbersTest()
    {
        seedTablet();
        const CentralCompany &central = company(true);
        central.addCustomer(QStringLiteral("C1"), QStringLiteral("Bir"));
        central.addProduct(QStringLiteral("P1"), QStringLiteral("Bir"), 100, 0);
    }

    transfer::TransferPaths oldTablet() const { return pathsUnder(home.path()); }
    // A tablet folder made from the templates, as the sales program's first start leaves it, with the cards.
    static void makeFolder(const transfer::TransferPaths &paths)
    {
        QDir().mkpath(paths.LocalPath);
        for (const char *name : {"Cari.mdb", "Stok.mdb", "Index.mdb", "Tablet.mdb", "SeriNo.mdb", "Fatura.mdb"})
            if (!QFileInfo::exists(paths.LocalPath + QString::fromLatin1(name)))
                db::DatabaseCopy::createFrom(QStringLiteral(VR_BIN_DIR "/") + QString::fromLatin1(name),
                                             paths.LocalPath + QString::fromLatin1(name), 0600);
        addCards(paths);
    }
    static void addCards(const transfer::TransferPaths &paths)
    {
        db::Database cari(paths.LocalPath + QStringLiteral("Cari.mdb"));
        if (cari.OpenRecordset(QStringLiteral("Select * From CariKartlar Where CariKod='C1'"))->Eof())
            cari.Execute(QStringLiteral("INSERT INTO CariKartlar (CariKod, Unvan) VALUES ('C1', 'Bir')"));
        db::Database stok(paths.LocalPath + QStringLiteral("Stok.mdb"));
        if (stok.OpenRecordset(QStringLiteral("Select * From StokKartlar Where StokKod='P1'"))->Eof())
            stok.Execute(QStringLiteral("INSERT INTO StokKartlar (StokKod, StokAdi, GirenMik, KalanB, Fiyat) "
                                        "VALUES ('P1', 'Bir', 100, 100, 10)"));
    }
    static QStringList sell(const transfer::TransferPaths &paths, int count, int from)
    {
        SalesProgram program(paths.LocalPath);
        QStringList ids;
        for (int i = 0; i < count; ++i)
            ids << program.sell(from + i);
        return ids;
    }
    // "Tablet -> Merkez" as Tesvira runs it, the number taken at its start; without `enter`, its journal, customer
    // and stock routines alone, the registry left out.
    static void upload(const transfer::TransferPaths &paths, bool enter = true)
    {
        if (enter) {
            transfer::TransferScreen none;
            const transfer::TransferAnswer answer =
                transfer::TabletToCentral(paths, transfer::Terminal(kTerminal)).run(none);
            EXPECT_EQ(answer.said.toStdString(), std::string());
            EXPECT_EQ(answer.failures.message().toStdString(), std::string());
            return;
        }
        transfer::JournalUpload journal(paths, transfer::Terminal(kTerminal));
        EXPECT_TRUE(journal.run());
        EXPECT_EQ(journal.failures().message().toStdString(), std::string());
        transfer::CustomerAccountUpload accounts(paths, transfer::Terminal(kTerminal));
        accounts.run();
        EXPECT_EQ(accounts.failures().message().toStdString(), std::string());
        transfer::StockSerialUpload stock(paths, transfer::Terminal(kTerminal));
        stock.run();
        EXPECT_EQ(stock.failures().message().toStdString(), std::string());
    }

    // The identifiers of a table's rows, in a file, as "id" or, for an identifier on several rows, "id x<n>".
    static QStringList identifiers(const QString &path, const QString &table, const QString &where)
    {
        db::Database file(path);
        const auto rows = file.OpenRecordset(
            QStringLiteral("Select DigerId, Count(*) As n From %1 Where %2 Group By DigerId").arg(table, where));
        QStringList out;
        for (; !rows->Eof(); rows->MoveNext()) {
            const int n = rows->value(1).toInt();
            out << rows->value(0).toString() + (n > 1 ? QStringLiteral(" x%1").arg(n) : QString());
        }
        out.sort();
        return out;
    }
    void expectEverySaleArrived(const QStringList &sales) const
    {
        QStringList expected = sales;
        expected.sort();
        EXPECT_EQ(QSet<QString>(sales.cbegin(), sales.cend()).size(), sales.size()) << "an identifier drawn twice";
        const CentralCompany &central = company();
        EXPECT_EQ(identifiers(central.exchangeFile(QStringLiteral("Tablet.mdb")), QStringLiteral("Datam"),
                              QStringLiteral("Durum='Satış'")),
                  expected);
        EXPECT_EQ(identifiers(central.file(QStringLiteral("Cari.mdb")), QStringLiteral("CariHareket"),
                              QStringLiteral("CariHarKod='C1'")),
                  expected);
        EXPECT_EQ(identifiers(central.file(QStringLiteral("Stok.mdb")), QStringLiteral("StokHareket"),
                              QStringLiteral("StokHarKod='P1'")),
                  expected);
        for (const transfer::TransferPaths &tablet : {oldTablet(), replacement()})
            EXPECT_EQ(valueOf(tablet.LocalPath + QStringLiteral("Tablet.mdb"),
                              QStringLiteral("Select Count(*) From Datam Where yeni<>0 Or Sube<>'X'"))
                          .toInt(),
                      0)
                << qPrintable(tablet.LocalPath);
    }
};

// How the replacement comes to hold the number.
struct Case
{
    const char *name;
    bool oldEnters; // the old tablet's upload takes the number (else it is of a version before the registry)
    std::function<void(ReplacementNumbersTest &test)> takeUp;
};

void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

class ReplacementSales : public ReplacementNumbersTest, public ::testing::WithParamInterface<Case>
{
public:
    // The administrator's "Terminal Devral" in Tesvira's window, on the replacement's folder.
    void takeOverInTheWindow()
    {
        io::setExeName(QStringLiteral("Tesvira"));
        io::SaveSetting(QStringLiteral("Tablet"), QStringLiteral("TabletProper"), QStringLiteral("Yer"),
                        QStringLiteral("C:\\TabletData2\\"));
        transfer::AdminPassword::store(QStringLiteral("abcde12345"));
        auto form = startTesvira(kTerminal);
        messages.answerText(QStringLiteral("abcde12345")).answer(ui::vbOK);
        form->Devral->trigger();
        EXPECT_EQ(messages.prompts().value(messages.prompts().size() - 1),
                  QStringLiteral("1 Numaralı Terminal Bu Tablete Geçti"));
        form.reset();
        io::setExeName({});
    }
};

TEST_P(ReplacementSales, EverySaleOfBothTabletsArrivesUnderAnIdentifierOfItsOwn)
{
    const Case &c = GetParam();
    addCards(oldTablet());
    QStringList sales = sell(oldTablet(), 3, 10);
    upload(oldTablet(), c.oldEnters);
    ASSERT_EQ(sales.size(), 3);

    // The old tablet's folder is gone; a new one takes its number.
    makeFolder(replacement());
    c.takeUp(*this);
    sales << sell(replacement(), 3, 20);
    upload(replacement());

    expectEverySaleArrived(sales);
}

INSTANTIATE_TEST_SUITE_P(
    Tablets, ReplacementSales,
    ::testing::Values(Case{"TheAdministratorGivesItTheNumber", true,
                           [](ReplacementNumbersTest &test) {
                               static_cast<ReplacementSales &>(test).takeOverInTheWindow();
                           }},
                      Case{"ItEntersANumberNoFolderHeldYet", false,
                           [](ReplacementNumbersTest &test) {
                               transfer::TerminalRegistry(test.replacement()).enter(transfer::Terminal(kTerminal));
                           }}),
    [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

// A replaced tablet set up by Tesvira (its files made from the company's on its first start) may sell before the
// administrator gives it the number: its yearly numbers already start past the old tablet's.
TEST_F(ReplacementNumbersTest, ATabletFolderTesviraMakesSellsPastTheNumbersItsTerminalUsed)
{
    transfer::TransferPaths old = oldTablet();
    old.LocalPath = home.path() + QStringLiteral("/OldTablet/");
    makeFolder(old);
    QStringList sales = sell(old, 3, 10);
    upload(old);

    // Tesvira's first start makes the folder (saying that there is no journal to archive yet), the sales program's
    // first start adds the files Tesvira does not make.
    QDir(tabletFolder()).removeRecursively();
    messages.answer(ui::vbOK);
    startTesvira(kTerminal).reset();
    EXPECT_EQ(messages.pending(), 0);
    seedTablet();
    addCards(oldTablet());
    sales << sell(oldTablet(), 3, 20);
    transfer::TerminalRegistry(oldTablet()).takeOver(transfer::Terminal(kTerminal));
    upload(oldTablet());

    QStringList expected = sales;
    expected.sort();
    EXPECT_EQ(identifiers(company().exchangeFile(QStringLiteral("Tablet.mdb")), QStringLiteral("Datam"),
                          QStringLiteral("Durum='Satış'")),
              expected);
    EXPECT_EQ(identifiers(company().file(QStringLiteral("Cari.mdb")), QStringLiteral("CariHareket"),
                          QStringLiteral("CariHarKod='C1'")),
              expected);
}

} // namespace
