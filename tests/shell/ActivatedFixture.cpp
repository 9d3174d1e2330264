/*
 * Runs each test with the wait scale at 0.001 and puts the earlier scale back at the end.
 */
#include "ActivatedFixture.h"

#include "platform/ui/Waits.h"
#include "window/Form1.h"

ActivatedFixture::ActivatedFixture() : m_savedScale(ui::waitScale())
{
    ui::setWaitScale(0.001);
}

ActivatedFixture::~ActivatedFixture()
{
    // The form closes first, so that any waits during closing are still short.
    closeForm();
    ui::setWaitScale(m_savedScale);
}

window::Form1 &ActivatedFixture::start()
{
    window::Form1 &window = newForm();
    EXPECT_EQ(window.Form_Load(), window::Form1::LoadResult::Loaded);
    window.Form_Activate();
    return window;
}
