#include <windows.h>

#include "ledger/french_collation.hpp"
#include "store/utf16_text.hpp"

namespace vora::ledger {

namespace {

// Primary strength: case, accents, widths and kana forms ignored. String sort
// (SORT_STRINGSORT) weighs hyphens and apostrophes like other punctuation, as
// ICU does, instead of Windows' default word sort, which sets them aside.
constexpr DWORD primary_strength = LINGUISTIC_IGNORECASE | LINGUISTIC_IGNOREDIACRITIC | NORM_IGNOREKANATYPE |
                                   NORM_IGNOREWIDTH | SORT_STRINGSORT;

}  // namespace

int compare_french_base(const std::string& a, const std::string& b) {
  const std::wstring wide_a = store::utf16_from_utf8(a);
  const std::wstring wide_b = store::utf16_from_utf8(b);
  const int result = CompareStringEx(L"fr-FR", primary_strength, wide_a.data(), static_cast<int>(wide_a.size()),
                                     wide_b.data(), static_cast<int>(wide_b.size()), nullptr, nullptr, 0);
  if (result == 0) return a.compare(b);
  return result - CSTR_EQUAL;
}

}  // namespace vora::ledger
