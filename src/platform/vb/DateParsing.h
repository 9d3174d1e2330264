#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace vb {

// Reads a date, a date and time, or a time alone out of a text, as CDate and
// IsDate accept them:
// - day first with ".", "/" or "-": "14.12.2026", "14/12/2026", "1-2-26";
//   two-digit years 00..29 are 2000..2029, 30..99 are 1930..1999;
// - the stored form, year first: "2026-12-14", "2026-12-14 13:05:00", "2026-12-14T13:05";
// - a Turkish month name: "14 Aralık 2026", "14 Aralık 2026 Pazartesi";
// - any of these followed by a time "13:05" or "13:05:07" (optionally with
//   milliseconds, or AM/PM); a time alone gives that time on 30 December 1899,
//   the runtime's day zero.
// Nothing else: no month-first reading, no guessing of swapped fields.
std::optional<QDateTime> ParseDate(const QString &text);

} // namespace vb
