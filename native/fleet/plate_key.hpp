#pragma once
// The form under which two plates are compared: "1234 TBA", "1234-tba" and
// "1234TBA" are the same plate.

#include <string>
#include <string_view>

namespace vora::fleet {

// Upper-cased, without blanks or hyphens.
std::string plate_key(std::string_view plate);

}  // namespace vora::fleet
