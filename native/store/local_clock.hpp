#pragma once
// The local clock as the core sees it. Handlers receive it instead of reading
// the system clock themselves, so that "now" can be fixed for a whole run.

#include <ctime>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace vora::store {

class LocalClock {
 public:
  // The machine's real local clock.
  static LocalClock system();
  // A clock stopped at the given local time, written "YYYY-MM-DD HH:MM:SS".
  static std::expected<LocalClock, std::string> fixed_at(std::string_view local_time);

  std::tm now() const;
  // "%Y-%m-%d" of the current local calendar day (the year unpadded, as strftime writes it).
  std::string local_date() const;
  // "%Y-%m-%d %H:%M:%S" of the current local time.
  std::string local_timestamp() const;

 private:
  explicit LocalClock(std::optional<std::tm> fixed) : fixed_(fixed) {}
  std::optional<std::tm> fixed_;
};

}  // namespace vora::store
