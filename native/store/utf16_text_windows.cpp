/*
 * Converts text both ways with two Win32 calls each: the first, given no buffer, returns the
 * length needed, and the second fills a string of exactly that length.
 */
#include <windows.h>

#include "store/utf16_text.hpp"

namespace vora::store {

std::wstring utf16_from_utf8(std::string_view text) {
  // The Win32 call treats a size of zero as an error, so empty text returns first.
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring out(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, out.data(), length);
  return out;
}

std::string utf8_from_utf16(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), size, out.data(), length, nullptr, nullptr);
  return out;
}

}  // namespace vora::store
