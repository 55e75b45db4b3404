#pragma once
// Calendar arithmetic on the proleptic Gregorian calendar, without the C
// library's time zone or time_t range: the same answers on every platform and
// for every year from 0000 to 9999.

#include <cstdint>
#include <string>

namespace vora::store {

bool is_leap_year(int year);
// 28 to 31; 0 for a month outside 1–12.
int days_in_month(int year, int month);
// Days since 1970-01-01 (negative before it).
std::int64_t days_from_civil(int year, int month, int day);
// The YYYY-MM-DD text of a count of days since 1970-01-01 (the inverse of
// days_from_civil); a year past 9999 is written with all its digits.
std::string civil_text(std::int64_t days);
// 0 for Sunday to 6 for Saturday.
int weekday_of(int year, int month, int day);
// 0 for Sunday to 6 for Saturday, of a count of days since 1970-01-01.
int weekday(std::int64_t days);
// 0 for 1 January.
int day_of_year(int year, int month, int day);

}  // namespace vora::store
