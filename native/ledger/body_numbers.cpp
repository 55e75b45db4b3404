/*
 * Turns members of a JSON request body into numbers without reporting errors: unusable input
 * becomes a fallback, no value or zero, depending on the reader. Each reader looks the member up,
 * then branches on its JSON type. Strings are checked in full before conversion, so trailing
 * characters are refused rather than ignored. Integer results are held at the 64-bit limits
 * instead of wrapping, while integer strings beyond them are refused.
 */
#include "ledger/body_numbers.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace vora::ledger {

namespace {

using json = nlohmann::json;
using limits = std::numeric_limits<std::int64_t>;

// The pointer refers into `body` and is valid only while that object lives unchanged. A member
// holding JSON null is still found, so callers decide by its type.
const json* find_member(const json& body, std::string_view name) {
  if (!body.is_object()) return nullptr;
  const auto found = body.find(name);
  return found == body.end() ? nullptr : &*found;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A JSON integer member as a signed 64-bit value; unsigned values beyond the
// signed range are held at the upper limit.
std::int64_t json_integer(const json& value) {
  if (value.is_number_unsigned()) {
    const auto unsigned_value = value.get<std::uint64_t>();
    return unsigned_value > static_cast<std::uint64_t>(limits::max()) ? limits::max()
                                                                       : static_cast<std::int64_t>(unsigned_value);
  }
  return value.get<std::int64_t>();
}

// An optional sign then one or more decimal digits, fitting in 64 bits.
std::optional<std::int64_t> read_whole_number(std::string_view text) {
  std::string_view digits = text;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
  if (digits.empty()) return std::nullopt;
  // Checking every character after the sign also refuses "+-5": once the "+" is dropped,
  // from_chars would accept the remaining "-5".
  for (char c : digits) {
    if (!is_digit(c)) return std::nullopt;
  }
  // from_chars takes a leading "-" but not a leading "+".
  const std::string_view parsed = text.front() == '+' ? digits : text;
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(parsed.data(), parsed.data() + parsed.size(), value);
  if (error != std::errc{} || end != parsed.data() + parsed.size()) return std::nullopt;
  return value;
}

// `mantissa` is a view into the text that was read, so that text must outlive this struct.
struct DecimalSpelling {
  bool negative = false;
  std::string_view mantissa;         // digits with at most one "."
  std::int64_t exponent = 0;         // held within +/- 10^15
};

// An optional sign, digits with an optional decimal point (at least one digit),
// then an optional exponent "e"/"E", optional sign and digits. No blanks.
std::optional<DecimalSpelling> read_decimal_spelling(std::string_view text) {
  DecimalSpelling spelling;
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) spelling.negative = text[at++] == '-';
  const std::size_t mantissa_begin = at;
  bool has_digit = false;
  bool has_point = false;
  for (; at < text.size(); ++at) {
    if (is_digit(text[at])) {
      has_digit = true;
    } else if (text[at] == '.' && !has_point) {
      has_point = true;
    } else {
      // A second point stops the scan too: "1.2.3" leaves ".3", which is no exponent and is
      // refused below.
      break;
    }
  }
  if (!has_digit) return std::nullopt;
  spelling.mantissa = text.substr(mantissa_begin, at - mantissa_begin);
  if (at == text.size()) return spelling;
  if (text[at] != 'e' && text[at] != 'E') return std::nullopt;
  ++at;
  bool negative_exponent = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative_exponent = text[at++] == '-';
  if (at == text.size()) return std::nullopt;
  for (; at < text.size(); ++at) {
    if (!is_digit(text[at])) return std::nullopt;
    // Accumulation stops once the exponent reaches 10^15, so a very long one cannot overflow, yet
    // its remaining digits are still checked.
    if (spelling.exponent < 1'000'000'000'000'000) spelling.exponent = spelling.exponent * 10 + (text[at] - '0');
  }
  if (negative_exponent) spelling.exponent = -spelling.exponent;
  return spelling;
}

// Decimal position of the first significant digit (1 for "5", 0 for "0.5",
// -1 for "0.05"), or nullopt when the mantissa is zero.
std::optional<std::int64_t> leading_magnitude(std::string_view mantissa) {
  const std::size_t point = mantissa.find('.');
  const std::size_t integer_digits = point == std::string_view::npos ? mantissa.size() : point;
  std::int64_t position = static_cast<std::int64_t>(integer_digits);
  for (char c : mantissa) {
    if (c == '.') continue;
    if (c != '0') return position;
    // Each leading zero moves the position down by one: "0.05" starts at 1, drops to 0, then to
    // -1, where the 5 is met.
    --position;
  }
  return std::nullopt;
}

// Expects a text that read_decimal_spelling accepted: it is then not empty, and words such as
// "inf", which from_chars would take, are already excluded. The sign is removed because from_chars
// refuses "+", and is applied again at the end.
double spelled_value(const DecimalSpelling& spelling, std::string_view text) {
  const std::string_view unsigned_text = text.front() == '+' || text.front() == '-' ? text.substr(1) : text;
  double value = 0;
  const auto [end, error] = std::from_chars(unsigned_text.data(), unsigned_text.data() + unsigned_text.size(), value);
  if (error == std::errc::result_out_of_range) {
    // Too large or too small for a double: infinity or zero.
    const auto magnitude = leading_magnitude(spelling.mantissa);
    // The sum tells the two range errors apart: "1e400" gives 1 + 400, above zero, so infinity;
    // "0.05e-400" gives -1 - 400, so zero.
    value = magnitude && *magnitude + spelling.exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (error != std::errc{} || end != unsigned_text.data() + unsigned_text.size()) {
    return 0;
  }
  return spelling.negative ? -value : value;
}

}  // namespace

// Converting an out-of-range double to an integer is undefined in C++, so NaN and both limits are
// handled before the cast. The cast drops the fraction: -2.9 gives -2.
std::int64_t clamp_to_int64(double value) {
  if (std::isnan(value)) return 0;
  // 2^63 is exactly representable; every double below it converts safely.
  constexpr double upper = 9223372036854775808.0;
  if (value >= upper) return limits::max();
  if (value <= -upper) return limits::min();
  return static_cast<std::int64_t>(value);
}

std::int64_t held_product(std::int64_t a, std::int64_t b) {
  std::int64_t product = 0;
  if (!__builtin_mul_overflow(a, b, &product)) return product;
  // An overflowing product has no zero factor, so the signs alone give the direction: equal signs
  // go to the upper limit, different signs to the lower.
  return (a < 0) == (b < 0) ? limits::max() : limits::min();
}

// With a fallback of 7, 12.7 gives 12 and "12" gives 12, while "12.5", true and null give 7.
std::int64_t integer_value(const json& body, std::string_view name, std::int64_t fallback) {
  const json* member = find_member(body, name);
  if (member == nullptr) return fallback;
  if (member->is_number_integer()) return json_integer(*member);
  if (member->is_number_float()) return clamp_to_int64(std::trunc(member->get<double>()));
  if (member->is_string()) return read_whole_number(member->get_ref<const std::string&>()).value_or(fallback);
  return fallback;
}

// Stricter than integer_value: the string "7" and the real 7.0 both give no value.
std::optional<std::int64_t> optional_id(const json& body, std::string_view name) {
  const json* member = find_member(body, name);
  if (member == nullptr || !member->is_number_integer()) return std::nullopt;
  return json_integer(*member);
}

double number_value(const json& body, std::string_view name) {
  const json* member = find_member(body, name);
  if (member == nullptr) return 0;
  double value = 0;
  if (member->is_number()) {
    value = member->get<double>();
  } else if (member->is_string()) {
    const std::string& text = member->get_ref<const std::string&>();
    const auto spelling = read_decimal_spelling(text);
    if (spelling) value = spelled_value(*spelling, text);
  }
  // Infinity from an oversized text or JSON number ends here as 0, so callers receive only finite
  // values.
  return std::isfinite(value) ? value : 0;
}

}  // namespace vora::ledger
