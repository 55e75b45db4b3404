/*
 * Hands the text straight to the table-driven lower-casing, which clears `out` first.
 */
#include "router/unicode_lower_beyond_ascii.hpp"
#include "router/unicode_lower_by_table.hpp"

namespace vora {

void lower_beyond_ascii(const std::string& text, std::string& out) { lower_with_table(text, out); }

}  // namespace vora
