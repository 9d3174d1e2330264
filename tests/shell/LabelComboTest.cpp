#include "shell/ComboBox.h"
#include "shell/Label.h"

#include <gtest/gtest.h>

// Handlers hand work to each other by writing captions and choosing combo entries in code; the receiving handler
// must have run when the write returns.
TEST(ShellControls, CodeWritesRunTheHandlersAtOnce)
{
    shell::Label label;
    QStringList seen;
    QObject::connect(&label, &shell::Label::Change, [&] { seen << label.Caption(); });
    label.setCaption(" Barkod");
    EXPECT_EQ(seen, QStringList{" Barkod"});
    label.setCaption(" Barkod"); // an unchanged caption is no change
    EXPECT_EQ(seen.size(), 1);

    shell::ComboBox combo;
    combo.addItems({" Tüm Guruplar", "Dorvika1"});
    QStringList chosen;
    QObject::connect(&combo, &shell::ComboBox::Click, [&] { chosen << combo.Text(); });
    combo.setListIndex(1);
    combo.setListIndex(1); // choosing the chosen entry again still runs the handler
    EXPECT_EQ(chosen, QStringList({"Dorvika1", "Dorvika1"}));
}
