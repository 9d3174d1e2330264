#pragma once

// Which entry box the on-screen keyboard or the keypad serves. The value is the index of the focused box within the
// group the screen shows (a card frame's boxes, the entry line's text boxes for the keyboard, its amount boxes for
// the keypad); a stock-receipt box is kStockReceiptBoxes + its index, except the first one, kStockReceiptProduct.
namespace common::input {

// The entry line's customer box; also the value once the entry line lost the focus.
inline constexpr float kCustomerBox = 0;
// The entry line's product (or barcode) box.
inline constexpr float kProductBox = 1;
// The keypad's boxes of the entry line: price, quantity, collection, discount.
inline constexpr float kPriceBox = 0;
inline constexpr float kQuantityBox = 1;
inline constexpr float kCollectionBox = 2;
inline constexpr float kDiscountBox = 3;
// The stock receipt's first (product) box.
inline constexpr float kStockReceiptProduct = 99;
// The stock receipt's other boxes follow at this offset plus their index; any value up to it is an entry-line box.
inline constexpr float kStockReceiptBoxes = 100;

} // namespace common::input
