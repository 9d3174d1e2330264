/*
 * Stores the terminal number before loading the form, which reads it, then activates and shows the
 * window as a start would.
 */
#include "TesviraWindow.h"

#include "platform/io/SettingsStore.h"

std::unique_ptr<transfer::Form1> TesviraWindow::startTesvira(const QString &terminal)
{
    io::SaveSetting(QStringLiteral("Terminal"), QStringLiteral("Trm"), QStringLiteral("No"), terminal);
    auto form = std::make_unique<transfer::Form1>();
    EXPECT_EQ(form->Form_Load(), transfer::Form1::LoadResult::Loaded);
    form->Form_Activate();
    form->show();
    return form;
}
