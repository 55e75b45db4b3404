#include "store/local_clock.hpp"

#include <cstdio>

#include "store/civil_date.hpp"
#include "store/system_local_time.hpp"

namespace vora::store {

namespace {

std::string two_digits(int value) {
  return std::string{static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

// "Y-MM-DD", the year without padding, as strftime's %Y writes it.
std::string format_date(const std::tm& moment) {
  return std::to_string(moment.tm_year + 1900) + "-" + two_digits(moment.tm_mon + 1) + "-" +
         two_digits(moment.tm_mday);
}

std::string format_time_of_day(const std::tm& moment) {
  return two_digits(moment.tm_hour) + ":" + two_digits(moment.tm_min) + ":" + two_digits(moment.tm_sec);
}

// A real calendar day and time of day. Checked by calendar arithmetic, not by
// the C library's mktime, whose range depends on the platform and which
// cannot tell 1969-12-31 23:59:59 UTC from its own failure.
bool is_valid_moment(int year, int month, int day, int hour, int minute, int second) {
  return day >= 1 && day <= days_in_month(year, month) && hour <= 23 && minute <= 59 && second <= 59;
}

// Exactly "dddd-dd-dd dd:dd:dd": no sign, blank or missing digit.
bool has_timestamp_shape(std::string_view text) {
  constexpr std::string_view shape = "dddd-dd-dd dd:dd:dd";
  if (text.size() != shape.size()) return false;
  for (std::size_t i = 0; i < shape.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (shape[i] == 'd' ? !digit : text[i] != shape[i]) return false;
  }
  return true;
}

}  // namespace

LocalClock LocalClock::system() { return LocalClock(std::nullopt); }

std::expected<LocalClock, std::string> LocalClock::fixed_at(std::string_view local_time) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  char tail = 0;
  const std::string text(local_time);
  const int read = std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &year, &month, &day, &hour, &minute,
                               &second, &tail);
  const std::string refusal = "heure locale invalide (attendu AAAA-MM-JJ HH:MM:SS) : " + text;
  if (read != 6 || !has_timestamp_shape(text)) return std::unexpected(refusal);
  if (!is_valid_moment(year, month, day, hour, minute, second)) return std::unexpected(refusal);
  std::tm moment{};
  moment.tm_year = year - 1900;
  moment.tm_mon = month - 1;
  moment.tm_mday = day;
  moment.tm_hour = hour;
  moment.tm_min = minute;
  moment.tm_sec = second;
  moment.tm_wday = weekday_of(year, month, day);
  moment.tm_yday = day_of_year(year, month, day);
  moment.tm_isdst = -1;
  return LocalClock(moment);
}

std::tm LocalClock::now() const {
  if (fixed_) return *fixed_;
  return system_local_time();
}

std::string LocalClock::local_date() const { return format_date(now()); }

std::string LocalClock::local_timestamp() const {
  const std::tm moment = now();
  return format_date(moment) + " " + format_time_of_day(moment);
}

}  // namespace vora::store
