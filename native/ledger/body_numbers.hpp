#pragma once
// Reading rules for numeric members of a request body (texts use
// body_text_field). A missing member, or a body that is not an object, gives
// the rule's default.

#include <cstdint>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vora::ledger {

// A JSON integer gives itself; a JSON real its whole part (toward zero, held at
// the 64-bit limits); a string of an optional sign and decimal digits that fits
// in 64 bits gives that number; anything else gives the default.
std::int64_t integer_value(const nlohmann::json& body, std::string_view name, std::int64_t fallback);

// A JSON integer gives itself; anything else (reals and strings included) gives
// no value, stored as NULL.
std::optional<std::int64_t> optional_id(const nlohmann::json& body, std::string_view name);

// A JSON number as it is; a JSON string spelling a decimal number (optional
// sign, digits with an optional decimal point, optional exponent, no blanks)
// gives that number; anything else gives 0. A value beyond the range of a
// double ("1e400", or a JSON number the parser read as infinite) is no usable
// amount and gives 0 too, like a text that spells no number.
double number_value(const nlohmann::json& body, std::string_view name);

// A real number turned into a whole number, held at the signed 64-bit limits
// (NaN gives 0).
std::int64_t clamp_to_int64(double value);

// a × b, held at the signed 64-bit limits.
std::int64_t held_product(std::int64_t a, std::int64_t b);

}  // namespace vora::ledger
