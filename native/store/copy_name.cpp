/*
 * Turns the date, reason and sequence number of an automatic copy into a file name and reads such
 * a name back. Writing and reading share the prefix, the extension and the reason words, so a
 * change to one of these applies in both directions. Reading checks the outer parts first, then
 * the stamp and the reason separately, and gives nothing as soon as a part does not fit. No state
 * is kept and no folder is read.
 */
#include "store/copy_name.hpp"

#include <array>
#include <charconv>

#include "store/civil_date.hpp"

namespace vora::store {

namespace {

constexpr std::string_view prefix = "credits-";
constexpr std::string_view extension = ".db";
// The reasons read_reason tries. A new CopyReason must be added here as well as in
// copy_reason_word, or its names would be written but not read back.
constexpr std::array<CopyReason, 5> reasons = {CopyReason::daily, CopyReason::before_restore,
                                               CopyReason::before_reset, CopyReason::before_photo_reduction,
                                               CopyReason::before_import};

std::string padded(int value, int width) {
  std::string text = std::to_string(value);
  if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
  return text;
}

// "2027-03-14_0815".
std::string stamp_of(const CopyMoment& moment) {
  return padded(moment.year, 4) + "-" + padded(moment.month, 2) + "-" + padded(moment.day, 2) + "_" +
         padded(moment.hour, 2) + padded(moment.minute, 2);
}

std::optional<int> digits_at(std::string_view text, std::size_t at, std::size_t count) {
  if (at + count > text.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    // Testing each character refuses signs and blanks, so "+8" is not taken for 8.
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// "YYYY-MM-DD_HHMM" of a real day and time.
std::optional<CopyMoment> read_stamp(std::string_view text) {
  if (text.size() != 15 || text[4] != '-' || text[7] != '-' || text[10] != '_') return std::nullopt;
  const auto year = digits_at(text, 0, 4), month = digits_at(text, 5, 2), day = digits_at(text, 8, 2),
             hour = digits_at(text, 11, 2), minute = digits_at(text, 13, 2);
  if (!year || !month || !day || !hour || !minute) return std::nullopt;
  // Hour and minute need no lower bound, since digits_at cannot give a negative number.
  if (*day < 1 || *day > days_in_month(*year, *month) || *hour > 23 || *minute > 59) return std::nullopt;
  return CopyMoment{*year, *month, *day, *hour, *minute};
}

// "quotidienne" or "quotidienne-2": the reason and its sequence number (2 or more).
std::optional<std::pair<CopyReason, int>> read_reason(std::string_view text) {
  for (const CopyReason reason : reasons) {
    const std::string_view word = copy_reason_word(reason);
    if (text == word) return std::pair{reason, 1};
    // The size test guarantees a character at the dash's place and at least one after it, which
    // makes the index here and front() below valid.
    if (!text.starts_with(word) || text.size() < word.size() + 2 || text[word.size()] != '-') continue;
    const std::string_view number = text.substr(word.size() + 1);
    // The first copy carries no number and a leading zero is refused, so "-1" and "-02" do not
    // pass; four digits limit the sequence to 9999.
    if (number.front() == '0' || number.size() > 4) continue;
    int sequence = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), sequence);
    // Requiring the parse to end at the last character refuses "2x".
    if (error == std::errc() && end == number.data() + number.size() && sequence >= 2) return std::pair{reason, sequence};
  }
  return std::nullopt;
}

}  // namespace

std::string_view copy_reason_word(CopyReason reason) {
  switch (reason) {
    case CopyReason::daily:
      return "quotidienne";
    case CopyReason::before_restore:
      return "avant-restauration";
    case CopyReason::before_reset:
      return "avant-reinitialisation";
    case CopyReason::before_photo_reduction:
      return "avant-reduction";
    case CopyReason::before_import:
      return "avant-import";
  }
  return "quotidienne";
}

CopyMoment copy_moment_of(const std::tm& local_time) {
  // std::tm counts years from 1900 and months from 0: 127 and 2 become 2027 and 3.
  return {local_time.tm_year + 1900, local_time.tm_mon + 1, local_time.tm_mday, local_time.tm_hour, local_time.tm_min};
}

long long minutes_since_epoch(const CopyMoment& moment) {
  // The time of day adds its minutes to whole days of 1440: 08:15 adds 495.
  return days_from_civil(moment.year, moment.month, moment.day) * 1440LL + moment.hour * 60LL + moment.minute;
}

std::string moment_text(const CopyMoment& moment) {
  return padded(moment.year, 4) + "-" + padded(moment.month, 2) + "-" + padded(moment.day, 2) + " " +
         padded(moment.hour, 2) + ":" + padded(moment.minute, 2);
}

std::string copy_file_name(const CopyName& name) {
  std::string text = std::string(prefix) + stamp_of(name.made) + "-" + std::string(copy_reason_word(name.reason));
  if (name.sequence > 1) text += "-" + std::to_string(name.sequence);
  return text + std::string(extension);
}

std::optional<CopyName> read_copy_name(std::string_view file_name) {
  if (!file_name.starts_with(prefix) || !file_name.ends_with(extension)) return std::nullopt;
  const std::string_view middle = file_name.substr(prefix.size(), file_name.size() - prefix.size() - extension.size());
  // 17 is the stamp's 15 characters, a dash and at least one character of reason. A damaged
  // store's name stops here: in "endommage-2027-03-14_0815", position 15 holds "0".
  if (middle.size() < 17 || middle[15] != '-') return std::nullopt;
  const auto made = read_stamp(middle.substr(0, 15));
  const auto reason = read_reason(middle.substr(16));
  if (!made || !reason) return std::nullopt;
  return CopyName{*made, reason->first, reason->second};
}

std::string damaged_store_file_name(const CopyMoment& moment) {
  return std::string(prefix) + "endommage-" + stamp_of(moment) + std::string(extension);
}

}  // namespace vora::store
