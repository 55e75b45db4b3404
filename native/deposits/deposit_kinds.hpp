#pragma once
// What a client leaves at the agency against a rental: money by one of the
// modes of payment, or a document (an identity card, a passport) that is
// kept and handed back, worth nothing in the cash.

#include <array>
#include <string_view>

namespace vora::deposits {

inline constexpr std::array<std::string_view, 7> deposit_kinds = {"especes", "mvola",    "orange_money", "airtel_money",
                                                                  "virement", "cheque", "document"};

inline constexpr std::string_view document_kind = "document";
inline constexpr std::string_view cash_kind = "especes";

bool is_deposit_kind(std::string_view text);

}  // namespace vora::deposits
