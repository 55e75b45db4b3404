/*
 * Pins down how numbers are read from JSON request bodies and how whole numbers are held within 64
 * bits. Tables of cases feed one assertion per reader, and plain tests cover missing members,
 * bodies that are no object, and limits. The readers do not throw on bad input: they give a
 * default, an empty optional or zero, and the tables fix where that line runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "ledger/body_numbers.hpp"

namespace vora::ledger {
namespace {

using json = nlohmann::json;
constexpr auto int64_max = std::numeric_limits<std::int64_t>::max();
constexpr auto int64_min = std::numeric_limits<std::int64_t>::min();

struct IntegerCase {
  json member;
  std::int64_t expected;  // with the default 99
};

// GoogleTest finds this overload through the namespace of its argument and prints a failing case
// as JSON instead of raw bytes.
void PrintTo(const IntegerCase& c, std::ostream* out) { *out << c.member.dump(); }

class IntegerValue : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerValue, ReadsIntegersRealsAndDigitStrings) {
  const auto& c = GetParam();
  // No case has 99 as its real value, so a result of 99 can only mean that the member was refused.
  EXPECT_EQ(integer_value(json{{"n", c.member}}, "n", 99), c.expected) << c.member.dump();
}

// Numbers are cut towards zero and held at the limits, so 1e300 gives the maximum. Strings are
// stricter: one past the maximum is refused, not held, and blanks, a decimal point or a
// hexadecimal prefix give the default. A leading sign or zeros are accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, IntegerValue,
    ::testing::Values(IntegerCase{12, 12}, IntegerCase{-3, -3}, IntegerCase{12.9, 12}, IntegerCase{-12.9, -12},
                      IntegerCase{1e300, int64_max}, IntegerCase{-1e300, int64_min},
                      IntegerCase{json(18446744073709551615ull), int64_max}, IntegerCase{"12", 12},
                      IntegerCase{"+12", 12}, IntegerCase{"-12", -12}, IntegerCase{"007", 7},
                      IntegerCase{"9223372036854775807", int64_max}, IntegerCase{"9223372036854775808", 99},
                      IntegerCase{"12 ", 99}, IntegerCase{" 12", 99}, IntegerCase{"12.0", 99}, IntegerCase{"", 99},
                      IntegerCase{"+", 99}, IntegerCase{"0x10", 99}, IntegerCase{nullptr, 99}, IntegerCase{true, 99},
                      IntegerCase{json::array({1}), 99}, IntegerCase{json::object(), 99}));

// The default differs in each call, so a fixed fallback value inside the reader would be noticed.
TEST(IntegerValue, MissingMemberOrNonObjectBodyGivesTheDefault) {
  EXPECT_EQ(integer_value(json::object(), "n", -1), -1);
  EXPECT_EQ(integer_value(json::array({1}), "n", 5), 5);
  EXPECT_EQ(integer_value(nullptr, "n", 0), 0);
}

TEST(OptionalId, OnlyAJsonIntegerGivesAnId) {
  EXPECT_EQ(optional_id(json{{"id", 7}}, "id"), 7);
  EXPECT_EQ(optional_id(json{{"id", -2}}, "id"), -2);
  // Stricter than integer_value: even 7.0 and "7" give no id, so a loosely typed member cannot
  // point at a record. The sign is not checked, as -2 above shows.
  for (const json& other : {json(nullptr), json(7.5), json(7.0), json("7"), json(true)}) {
    EXPECT_EQ(optional_id(json{{"id", other}}, "id"), std::nullopt) << other.dump();
  }
  EXPECT_EQ(optional_id(json::object(), "id"), std::nullopt);
  EXPECT_EQ(optional_id(json("x"), "id"), std::nullopt);
}

struct NumberCase {
  json member;
  // Zero is both a legitimate value and the result of a refusal; number_value does not let a
  // caller tell them apart.
  double expected;
};

void PrintTo(const NumberCase& c, std::ostream* out) { *out << c.member.dump(); }

class NumberValue : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberValue, ReadsNumbersAndDecimalSpellings) {
  const auto& c = GetParam();
  EXPECT_EQ(number_value(json{{"amount", c.member}}, "amount"), c.expected) << c.member.dump();
}

// One digit on either side of the point is enough, so "12." and ".5" are read but "." is not, and
// an exponent needs digits of its own. The words inf and nan and hexadecimal are listed because
// the C parser strtod would accept them. "1e-400" is well formed but too small for a double, hence
// 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberValue,
    ::testing::Values(NumberCase{36000, 36000}, NumberCase{1234.5, 1234.5}, NumberCase{-5000, -5000},
                      NumberCase{"36000", 36000}, NumberCase{"+36000", 36000}, NumberCase{"-5000", -5000},
                      NumberCase{"12.5", 12.5}, NumberCase{"12.", 12}, NumberCase{".5", 0.5},
                      NumberCase{"1e3", 1000}, NumberCase{"1.5E+2", 150}, NumberCase{"25e-1", 2.5},
                      NumberCase{"1e-400", 0}, NumberCase{"", 0}, NumberCase{" 12", 0}, NumberCase{"12 ", 0},
                      NumberCase{"1 000", 0}, NumberCase{"12,5", 0}, NumberCase{".", 0}, NumberCase{"-", 0},
                      NumberCase{"1e", 0}, NumberCase{"1e+", 0}, NumberCase{"e3", 0}, NumberCase{"1.2.3", 0},
                      NumberCase{"inf", 0}, NumberCase{"-infinity", 0}, NumberCase{"nan", 0},
                      NumberCase{"0x10", 0}, NumberCase{"12abc", 0}, NumberCase{nullptr, 0},
                      NumberCase{true, 0}, NumberCase{json::array({5}), 0}));

TEST(NumberValue, ValuesBeyondTheRangeOfADoubleAndMissingMembersReadAsZero) {
  EXPECT_EQ(number_value(json{{"amount", "1e400"}}, "amount"), 0);
  EXPECT_EQ(number_value(json{{"amount", "-1e400"}}, "amount"), 0);
  EXPECT_EQ(number_value(json{{"amount", std::numeric_limits<double>::infinity()}}, "amount"), 0);
  EXPECT_EQ(number_value(json{{"amount", std::numeric_limits<double>::quiet_NaN()}}, "amount"), 0);
  // The largest finite double must still be read, so the range check may not cut in early. The
  // next case has a huge exponent on a zero, which stays zero.
  EXPECT_EQ(number_value(json{{"amount", "1.7976931348623157e308"}}, "amount"), 1.7976931348623157e308);
  EXPECT_EQ(number_value(json{{"amount", "0e999999999999999999999"}}, "amount"), 0);
  EXPECT_EQ(number_value(json::object(), "amount"), 0);
  EXPECT_EQ(number_value(json("12"), "amount"), 0);
}

TEST(WholeNumbers, ClampAndProductHoldAtTheLimits) {
  EXPECT_EQ(clamp_to_int64(std::nan("")), 0);
  // This is 2^63, one more than the maximum, which a double cannot represent exactly. Casting it
  // directly would be undefined, so the limit must be tested before the conversion; -2^63 is
  // exactly the minimum.
  EXPECT_EQ(clamp_to_int64(9223372036854775808.0), int64_max);
  EXPECT_EQ(clamp_to_int64(-9223372036854775808.0), int64_min);
  EXPECT_EQ(clamp_to_int64(std::numeric_limits<double>::infinity()), int64_max);
  EXPECT_EQ(clamp_to_int64(-2.0), -2);
  EXPECT_EQ(held_product(8000, 30), 240000);
  EXPECT_EQ(held_product(-8000, 30), -240000);
  // The plain product would overflow, which is undefined for signed integers. The result stops at
  // the limit matching its sign, so a factor of -2 gives the minimum.
  EXPECT_EQ(held_product(int64_max, 2), int64_max);
  EXPECT_EQ(held_product(int64_max, -2), int64_min);
}

}  // namespace
}  // namespace vora::ledger
