#pragma once
// Lower-casing from the generated Unicode tables (unicode_lower_table.cpp):
// the answers of ICU's root locale, final sigma included, on any platform.

#include <string>
#include <string_view>

namespace vora {

// The lower-case form of `text` into `out` (cleared first). Bytes that are not
// well-formed UTF-8 are kept as they are.
void lower_with_table(std::string_view text, std::string& out);

}  // namespace vora
