#pragma once

#include "transfer/window/Form1.h"

#include <gtest/gtest.h>

#include <memory>

// Tesvira as a start runs it: load, the window shown, the first activation.
inline std::unique_ptr<transfer::Form1> startShownTesvira()
{
    auto form = std::make_unique<transfer::Form1>();
    EXPECT_EQ(form->Form_Load(), transfer::Form1::LoadResult::Loaded);
    form->show();
    form->Form_Activate();
    return form;
}
