#pragma once

#include "TransferFixture.h"

#include "platform/ui/ScriptedMessages.h"
#include "transfer/window/Form1.h"

#include <QString>

#include <gtest/gtest.h>

#include <memory>

// Tesvira's window on a transfer fixture: scripted message boxes that fail the test when a box comes unasked, and
// the program started on a terminal. A window test's fixture derives from a transfer fixture first and from this
// second, so that the boxes are set up in its temporary home and go before it.
class TesviraWindow
{
public:
    // Tesvira started on terminal `terminal` as a start of the program runs it: loaded, first activation, shown.
    static std::unique_ptr<transfer::Form1> startTesvira(const QString &terminal);

protected:
    ui::ScriptedMessages messages{[](const QString &why) { ADD_FAILURE() << why.toStdString(); }};
};

class TesviraFixture : public TransferFixture, protected TesviraWindow
{
};
