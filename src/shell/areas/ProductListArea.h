#pragma once

namespace ui {
class DBGrid;
}

namespace shell {

// The product list beside the customers.
struct ProductListArea
{
    ui::DBGrid *StokGrid = nullptr; // StokData: products
};

} // namespace shell
