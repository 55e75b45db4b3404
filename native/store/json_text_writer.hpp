#pragma once
// JSON text written piece by piece, byte for byte as nlohmann::json::dump(-1,
// ' ', false, error_handler_t::replace) writes the same values: strings with
// the control characters, quote and backslash escaped, UTF-8 kept as it is and
// invalid UTF-8 replaced by U+FFFD; reals in nlohmann's shortest form (5000 →
// 5000.0), non-finite reals as null; integers in decimal.

#include <cstdint>
#include <string>
#include <string_view>

namespace vora::store {

void append_json_string(std::string& out, std::string_view text);
void append_json_integer(std::string& out, std::int64_t value);
void append_json_real(std::string& out, double value);
inline void append_json_null(std::string& out) { out += "null"; }

// "name": — the name of an object member and its colon.
void append_json_member_name(std::string& out, std::string_view name);

// Whether the text is well-formed UTF-8 (Unicode table 3-7).
bool is_well_formed_utf8(std::string_view text);

// The text a JSON reader gets back from what append_json_string writes: the
// text itself when it is well-formed UTF-8, else the text with the same U+FFFD
// replacements, held in `scratch`.
std::string_view text_as_written(std::string_view text, std::string& scratch);

}  // namespace vora::store
