/*
 * Checks that the loaded mark follows the mark calls, not the widget's existence. Destroying a
 * marked widget must drop its mark too, since a later widget may get the same address.
 */
#include "common/DataRefresh.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

TEST(DataRefresh, OnlyLoadedWindowsCountAsLoaded)
{
    auto created = std::make_unique<QWidget>();
    EXPECT_FALSE(common::IsFormLoaded(created.get()));
    common::markFormLoaded(created.get());
    EXPECT_TRUE(common::IsFormLoaded(created.get()));
    common::markFormUnloaded(created.get());
    EXPECT_FALSE(common::IsFormLoaded(created.get()));

    common::markFormLoaded(created.get());
    const QWidget *address = created.get();
    created.reset();
    auto other = std::make_unique<QWidget>();
    EXPECT_FALSE(common::IsFormLoaded(address));
}
