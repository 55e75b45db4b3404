#pragma once
// Numbers written as the page's JavaScript writes them with String(number):
// the shortest digits that read back as the same double, laid out in plain
// digits up to 21 integer digits and down to 0.000001, in exponent form
// beyond (8000 → "8000", 8000.5 → "8000.5", 1e21 → "1e+21", 1e-7 → "1e-7",
// -0 → "0", NaN → "NaN", ∞ → "Infinity").

#include <string>

namespace vora {

void append_javascript_number(std::string& out, double value);
std::string javascript_number_text(double value);

}  // namespace vora
