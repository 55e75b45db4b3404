/*
 * Turns a JSON value into a checked request, and a response into its JSON answer. Reading stops at
 * the first bad member and returns a message.
 */
#include "router/native_request.hpp"

#include <string>

namespace vora {

std::expected<NativeRequest, std::string> read_native_request(const json& value) {
  if (!value.is_object()) return std::unexpected("requête invalide : un objet JSON est attendu");
  const auto path = value.find("path");
  if (path == value.end()) return std::unexpected("requête invalide : le champ « path » est obligatoire");
  if (!path->is_string()) return std::unexpected("requête invalide : « path » doit être un texte");
  NativeRequest request;
  request.path = path->get<std::string>();
  // A null method counts as absent, so the default "GET" stays.
  if (const auto method = value.find("method"); method != value.end() && !method->is_null()) {
    if (!method->is_string()) return std::unexpected("requête invalide : « method » doit être un texte");
    request.method = method->get<std::string>();
  }
  if (const auto body = value.find("body"); body != value.end()) request.body = *body;
  return request;
}

namespace {

// The body comes before the status because nlohmann's default object sorts its keys; the
// hand-written line must keep that order to equal the dump of response_json.
constexpr std::string_view line_opening = "{\"body\":";

void close_line(std::string& line, std::uint16_t status) {
  line += ",\"status\":";
  line += std::to_string(status);
  line += '}';
}

}  // namespace

std::string response_text(const NativeResponse& response) {
  std::string line(line_opening);
  response.body.append_text(line);
  close_line(line, response.status);
  return line;
}

std::string response_text(NativeResponse&& response) {
  std::string line = std::move(response.body).take_text();
  // Only the body was moved from, so the status can still be read below.
  line.insert(0, line_opening);
  close_line(line, response.status);
  return line;
}

json response_json(const NativeResponse& response) {
  return json{{"status", response.status}, {"body", response.body.value()}};
}

}  // namespace vora
