#pragma once
// Lower-casing of text that is not pure ASCII, by the platform's means: ICU on
// Linux (unicode_lower_beyond_ascii_icu.cpp), the generated Unicode tables on
// Windows (unicode_lower_beyond_ascii_windows.cpp), which answer as ICU does.

#include <string>

namespace vora {

// `text` lower-cased into `out`; `text` is copied as it is when the library fails.
void lower_beyond_ascii(const std::string& text, std::string& out);

}  // namespace vora
