// Names of the automatic copies, which of them the rotation keeps on a fixed
// clock, and when a daily copy is due.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "store/copy_name.hpp"
#include "store/copy_rotation.hpp"
#include "store/daily_copy.hpp"

namespace vora::store {
namespace {

// The default time of 03:00 and sequence 1 let a case name only the day where the hour does not
// matter.
CopyName daily(int y, int mo, int d, int h = 3, int mi = 0) { return {{y, mo, d, h, mi}, CopyReason::daily, 1}; }
CopyName before_restore(int y, int mo, int d, int h, int mi) { return {{y, mo, d, h, mi}, CopyReason::before_restore, 1}; }
CopyName before_reset(int y, int mo, int d, int h, int mi) { return {{y, mo, d, h, mi}, CopyReason::before_reset, 1}; }

// Names are checked in both directions, so the writer and the reader must agree. Sequence 1 leaves
// no mark in the file name, while sequence 12 adds -12 after the reason.
TEST(CopyNames, NameTellsDateTimeReasonAndSequence) {
  const struct {
    CopyName name;
    std::string file;
  } cases[] = {
      {{{2027, 3, 14, 8, 15}, CopyReason::daily, 1}, "credits-2027-03-14_0815-quotidienne.db"},
      {{{2027, 3, 14, 8, 15}, CopyReason::before_restore, 1}, "credits-2027-03-14_0815-avant-restauration.db"},
      {{{2027, 12, 1, 23, 59}, CopyReason::before_reset, 1}, "credits-2027-12-01_2359-avant-reinitialisation.db"},
      {{{2027, 3, 14, 0, 0}, CopyReason::before_restore, 12}, "credits-2027-03-14_0000-avant-restauration-12.db"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(copy_file_name(c.name), c.file);
    EXPECT_EQ(read_copy_name(c.file), c.name) << c.file;
  }
}

// 2027 is not a leap year, so 29 February is refused, as are hour 24 and minute 60. The suffixes
// -1 and -02 are refused because sequence 1 is written without a suffix and numbers carry no
// leading zero; otherwise two file names could stand for one copy.
TEST(CopyNames, OtherFilesAreNeverTakenForCopies) {
  for (const char* file : {"credits.db", "credits-2027-02-29_0815-quotidienne.db", "credits-2027-03-14_2400-quotidienne.db",
                           "credits-2027-03-14_0860-quotidienne.db", "credits-2027-03-14_0815-hebdomadaire.db",
                           "credits-2027-03-14_0815-quotidienne-1.db", "credits-2027-03-14_0815-quotidienne-02.db",
                           "credits-2027-03-14_0815-quotidienne.db-journal", "en-cours-credits-2027-03-14_0815-quotidienne.db",
                           "credits-endommage-2027-03-14_0815.db", "credits-2027-3-14_0815-quotidienne.db"}) {
    EXPECT_FALSE(read_copy_name(file).has_value()) << file;
  }
  EXPECT_FALSE(read_copy_name(damaged_store_file_name({2027, 3, 14, 8, 15})).has_value());
}

// Puts both sides of a comparison in one order, so the test does not depend on the order in which
// copies_past_keeping returns its result.
std::vector<CopyName> sorted(std::vector<CopyName> names) {
  std::ranges::sort(names, [](const CopyName& a, const CopyName& b) { return copy_file_name(a) < copy_file_name(b); });
  return names;
}

// 2027-03-14 is a Sunday: the current week runs from Monday 8 March, the four
// before it from 1 March, 22, 15 and 8 February.
TEST(CopyRotation, KeepsSevenDailyFiveWeeklyTwelveMonthlyAndThirtyDaysOfChangeCopies) {
  const CopyMoment now{2027, 3, 14, 20, 0};
  std::vector<CopyName> last_seven_days;
  // These seven fill the daily places. In the last case the extra copy of 14 March at 02:00 takes
  // one of them, so 8 March becomes the eighth newest and goes: places are counted by copy, not by
  // day. Its week does not save it either, since 14 March is newer in the same week.
  for (int day = 8; day <= 14; ++day) last_seven_days.push_back(daily(2027, 3, day));
  const struct {
    const char* what;
    std::vector<CopyName> older;
    // Thirty days before now is 12 February at 20:00: a copy of that exact minute goes, one of
    // 20:01 stays. The twelve months begin on 1 April 2026 at 00:00, so 31 March at 23:59 is
    // already outside.
    std::vector<CopyName> deleted;
  } cases[] = {
      {"the newest of each of the five weeks stays, the others of those weeks go",
       {daily(2027, 3, 3), daily(2027, 3, 2), daily(2027, 2, 24), daily(2027, 2, 16), daily(2027, 2, 10),
        daily(2027, 2, 9)},
       {daily(2027, 3, 2), daily(2027, 2, 9)}},
      {"before the five weeks, only the newest of each month stays",
       {daily(2027, 2, 24), daily(2027, 2, 3), daily(2027, 1, 20), daily(2027, 1, 5, 23, 59)},
       {daily(2027, 2, 3), daily(2027, 1, 5, 23, 59)}},
      {"months older than the twelve ending with this one go",
       {daily(2026, 10, 25), daily(2026, 10, 5), daily(2026, 4, 1, 0, 0), daily(2026, 3, 31, 23, 59),
        daily(2025, 12, 1)},
       {daily(2026, 10, 5), daily(2026, 3, 31, 23, 59), daily(2025, 12, 1)}},
      {"copies made before a restore or a reset stay thirty days, whatever the daily ones",
       {before_restore(2027, 2, 12, 20, 1), before_restore(2027, 2, 12, 20, 0), before_reset(2026, 12, 1, 9, 0),
        before_reset(2027, 3, 14, 19, 59), before_restore(2027, 3, 15, 8, 0)},
       {before_restore(2027, 2, 12, 20, 0), before_reset(2026, 12, 1, 9, 0)}},
      {"a second copy of one day counts as a copy of that day",
       {{{2027, 3, 14, 2, 0}, CopyReason::daily, 2}},
       {daily(2027, 3, 8)}},
  };
  for (const auto& c : cases) {
    std::vector<CopyName> copies = last_seven_days;
    copies.insert(copies.end(), c.older.begin(), c.older.end());
    EXPECT_EQ(sorted(copies_past_keeping(copies, now)), sorted(c.deleted)) << c.what;
  }
}

// Age alone does not remove a daily copy: these three fit within the seven newest, although now is
// three years later. The thirty days of the other kind run from now, so that copy goes.
TEST(CopyRotation, AfterALongAbsenceTheNewestCopiesStay) {
  const std::vector<CopyName> copies = {daily(2024, 1, 1), daily(2024, 1, 2), daily(2023, 6, 3),
                                        before_restore(2024, 1, 2, 9, 0)};
  EXPECT_EQ(copies_past_keeping(copies, {2027, 3, 14, 20, 0}), std::vector<CopyName>{before_restore(2024, 1, 2, 9, 0)});
}

// The limit is 24 hours to the minute: 23 hours 59 minutes is not due, 24 hours is. A copy dated
// ahead also makes one due, so a clock that once ran fast cannot hold copies back until that date.
TEST(DailyCopy, DueWhenNoneOrTheNewestIsADayOldOrDatedAhead) {
  const CopyMoment now{2027, 3, 14, 8, 15};
  EXPECT_TRUE(daily_copy_due(std::nullopt, now));
  EXPECT_FALSE(daily_copy_due(CopyMoment{2027, 3, 13, 8, 16}, now));
  EXPECT_FALSE(daily_copy_due(now, now));
  EXPECT_TRUE(daily_copy_due(CopyMoment{2027, 3, 13, 8, 15}, now));
  EXPECT_TRUE(daily_copy_due(CopyMoment{2026, 12, 31, 23, 0}, now));
  EXPECT_TRUE(daily_copy_due(CopyMoment{2027, 3, 14, 9, 0}, now));
}

}  // namespace
}  // namespace vora::store
