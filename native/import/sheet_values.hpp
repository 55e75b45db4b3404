#pragma once
// Values of a spreadsheet cell as people write them: dates, amounts in ariary
// and whole numbers of days, each read from the text the sheet shows.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vora::import {

// "31/01/2024", "31/01/24", "31-01-2024", "31.01.2024", "2024-01-31" or a
// spreadsheet day number ("45322", days since 1899-12-30) as YYYY-MM-DD;
// nothing for a text that names no real day.
std::optional<std::string> read_sheet_date(std::string_view text);

// "8000", "8 000", "8.000", "8,000", "8.000 Ar", "8 000 Ar": whole ariary, 0 or more.
std::optional<std::int64_t> read_sheet_amount(std::string_view text);

// "40", "40 j", "40 jours": a whole number of days, 0 or more.
std::optional<std::int64_t> read_sheet_days(std::string_view text);

// The text lower-cased, its French accents taken off and its blanks removed:
// "Rakoto  Jean" and "rakotojean" compare equal, as "Journalière" and "journaliere".
std::string folded(std::string_view text);

// The text without any blank (spaces, tabs, no-break spaces).
std::string without_blanks(std::string_view text);

}  // namespace vora::import
