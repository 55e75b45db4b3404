#pragma once
// The names of the store's automatic copies. A name tells when the copy was
// made (local date, hour and minute) and why:
//   credits-2027-03-14_0815-quotidienne.db
//   credits-2027-03-14_0815-avant-restauration.db
//   credits-2027-03-14_0815-avant-reinitialisation.db
//   credits-2027-03-14_0815-avant-reduction.db (before the photos are shrunk)
//   credits-2027-03-14_0815-avant-import.db
// A second copy of the same reason in the same minute takes a sequence number
// after the reason ("…-avant-restauration-2.db"). Files of other names in the
// copies folder (a damaged store set aside, a copy being written) are never
// taken for copies.

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace vora::store {

enum class CopyReason { daily, before_restore, before_reset, before_photo_reduction, before_import };

// "quotidienne", "avant-restauration", "avant-reinitialisation", "avant-reduction", "avant-import".
std::string_view copy_reason_word(CopyReason reason);

// A local moment to the minute.
struct CopyMoment {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  friend bool operator==(const CopyMoment&, const CopyMoment&) = default;
  friend auto operator<=>(const CopyMoment&, const CopyMoment&) = default;
};

CopyMoment copy_moment_of(const std::tm& local_time);
// Minutes since 1970-01-01 00:00 of the same calendar (no time zone).
long long minutes_since_epoch(const CopyMoment& moment);
// "2027-03-14 08:15".
std::string moment_text(const CopyMoment& moment);

struct CopyName {
  CopyMoment made;
  CopyReason reason = CopyReason::daily;
  int sequence = 1;  // 1 for the first copy of its minute and reason
  friend bool operator==(const CopyName&, const CopyName&) = default;
};

std::string copy_file_name(const CopyName& name);
// The copy a file name names, or nothing for any other file name.
std::optional<CopyName> read_copy_name(std::string_view file_name);

// The name under which a damaged store is set aside, never a copy's name:
// "credits-endommage-2027-03-14_0815.db".
std::string damaged_store_file_name(const CopyMoment& moment);

}  // namespace vora::store
