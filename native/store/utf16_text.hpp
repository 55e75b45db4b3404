#pragma once
// Text across the Windows boundary: Windows takes and gives UTF-16, the core
// keeps UTF-8. Windows only (utf16_text_windows.cpp).

#include <string>
#include <string_view>

namespace vora::store {

// Ill-formed input converts with U+FFFD in place of what cannot be converted.
std::wstring utf16_from_utf8(std::string_view text);
std::string utf8_from_utf16(std::wstring_view text);

}  // namespace vora::store
