#include "store/local_clock.hpp"

#include <array>
#include <cstdio>

namespace vora::store {

namespace {

std::string format_time(const std::tm& moment, const char* pattern) {
  std::array<char, 64> buffer{};
  const std::size_t size = std::strftime(buffer.data(), buffer.size(), pattern, &moment);
  return std::string(buffer.data(), size);
}

bool is_valid_moment(const std::tm& moment) {
  std::tm normalised = moment;
  normalised.tm_isdst = -1;
  if (std::mktime(&normalised) == static_cast<std::time_t>(-1)) return false;
  return normalised.tm_year == moment.tm_year && normalised.tm_mon == moment.tm_mon &&
         normalised.tm_mday == moment.tm_mday && normalised.tm_hour == moment.tm_hour &&
         normalised.tm_min == moment.tm_min && normalised.tm_sec == moment.tm_sec;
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
  std::tm moment{};
  moment.tm_year = year - 1900;
  moment.tm_mon = month - 1;
  moment.tm_mday = day;
  moment.tm_hour = hour;
  moment.tm_min = minute;
  moment.tm_sec = second;
  moment.tm_isdst = -1;
  if (!is_valid_moment(moment)) return std::unexpected(refusal);
  std::tm normalised = moment;
  std::mktime(&normalised);  // fills the weekday and day of year
  return LocalClock(normalised);
}

std::tm LocalClock::now() const {
  if (fixed_) return *fixed_;
  const std::time_t seconds = std::time(nullptr);
  std::tm moment{};
  localtime_r(&seconds, &moment);
  return moment;
}

std::string LocalClock::local_date() const { return format_time(now(), "%Y-%m-%d"); }
std::string LocalClock::local_timestamp() const { return format_time(now(), "%Y-%m-%d %H:%M:%S"); }

}  // namespace vora::store
