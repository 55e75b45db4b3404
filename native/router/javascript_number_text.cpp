#include "router/javascript_number_text.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace vora {

namespace {

// The value as s × 10^(n−k): the k shortest round-trip digits of s and n.
struct ShortestDigits {
  std::string digits;
  int n = 0;
};

// For a finite value above 0: std::to_chars in scientific form without a
// precision gives the shortest round-trip digits, "d.ddde±XX".
ShortestDigits shortest_digits(double value) {
  std::array<char, 40> text{};
  const auto written = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::scientific);
  const std::string_view scientific(text.data(), static_cast<std::size_t>(written.ptr - text.data()));
  const std::size_t e = scientific.find('e');
  ShortestDigits shortest;
  for (const char c : scientific.substr(0, e))
    if (c != '.') shortest.digits += c;
  int exponent = 0;
  const std::string_view written_exponent = scientific.substr(e + 1);
  const std::size_t skip = written_exponent.starts_with('+') ? 1 : 0;
  std::from_chars(written_exponent.data() + skip, written_exponent.data() + written_exponent.size(), exponent);
  shortest.n = exponent + 1;
  return shortest;
}

void append_exponent(std::string& out, int exponent) {
  out += 'e';
  out += exponent < 0 ? '-' : '+';
  out += std::to_string(std::abs(exponent));
}

void append_positive(std::string& out, double value) {
  const auto [digits, n] = shortest_digits(value);
  const int k = static_cast<int>(digits.size());
  if (k <= n && n <= 21) {
    out += digits;
    out.append(static_cast<std::size_t>(n - k), '0');
  } else if (0 < n && n <= 21) {
    out.append(digits, 0, static_cast<std::size_t>(n));
    out += '.';
    out.append(digits, static_cast<std::size_t>(n));
  } else if (-6 < n && n <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-n), '0');
    out += digits;
  } else {
    out += digits[0];
    if (k > 1) {
      out += '.';
      out.append(digits, 1);
    }
    append_exponent(out, n - 1);
  }
}

// Integers up to 2^53 are their own shortest round-trip digits: every
// neighbouring integer is a double too. Most amounts and every id are such.
bool is_small_integer(double value) {
  constexpr double exact_limit = 9007199254740992.0;  // 2^53
  return std::fabs(value) <= exact_limit && std::trunc(value) == value;
}

void append_integer(std::string& out, double value) {
  std::array<char, 24> digits{};
  const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), static_cast<std::int64_t>(value));
  out.append(digits.data(), static_cast<std::size_t>(written.ptr - digits.data()));
}

}  // namespace

void append_javascript_number(std::string& out, double value) {
  if (is_small_integer(value)) {
    append_integer(out, value);  // -0 included: it writes "0"
  } else if (std::isnan(value)) {
    out += "NaN";
  } else if (std::isinf(value)) {
    out += value < 0 ? "-Infinity" : "Infinity";
  } else {
    if (value < 0) out += '-';
    append_positive(out, std::fabs(value));
  }
}

std::string javascript_number_text(double value) {
  std::string out;
  append_javascript_number(out, value);
  return out;
}

}  // namespace vora
