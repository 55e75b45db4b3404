#pragma once
// How a payment reached the agency: its mode (cash, a mobile-money operator,
// a bank transfer, a cheque) and the reference that the operator, the bank or
// the cheque gives it. Both are optional: a payment recorded without them (or
// before they existed) has neither and is shown "Non précisé".

#include <array>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vora::ledger {

inline constexpr std::array<std::string_view, 6> payment_methods = {"especes", "mvola", "orange_money",
                                                                    "airtel_money", "virement", "cheque"};

inline constexpr std::string_view cash_method = "especes";

// The group of the payments that carry no mode.
inline constexpr std::string_view unspecified_method = "non_precise";

inline constexpr std::string_view unknown_method_message = "Mode de paiement inconnu.";

bool is_payment_method(std::string_view text);

// The member `payment_method` of a request body: absent, null or blank gives
// nullopt (not given); a known mode, trimmed, gives itself; anything else is
// refused with the French message of a 400 answer.
std::expected<std::optional<std::string>, std::string_view> requested_payment_method(const nlohmann::json& body);

// The member `payment_reference`: trimmed text, nullopt when it is empty or no text.
std::optional<std::string> requested_payment_reference(const nlohmann::json& body);

// A mode read from a restored document: a known mode keeps itself, anything
// else is no mode (a document never brings an unknown mode into the store).
std::optional<std::string> restored_payment_method(const nlohmann::json& element);

}  // namespace vora::ledger
