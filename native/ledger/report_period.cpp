/*
 * Turns a pair of date texts into a checked range of days and lists the days in such a range.
 * read_report_period parses both texts with calendar_day before it compares them, so order and
 * length are judged on day counts. period_days relies on that order.
 */
#include "ledger/report_period.hpp"

#include "store/civil_date.hpp"

namespace vora::ledger {

namespace {

constexpr std::string_view invalid_from = "Paramètre from invalide.";
constexpr std::string_view invalid_to = "Paramètre to invalide.";
constexpr std::string_view end_before_start = "Période invalide : la fin précède le début.";
constexpr std::string_view too_long = "Période trop longue : dix ans au plus.";

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The number written by the digits text[at, at + count).
std::optional<int> digits_value(std::string_view text, std::size_t at, std::size_t count) {
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (!is_digit(text[i])) return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

std::optional<std::chrono::sys_days> calendar_day(std::string_view text) {
  // The length test comes first because it keeps every index below inside the text.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const auto year = digits_value(text, 0, 4);
  const auto month = digits_value(text, 5, 2);
  const auto day = digits_value(text, 8, 2);
  if (!year || !month || !day) return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year{*year}, std::chrono::month{static_cast<unsigned>(*month)},
                                         std::chrono::day{static_cast<unsigned>(*day)}};
  // Digits alone would let 2025-04-31 through, and the conversion below would turn it into 1 May.
  if (!date.ok()) return std::nullopt;
  return std::chrono::sys_days{date};
}

std::expected<ReportPeriod, std::string_view> read_report_period(const QueryParameters& query) {
  const std::string_view from = query.value("from");
  const std::string_view to = query.value("to");
  const auto first = calendar_day(from);
  if (!first) return std::unexpected(invalid_from);
  const auto last = calendar_day(to);
  if (!last) return std::unexpected(invalid_to);
  if (*last < *first) return std::unexpected(end_before_start);
  // The difference leaves out one end, hence the + 1: 1 to 3 January counts as 3 days.
  if ((*last - *first).count() + 1 > most_report_days) return std::unexpected(too_long);
  return ReportPeriod{std::string(from), std::string(to), *first, *last};
}

std::vector<std::string> period_days(const ReportPeriod& period) {
  std::vector<std::string> days;
  days.reserve(static_cast<std::size_t>((period.last - period.first).count() + 1));
  for (std::chrono::sys_days day = period.first; day <= period.last; day += std::chrono::days{1})
    days.push_back(store::civil_text(day.time_since_epoch().count()));
  return days;
}

std::string after_day(std::string_view day) {
  std::string after(day);
  // A final 9 becomes ':', the next character: "2026-01-09" gives "2026-01-0:", which still sorts
  // below "2026-01-10". The result is only for comparing, and `day` must not be empty.
  ++after.back();
  return after;
}

}  // namespace vora::ledger
