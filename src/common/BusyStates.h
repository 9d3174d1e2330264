#pragma once

// The values of the main window's busy marker. It is compared exactly: handlers that run re-entrantly while a
// routine yields (refreshes, waits) test it on entry and stay quiet at the value that concerns them. Every routine
// that sets a value other than kIdle sets kIdle again, except where its own description says otherwise.
namespace common::busy {

// Nothing in progress; the journal list's record change does part of its work only here.
inline constexpr float kIdle = 0;
// The customer row has just moved (nobody tests it).
inline constexpr float kCustomerRowMoved = 2;
// During an FTP upload the marker holds the transfer control's last state (1 to 12); this one is "connected", at
// which the mode caption's tap does not take the selected customer into the sale.
inline constexpr float kFtpConnected = 4;
// The product list is being re-queried or moved: the price levels and the entry line's customer-box focus and
// price/quantity change handlers stay quiet.
inline constexpr float kProductListMoving = 66;
// A list is being re-queried or refilled: the customer list re-points the customer's lists only below this; the
// window's resize handler does its first part only at this value. The network rebinding leaves it here.
inline constexpr float kListRefilling = 99;
// The journal list is being re-queried or written: its record change returns at once.
inline constexpr float kJournalListMoving = 100;
// Start-up, a posting or a large re-query: the customer list's record change returns at once. The start-up leaves
// the marker here and the first activation sets kIdle.
inline constexpr float kBulkWork = 555;

} // namespace common::busy
