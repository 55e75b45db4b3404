/*
 * Reads what people type in spreadsheet cells: dates, amounts and day counts, plus the folded text
 * used to compare names and labels. Each reader first strips blanks, and where expected a unit or
 * currency, then accepts only strict digit patterns; anything else gives no value, so the caller
 * can refuse the cell instead of storing a guess. The numeric paths end in whole_number, which
 * takes no sign, and written dates end in date_text, which checks the calendar.
 */
#include "import/sheet_values.hpp"

#include <array>
#include <charconv>
#include <limits>
#include <utility>

#include "router/unicode_lower_case.hpp"
#include "store/civil_date.hpp"

namespace vora::import {

namespace {

// The spreadsheet day numbers taken for dates: 1927-05-18 to 2173-10-14. A
// smaller number is more likely a year or an amount typed in the wrong column.
constexpr std::int64_t first_day_number = 10000;
// Both limits are themselves accepted.
constexpr std::int64_t last_day_number = 100000;
// Day 0 of the spreadsheets' count, 1899-12-30, in days since 1970-01-01.
constexpr std::int64_t day_number_origin = -25569;

// The blanks a sheet puts in numbers and names: space, tab, no-break space
// (U+00A0) and narrow no-break space (U+202F), the last two as French
// spreadsheets write thousands.
constexpr std::array<std::string_view, 4> blanks = {" ", "\t", "\xC2\xA0", "\xE2\x80\xAF"};

// Gives the length in bytes of the blank at this place, 1 to 3, or 0 when there is none; callers
// advance by that length. `at` must not go past the end of the text, or substr throws.
std::size_t blank_at(std::string_view text, std::size_t at) {
  for (const std::string_view blank : blanks) {
    if (text.substr(at).starts_with(blank)) return blank.size();
  }
  return 0;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty()) {
    const std::size_t size = blank_at(text, 0);
    if (size == 0) break;
    text.remove_prefix(size);
  }
  // The end is compared with whole blanks, not single bytes, because the two no-break spaces take
  // two and three bytes in UTF-8.
  while (!text.empty()) {
    bool cut = false;
    for (const std::string_view blank : blanks) {
      if (text.ends_with(blank)) {
        text.remove_suffix(blank.size());
        cut = true;
        break;
      }
    }
    if (!cut) break;
  }
  return text;
}

bool all_digits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::optional<std::int64_t> whole_number(std::string_view digits) {
  // Fifteen digits at most always fit in 64 bits, which is why the result of from_chars needs no
  // check. Empty text and signs are refused by all_digits, so a value is never negative.
  if (!all_digits(digits) || digits.size() > 15) return std::nullopt;
  std::int64_t value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return value;
}

// Meant for values that are not negative: 7 with width 2 gives "07". A longer number is left
// whole.
std::string padded(std::int64_t value, std::size_t width) {
  std::string text = std::to_string(value);
  if (text.size() < width) text.insert(0, width - text.size(), '0');
  return text;
}

std::optional<std::string> date_text(std::int64_t year, std::int64_t month, std::int64_t day) {
  // The month is checked before days_in_month is asked about it. A day such as 30 February gives
  // nothing instead of moving into March.
  if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
  if (day < 1 || day > store::days_in_month(static_cast<int>(year), static_cast<int>(month))) return std::nullopt;
  return padded(year, 4) + "-" + padded(month, 2) + "-" + padded(day, 2);
}

// The pieces of a date between its separators: "31/01/2024" gives three.
std::optional<std::array<std::string_view, 3>> three_pieces(std::string_view text, char separator) {
  const std::size_t first = text.find(separator);
  if (first == std::string_view::npos) return std::nullopt;
  const std::size_t second = text.find(separator, first + 1);
  // A third separator is refused too, so "1/2/3/2024" is not read as a date.
  if (second == std::string_view::npos || text.find(separator, second + 1) != std::string_view::npos)
    return std::nullopt;
  return std::array{text.substr(0, first), text.substr(first + 1, second - first - 1), text.substr(second + 1)};
}

std::optional<std::string> day_month_year(const std::array<std::string_view, 3>& pieces) {
  const auto [day_text, month_text, year_text] = pieces;
  // Empty pieces, as in "31//2024", pass this length test and are refused by whole_number.
  if (day_text.size() > 2 || month_text.size() > 2 || (year_text.size() != 2 && year_text.size() != 4))
    return std::nullopt;
  const auto day = whole_number(day_text), month = whole_number(month_text), year = whole_number(year_text);
  if (!day || !month || !year) return std::nullopt;
  // Two digits mean this century: "31/01/24" gives 2024-01-31, and 99 would give 2099.
  return date_text(year_text.size() == 2 ? 2000 + *year : *year, *month, *day);
}

std::optional<std::string> year_month_day(const std::array<std::string_view, 3>& pieces) {
  const auto [year_text, month_text, day_text] = pieces;
  if (year_text.size() != 4 || month_text.size() > 2 || day_text.size() > 2) return std::nullopt;
  const auto day = whole_number(day_text), month = whole_number(month_text), year = whole_number(year_text);
  if (!day || !month || !year) return std::nullopt;
  return date_text(*year, *month, *day);
}

// "8.000" and "8 000 000" (blanks already removed: "8000000"): groups of three after the first.
std::optional<std::string> grouped_digits(std::string_view text, char separator) {
  std::string digits;
  std::size_t group = 0;
  bool first_group = true;
  for (const char c : text) {
    if (c == separator) {
      // The first group has one to three digits and the following ones exactly three: "1.234.567"
      // gives 1234567, while "8000.000" is refused.
      if ((first_group && (group == 0 || group > 3)) || (!first_group && group != 3)) return std::nullopt;
      first_group = false;
      group = 0;
      continue;
    }
    // Any other character is copied as it is, so the caller must still check that the result is
    // all digits.
    digits += c;
    ++group;
  }
  // The last group has no separator after it and is checked here; "12.50" fails, so cents are
  // never read as thousands.
  if (!first_group && group != 3) return std::nullopt;
  return digits;
}

// "Ar", "ar", "AR" at the end of an amount.
std::string_view without_currency(std::string_view text) {
  if (text.size() >= 2) {
    const std::string_view tail = text.substr(text.size() - 2);
    if ((tail[0] == 'A' || tail[0] == 'a') && (tail[1] == 'r' || tail[1] == 'R')) text.remove_suffix(2);
  }
  return text;
}

// Lower-case letters only, so the text must be put in lower case before this table is used.
constexpr std::array<std::pair<std::string_view, std::string_view>, 16> accented = {{
    {"à", "a"}, {"â", "a"}, {"ä", "a"}, {"ç", "c"}, {"é", "e"}, {"è", "e"}, {"ê", "e"}, {"ë", "e"},
    {"î", "i"}, {"ï", "i"}, {"ô", "o"}, {"ö", "o"}, {"ù", "u"}, {"û", "u"}, {"ü", "u"}, {"ÿ", "y"},
}};

}  // namespace

std::optional<std::string> read_sheet_date(std::string_view text) {
  text = trimmed(text);
  // Digits alone are a spreadsheet day number, never a compact date: "20240131" is above the range
  // and refused.
  if (all_digits(text)) {
    const auto number = whole_number(text);
    if (!number || *number < first_day_number || *number > last_day_number) return std::nullopt;
    // For example 45322 - 25569 = 19753 days after 1970-01-01, which is 2024-01-31.
    return store::civil_text(day_number_origin + *number);
  }
  if (const auto pieces = three_pieces(text, '-')) {
    // With hyphens, a first piece of four characters means the year comes first; otherwise the day
    // does. Slashes and dots are read day first only, so "2024/01/31" is refused.
    if ((*pieces)[0].size() == 4) return year_month_day(*pieces);
    return day_month_year(*pieces);
  }
  for (const char separator : {'/', '.'}) {
    if (const auto pieces = three_pieces(text, separator)) return day_month_year(*pieces);
  }
  return std::nullopt;
}

std::optional<std::int64_t> read_sheet_amount(std::string_view text) {
  // The outer blanks go first so that the currency is really at the end, then the inner ones: "8
  // 000 Ar " becomes "8 000 Ar", "8 000 " and at last "8000".
  const std::string compact = without_blanks(without_currency(trimmed(text)));
  if (all_digits(compact)) return whole_number(compact);
  // One kind of separator is tried at a time, so an amount mixing both, such as "8.000,00", fits
  // neither and is refused.
  for (const char separator : {'.', ','}) {
    if (compact.find(separator) == std::string::npos) continue;
    const auto digits = grouped_digits(compact, separator);
    if (digits && all_digits(*digits)) return whole_number(*digits);
  }
  return std::nullopt;
}

std::optional<std::int64_t> read_sheet_days(std::string_view text) {
  std::string compact = folded(text);
  for (const std::string_view unit : {"jours", "jour(s)", "jour", "j"}) {
    // At most one unit is removed, and only when something stands before it: "30 Jours" gives 30,
    // while "jours" alone stays and is refused as a number.
    if (compact.ends_with(unit) && compact.size() > unit.size()) {
      compact.resize(compact.size() - unit.size());
      break;
    }
  }
  return whole_number(compact);
}

std::string without_blanks(std::string_view text) {
  std::string kept;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t blank = blank_at(text, at);
    if (blank > 0) {
      at += blank;
      continue;
    }
    // Bytes of other characters are copied one by one, which keeps longer UTF-8 characters whole.
    kept += text[at++];
  }
  return kept;
}

std::string folded(std::string_view text) {
  // Lower case comes before the accents: "É" must become "é" to be found in the table and give
  // "e".
  std::string lower = to_lower_unicode(without_blanks(text));
  std::string plain;
  for (std::size_t at = 0; at < lower.size();) {
    bool replaced = false;
    for (const auto& [letter, base] : accented) {
      if (std::string_view(lower).substr(at).starts_with(letter)) {
        plain += base;
        at += letter.size();
        replaced = true;
        break;
      }
    }
    // A character outside the table stays as it is, so two names that differ only by such a letter
    // remain different.
    if (!replaced) plain += lower[at++];
  }
  return plain;
}

}  // namespace vora::import
