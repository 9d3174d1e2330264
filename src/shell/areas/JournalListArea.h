#pragma once

namespace ui {
class DBGrid;
}

namespace shell {

// The journal list under the customers.
struct JournalListArea
{
    ui::DBGrid *HareketGrid = nullptr; // HareketData: the customer's journal lines
};

} // namespace shell
