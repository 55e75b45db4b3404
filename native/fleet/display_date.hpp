#pragma once
// A stored date (YYYY-MM-DD) as the agency reads it: dd/mm/yyyy.

#include <string>
#include <string_view>

namespace vora::fleet {

// The text itself when it is not a YYYY-MM-DD date.
std::string display_date(std::string_view date);

}  // namespace vora::fleet
