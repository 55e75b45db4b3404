#pragma once
// The calendar day that is working day number k of a period beginning on a
// given day, Sundays left out: working days are counted from the first day
// included, as the dossier rules count them.

#include <cstdint>
#include <string>
#include <string_view>

namespace vora::arrears {

// The day d (YYYY-MM-DD) such that the working days from `first` to d, d
// included, are k; "" when k < 1 or `first` is not a calendar day.
std::string working_day_number(std::string_view first, std::int64_t k);

}  // namespace vora::arrears
