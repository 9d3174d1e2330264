// A handler that fails ends nothing: the error that escapes it is shown in one box naming its cause, and the window
// goes on answering. Each row makes one handler fail as the tablet meets it: a row another program deleted, a file
// another program holds locked, a full disk.
#include "EntryFixture.h"

#include "platform/db/controls/DataControl.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/engine/ConnectionRegistry.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/io/AtomicFile.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/MessageService.h"
#include "shell/TextBox.h"
#include "support/CaseName.h"
#include "support/Taps.h"
#include "window/Form1.h"

#include <QApplication>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPushButton>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cerrno>
#include <functional>
#include <memory>

using window::Form1;

namespace {

// The product list takes the focus from the price box; its focus handler shows the customer's balance.
void focusProductList(Form1 &f)
{
    f.Text2.at(0)->setFocus();
    QApplication::processEvents();
    f.StokGrid->setFocus();
    QApplication::processEvents();
}

// Another program's connection holding a file's exclusive lock for the life of the object.
class OtherProgramsLock
{
public:
    explicit OtherProgramsLock(const QString &file)
    {
        sqlite3_open(file.toUtf8().constData(), &m_db);
        m_taken = sqlite3_exec(m_db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~OtherProgramsLock()
    {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
    }
    OtherProgramsLock(const OtherProgramsLock &) = delete;
    OtherProgramsLock &operator=(const OtherProgramsLock &) = delete;
    bool taken() const { return m_taken; }

private:
    sqlite3 *m_db = nullptr;
    bool m_taken = false;
};

class HandlerFailure;

struct FailingHandler
{
    const char *name;
    // Breaks what the handler needs; the returned object, while it lives, keeps it broken.
    std::function<std::shared_ptr<void>(HandlerFailure &)> breakIt;
    // The event that runs the handler.
    std::function<void(Form1 &)> act;
    // Words of the cause as the layer that failed gives it.
    QString cause;
};

void PrintTo(const FailingHandler &c, std::ostream *out)
{
    *out << c.name;
}

class HandlerFailure : public EntryFixture, public ::testing::WithParamInterface<FailingHandler>
{
};

TEST_P(HandlerFailure, ShowsTheCauseOnceAndTheWindowGoesOn)
{
    const FailingHandler &c = GetParam();
    Form1 &f = entryLine();
    ASSERT_TRUE(f.CariData->Recordset()->FindFirst(QStringLiteral("CariKod='K1'")));
    const qsizetype linesBefore = f.HareketData->Recordset()->RecordCount();
    messages().clearShown();
    {
        const std::shared_ptr<void> broken = c.breakIt(*this);
        messages().answer(ui::vbOK);
        c.act(f);
    }
    ASSERT_EQ(messages().shown().size(), 1) << messages().prompts().join(" / ").toStdString();
    const ui::ShownBox &box = messages().shown().at(0);
    EXPECT_EQ(box.title, QStringLiteral("Dikkat"));
    EXPECT_EQ(box.icon(), ui::vbExclamation);
    EXPECT_TRUE(box.prompt.startsWith(QStringLiteral("Bir Hata Oluştu..!\n"))) << box.prompt.toStdString();
    EXPECT_TRUE(box.prompt.contains(c.cause)) << box.prompt.toStdString();

    // The program runs on: the window is there and the next tap is served.
    EXPECT_TRUE(f.isVisible());
    messages().clearShown();
    const QString before = f.ComboCmd->text();
    support::tapCentre(*f.ComboCmd);
    EXPECT_NE(f.ComboCmd->text(), before);
    EXPECT_TRUE(messages().shown().isEmpty()) << messages().prompts().join(" / ").toStdString();
    EXPECT_EQ(f.HareketData->Recordset()->RecordCount(), linesBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Handlers, HandlerFailure,
    ::testing::Values(
        // The customer list stands on a card another program deleted; the product list's focus reads its balance.
        FailingHandler{"DeletedCurrentRow",
                       [](HandlerFailure &t) -> std::shared_ptr<void> {
                           StartupFixture::sql(t.file("Cari.mdb"), "DELETE FROM CariKartlar WHERE CariKod='K1'");
                           // Other programs' commits are noticed at the connection's next check, which comes
                           // once its interval is over: no interval makes it the next read.
                           const auto connection = db::ConnectionRegistry::find(
                               QFileInfo(t.file("Cari.mdb")).absolutePath());
                           EXPECT_NE(connection, nullptr);
                           if (connection)
                               connection->setExternalCheckInterval(0);
                           return {};
                       },
                       focusProductList, QStringLiteral("The record was deleted")},
        // The group button re-reads the groups from a file another program holds locked.
        FailingHandler{"LockedFile",
                       [](HandlerFailure &t) -> std::shared_ptr<void> {
                           auto lock = std::make_shared<OtherProgramsLock>(t.file("Stok.mdb"));
                           EXPECT_TRUE(lock->taken());
                           return lock;
                       },
                       [](Form1 &f) { support::tapCentre(*f.ComboCmd); }, QStringLiteral("Stok")},
        // The group button stores the chosen group in the settings, on a disk that is full.
        FailingHandler{"FullDisk",
                       [](HandlerFailure &) -> std::shared_ptr<void> {
                           return std::make_shared<io::AtomicFile::FaultHookForTests>([](const QString &path) {
                               return path.contains(QLatin1String("VelmarisSettings")) ? ENOSPC : 0;
                           });
                       },
                       [](Form1 &f) { support::tapCentre(*f.ComboCmd); }, QStringLiteral("settings")}),
    support::CaseNamed());

} // namespace
