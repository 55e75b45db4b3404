/*
 * Reads the payment mode and reference out of JSON, from a request or a restored document. A
 * request's mode can be absent, known or refused, and the caller must tell these apart, while a
 * restored mode is only known or absent.
 */
#include "ledger/payment_method.hpp"

#include <algorithm>

#include "router/request_readers.hpp"

namespace vora::ledger {

// Compares exactly, so "mvola" is a mode and "MVola" is not.
bool is_payment_method(std::string_view text) { return std::ranges::find(payment_methods, text) != payment_methods.end(); }

std::expected<std::optional<std::string>, std::string_view> requested_payment_method(const nlohmann::json& body) {
  if (!body.is_object()) return std::nullopt;
  const auto member = body.find("payment_method");
  if (member == body.end() || member->is_null()) return std::nullopt;
  // Checked before the text is read: a number would otherwise read as empty text and pass for a
  // mode not given.
  if (!member->is_string()) return std::unexpected(unknown_method_message);
  std::string method = body_text_field(body, "payment_method");
  if (method.empty()) return std::nullopt;
  if (!is_payment_method(method)) return std::unexpected(unknown_method_message);
  return method;
}

std::optional<std::string> requested_payment_reference(const nlohmann::json& body) {
  std::string reference = body_text_field(body, "payment_reference");
  if (reference.empty()) return std::nullopt;
  return reference;
}

std::optional<std::string> restored_payment_method(const nlohmann::json& element) {
  std::string method = body_text_field(element, "payment_method");
  if (!is_payment_method(method)) return std::nullopt;
  return method;
}

}  // namespace vora::ledger
