/*
 * Splits an incoming frame at its first colon into call number and message, and builds the JSON
 * text that answers under the same number.
 */
#include "host/bridge_frames.hpp"

#include <charconv>

#include <nlohmann/json.hpp>

namespace vora::host {

std::expected<BridgeCall, std::string> read_bridge_call(std::string_view frame) {
  const auto colon = frame.find(':');
  if (colon == std::string_view::npos || colon == 0) return std::unexpected("appel invalide : numéro d’appel manquant");
  const std::string_view digits = frame.substr(0, colon);
  BridgeCall call;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), call.id);
  // Both tests are needed: "12x" parses without error but stops at the x, while "-1" or a number
  // above 64 bits sets the error.
  if (error != std::errc() || end != digits.data() + digits.size()) {
    return std::unexpected("appel invalide : numéro d’appel illisible");
  }
  call.message = frame.substr(colon + 1);
  return call;
}

std::string bridge_outcome_json(std::uint64_t id, const ShellCallOutcome& outcome) {
  std::string json = "{\"id\":" + std::to_string(id);
  if (outcome) {
    json.append(",\"answer\":").append(*outcome);
  } else {
    // The error text goes through the JSON library for quoting and escaping, unlike the answer,
    // which must already be valid JSON.
    json.append(",\"failure\":")
        .append(nlohmann::json(outcome.error()).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  }
  json.push_back('}');
  return json;
}

}  // namespace vora::host
