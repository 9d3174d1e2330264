// The guard of both programs: a handler's error, reached through a dispatched event or run as one, is shown once in
// the program's box and the program goes on.
#include "platform/ui/GuardedApplication.h"

#include "platform/db/base/DatabaseError.h"
#include "platform/io/SettingsError.h"
#include "platform/ui/ScriptedMessages.h"
#include "support/CaseName.h"
#include "support/Taps.h"

#include <QMouseEvent>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct Failure
{
    const char *name;
    std::function<void()> raise;
    const char *shown; // the box's text
};

void PrintTo(const Failure &f, std::ostream *out)
{
    *out << f.name;
}

class GuardedHandler : public ::testing::TestWithParam<Failure>
{
};

TEST_P(GuardedHandler, IsShownOnceAndTheButtonWorksOn)
{
    ASSERT_NE(dynamic_cast<ui::GuardedApplication *>(QCoreApplication::instance()), nullptr);
    ui::ScriptedMessages messages;
    QPushButton button(QStringLiteral("Tamam"));
    button.resize(80, 30);
    bool fail = true;
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] {
        ++clicks;
        if (fail)
            GetParam().raise();
    });

    messages.answer(ui::vbOK);
    support::tapCentre(button);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].title, QStringLiteral("Dikkat"));
    EXPECT_EQ(messages.shown()[0].icon(), ui::vbExclamation);
    EXPECT_EQ(messages.shown()[0].buttons(), ui::vbOKOnly);
    EXPECT_EQ(messages.shown()[0].prompt, QString::fromUtf8(GetParam().shown));

    fail = false;
    support::tapCentre(button);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(messages.shown().size(), 1);

    // Run without an event, as a script triggers a menu item, the same.
    fail = true;
    messages.answer(ui::vbOK);
    EXPECT_FALSE(ui::GuardedApplication::runHandler([&] { button.click(); }));
    ASSERT_EQ(messages.shown().size(), 2);
    EXPECT_EQ(messages.shown()[1].prompt, QString::fromUtf8(GetParam().shown));
    EXPECT_EQ(messages.pending(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, GuardedHandler,
    ::testing::Values(
        // The data layer's words, without the statement's text.
        Failure{"DeletedRow",
                [] {
                    throw db::DatabaseError(db::DatabaseError::Code::RecordDeleted,
                                            QStringLiteral("The record was deleted"),
                                            QStringLiteral("SELECT * FROM CariKartlar"), QStringLiteral("Cari.mdb"));
                },
                "Bir Hata Oluştu..!\nThe record was deleted [Cari.mdb]"},
        Failure{"SettingsFile", [] { throw io::SettingsError(QStringLiteral("Cannot write the settings file a.ini")); },
                "Bir Hata Oluştu..!\nCannot write the settings file a.ini"},
        Failure{"NotAnException", [] { throw 42; }, "Bir Hata Oluştu..!\nBilinmeyen hata"}),
    support::CaseNamed());

} // namespace
